#pragma once
// The profile page's search field: a name typed is searched once the typing
// paused for 300 ms, Enter searches at once; an input that names one account
// opens that profile without a list.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "app/features/features.hpp"
#include "app/globals/states.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::search {

inline constexpr std::string_view LOG_TARGET = "zendrift::features::search";

// On the steady clock, so that a change of the wall clock does not move it.
inline constexpr std::chrono::milliseconds typing_pause{300};

// One player found by name.
struct PlayerHit {
    std::optional<std::string> name;
    std::uint32_t account = 0;
    std::optional<images::Picture> avatar;
};

// Interface thread: stops the search under way and clears the results, the
// no-match hint and the error.
void cancel(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals);

// Waits for the pause on the runtime's timer, then runs the search without
// failure reporting.
boost::asio::awaitable<void> debounce(std::shared_ptr<SearchFeature> feature, RequestTicket ticket, std::string text);

// Classifies and searches; a failure is logged and shown only when `submitted`.
boost::asio::awaitable<void> run(std::shared_ptr<SearchFeature> feature, RequestTicket ticket, std::string text,
                                 bool submitted);

// Continuations (interface thread, request already checked).
void open_resolved(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals, std::uint32_t account);
void show_results(GlobalsHolder& globals, std::vector<PlayerHit> players);
void show_error(GlobalsHolder& globals, UiErrorCode::Value code);

// Handlers (interface thread).
void on_search_edited(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals, std::string_view text);
void on_search_submitted(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals, std::string_view text);
void on_open_player(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals, std::string_view account);

// Interface thread, once: the handlers of search_edited, search_submitted and
// open_player.
void install(const std::shared_ptr<SearchFeature>& feature, GlobalsHolder& globals);

}  // namespace features::search
}  // namespace zendrift::app
