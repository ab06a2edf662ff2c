#pragma once
// A hero's page inside the Heroes page: its items by tier, its popular
// builds and its three matchup lists for the chosen period and rank bracket.
// The header comes from the heroes list (hero_header.hpp), not from this load.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <boost/asio/awaitable.hpp>

#include "app/bridge/task_slot.hpp"
#include "app/features/features.hpp"
#include "core/services/meta_filter.hpp"
#include "core/view/item_rows.hpp"
#include "core/view/load_outcome.hpp"
#include "core/view/loadout.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::hero_page {

// One value of the page's load, built on the worker.
struct PageValue {
    std::uint32_t hero = 0;
    std::optional<std::string> hero_name;  // the catalogue's
    view::Loadout loadout;
    std::optional<images::Picture> hero_icon;  // for a header opened without one
    std::vector<view::MatchupRowData> strong_against;
    std::vector<view::MatchupRowData> weak_against;
    std::vector<view::MatchupRowData> best_with;
};

// Interface thread. Opening selects the hero, shows its header at once and
// empty content, then loads; closing stops the load and shows the list.
// `ladder`: the followed players' ladder on the hero, built by the caller.
void open(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, std::uint32_t hero,
          std::unique_ptr<QAbstractItemModel> ladder);
void load(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, std::uint32_t hero);
void close(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals);
// Reloads the selected hero, if any.
void retry(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals);

// The task behind the page, in the page slot.
boost::asio::awaitable<void> load_page(RequestTicket ticket, std::shared_ptr<HeroesFeature> feature,
                                       std::uint32_t hero, services::meta::MetaFilter filter);

// The continuations of load_page, run under its ticket.
void show(GlobalsHolder& globals, PageValue value);
void show_error(GlobalsHolder& globals, view::UiErrorCode code);

// Interface thread, once: open_hero, back_to_hero_list, retry_hero_page.
void install(const std::shared_ptr<HeroesFeature>& feature, const std::shared_ptr<FriendsFeature>& friends,
             GlobalsHolder& globals);

}  // namespace features::hero_page
}  // namespace zendrift::app
