#pragma once
// The match detail over the history: opening a match (and again on retry),
// its load, what it shows, and leaving it.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/features/features.hpp"
#include "app/globals/states.hpp"
#include "core/view/match_detail_rows.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::matches {

// Interface thread. Remembers the request, shows its identifier with no
// teams in the loading state, and starts its load in the match slot.
// `account`: the player whose history the match is opened from.
void open(const std::shared_ptr<MatchFeature>& feature, GlobalsHolder& globals, std::uint64_t match_id,
          std::optional<std::uint32_t> account);

// Continuations of the load (interface thread, once the request is known current).
void show(GlobalsHolder& globals, view::MatchDetailData data);
void show_error(GlobalsHolder& globals, UiErrorCode::Value code);

// Interface thread, once: the handlers of the detail's callbacks.
void install(const std::shared_ptr<MatchFeature>& feature, GlobalsHolder& globals);

void on_back_to_history(const GlobalsHandle& globals, const std::shared_ptr<MatchFeature>& feature);
void on_retry_match(const GlobalsHandle& globals, const std::shared_ptr<MatchFeature>& feature);

}  // namespace features::matches
}  // namespace zendrift::app
