/*
 * Turns the ticked players into one column each, marks who leads on each figure, and puts the
 * result in the friends state. compare_ticked starts load in the comparison slot; load copies the
 * ticks and the ladder's lines under the feature's mutex, fetches the players the ladder lacks,
 * and has build_columns format and rank them. It then posts show, or show_error, under its ticket,
 * so the globals are touched on the interface thread and not in the task itself. Players are
 * matched by position: the order of the ticks is the order of lines, figures and columns.
 */
#include "app/features/comparison.hpp"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "app/bridge/post.hpp"
#include "app/bridge/ui_error_code.hpp"
#include "app/bridge/view_load.hpp"
#include "app/features/comparison_rows.hpp"
#include "app/features/friends.hpp"
#include "app/globals/row_roles.hpp"
#include "app/globals/globals_holder.hpp"
#include "core/services/player_snapshot.hpp"
#include "core/view/labels.hpp"
#include "core/view/load_outcome.hpp"
#include "core/view/match_orders.hpp"
#include "core/view/view_images.hpp"

namespace zendrift::app::features::friends::comparing {

namespace asio = boost::asio;

namespace {

// The one player holding the highest value; none when nobody has a value or
// when two or more share the highest exactly.
template <class T>
std::optional<std::size_t> sole_best(const std::vector<std::optional<T>>& values) {
    // One pass that remembers the leader's index and whether its value is tied. For {3, none, 5,
    // 5} the leader is index 2 and the tie gives none; a further 7 would become the leader at
    // index 4 and clear the tie. Empty input leaves no leader.
    std::optional<std::size_t> best;
    bool shared = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) continue;
        if (!best || *values[i] > *values[*best]) {
            best = i;
            // A tie below the new highest value no longer matters.
            shared = false;
        } else if (*values[i] == *values[*best]) {
            shared = true;
        }
    }
    if (shared) return std::nullopt;
    return best;
}

std::string percent_or_none(std::uint32_t wins, std::uint32_t matches) {
    // Without matches there is no rate to show, which must not read as a rate of zero.
    if (matches == 0) return std::string(view::no_value);
    return view::format_percent(view::Ratio{wins, matches});
}

std::vector<comparing::ComparedHeroCell> cells_with_icons(std::vector<HeroCellText> cells,
                                                          const view::IconMap& icons) {
    std::vector<ComparedHeroCell> shown;
    shown.reserve(cells.size());
    for (HeroCellText& cell : cells) {
        ComparedHeroCell& row = shown.emplace_back();
        if (!icons.empty()) {
            // A hero without an icon keeps its cell, so cells stay aligned from one column to the
            // next.
            if (const auto icon = icons.find(cell.hero_id); icon != icons.end()) row.icon = icon->second;
        }
        row.hero_id = static_cast<int>(cell.hero_id);
        row.hero_name = std::move(cell.name);
        row.text = std::move(cell.figures);
        row.best = cell.best;
    }
    return shown;
}

}  // namespace

HeroCellText record_cell_text(std::span<const domain::Hero> heroes, std::uint32_t hero_id,
                              const std::optional<view::PerHeroRow>& tally, bool best) {
    HeroCellText cell;
    // The binary search needs the heroes sorted by ascending id. It gives the first id not below
    // the one sought, so the id is compared again: looking for 5 in {3, 8} lands on 8, and the
    // name stays empty.
    const auto found = std::ranges::lower_bound(heroes, hero_id, {}, &domain::Hero::id);
    if (found != heroes.end() && found->id == hero_id) cell.name = found->name;
    // No tally leaves the figures empty, while a tally of zero matches still gives text, with the
    // no-value mark as its rate.
    if (tally) {
        cell.figures =
            fmt::format("{} · {}", percent_or_none(tally->wins, tally->matches), view::format_count(tally->matches));
    }
    cell.hero_id = hero_id;
    cell.best = best;
    return cell;
}

std::vector<ComparisonColumn> build_columns(std::vector<FriendSummary> lines, const domain::CatalogData& catalog) {
    // The stats are copied, so that the second loop can move texts and pictures out of the lines
    // while it still reads the figures.
    std::vector<view::FriendStats> players;
    players.reserve(lines.size());
    std::set<std::uint32_t> hero_ids;
    for (const FriendSummary& line : lines) {
        players.push_back(line.stats);
        // Gathers the heroes of all the players, each id once however many of them played it.
        for (const view::PerHeroRow& row : line.stats.heroes) hero_ids.insert(row.hero_id);
    }
    std::vector<zendrift::comparing::CommonHeroRow> common = zendrift::comparing::pair_hero_rows(players, hero_ids);
    zendrift::sort::common_heroes(common);
    // The cut must come after the sort, since it keeps the first rows: of nine sorted rows the
    // last three go.
    if (common.size() > MAX_COMMON_HEROES) common.resize(MAX_COMMON_HEROES);

    // Each of these lists gets exactly one entry per player, empty when there is no figure, so the
    // index sole_best returns is also the player's column.
    std::vector<std::optional<std::pair<std::uint8_t, std::uint8_t>>> ranks;
    std::vector<std::optional<double>> win_ratios;
    std::vector<std::optional<std::uint32_t>> match_counts;
    std::vector<std::optional<double>> kdas;
    for (const view::FriendStats& player : players) {
        const auto [matches, wins] = player.record;
        // Pairs compare by tier first and by division only within the same tier: (7, 1) is above
        // (6, 5).
        ranks.push_back(player.badge ? std::optional(std::pair(player.badge->tier, player.badge->division))
                                     : std::nullopt);
        // A player without matches stays out of the contest, but one with 0 wins in 10 matches
        // takes part with a ratio of 0.
        win_ratios.push_back(matches > 0 ? std::optional(view::Ratio{wins, matches}.value()) : std::nullopt);
        match_counts.push_back(matches > 0 ? std::optional(matches) : std::nullopt);
        kdas.push_back(player.kda ? std::optional(player.kda->value()) : std::nullopt);
    }
    const std::optional<std::size_t> best_rank = sole_best(ranks);
    const std::optional<std::size_t> best_win_rate = sole_best(win_ratios);
    const std::optional<std::size_t> best_matches = sole_best(match_counts);
    const std::optional<std::size_t> best_kda = sole_best(kdas);

    std::vector<ComparisonColumn> columns;
    columns.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FriendSummary& line = lines[i];
        const view::FriendStats& stats = players[i];
        const auto [matches, wins] = stats.record;
        ComparisonColumn& column = columns.emplace_back();
        // Takes the first heroes in the order the stats hold them, fewer when the player has
        // fewer. These cells are never marked best, since each player's favourites may be
        // different heroes.
        for (std::size_t h = 0; h < std::min(stats.heroes.size(), FAVOURITE_HEROES); ++h) {
            column.favourite_heroes.push_back(
                record_cell_text(catalog.heroes, stats.heroes[h].hero_id, stats.heroes[h], false));
        }
        for (const zendrift::comparing::CommonHeroRow& row : common) {
            // Every column gets a cell for every common row, even without a tally, so that the
            // same position means the same hero across columns. The best mark needs a unique best
            // as well as the matching index.
            column.heroes_in_common.push_back(
                record_cell_text(catalog.heroes, row.hero_id, row.cells[i], row.unique_best && row.best_player == i));
        }
        column.account_id = fmt::to_string(stats.account_id);
        column.name = stats.name.value_or(std::string{});
        column.initial = view::initial(column.name);
        column.rank = std::move(line.rank_label);
        column.win_rate = percent_or_none(wins, matches);
        column.matches = view::format_count(matches);
        column.kda = stats.kda ? view::format_decimal(*stats.kda, 2, view::number_format().decimal_separator)
                               : std::string(view::no_value);
        column.averages = view::format_kda(stats.average_kda);
        column.avatar = std::move(line.avatar);
        column.badge = std::move(line.badge_image);
        // An empty optional equals no index, so a tie or a figure nobody has marks no column.
        column.best_rank = best_rank == i;
        column.best_win_rate = best_win_rate == i;
        column.best_matches = best_matches == i;
        column.best_kda = best_kda == i;
    }
    return columns;
}

void compare_ticked(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals) {
    std::size_t ticked = 0;
    {
        // The lock covers only the read of the count; load takes its own copy of the ticks later.
        std::lock_guard lock(feature->mutex);
        ticked = feature->state.ticked.size();
    }
    // The button is disabled outside these bounds, but an accessibility
    // action or a retry after the ticks changed still raises the callback.
    if (ticked < static_cast<std::size_t>(MIN_COMPARE) || ticked > static_cast<std::size_t>(MAX_COMPARE)) return;
    FriendsState* state = globals.friends_state();
    // Loading is set before the comparison opens, so it does not open on the rows or the error of
    // an earlier run.
    state->set_comparison_state(LoadState::Loading);
    state->set_comparing(true);
    feature->comparison_slot.start(*feature->bridge->runtime,
                                   [&feature](RequestTicket ticket) { return load(feature, std::move(ticket)); });
}

void leave(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals) {
    // The comparison state is left as it is; the next compare_ticked sets it to Loading again.
    feature->comparison_slot.abort();
    globals.friends_state()->set_comparing(false);
}

// The feature is taken by value, so the coroutine keeps it alive across its suspensions.
asio::awaitable<void> load(std::shared_ptr<FriendsFeature> feature, RequestTicket ticket) {
    const std::shared_ptr<Bridge> bridge = feature->bridge;
    auto waiting = bridge::catalog_or_report(bridge, ticket, [](GlobalsHolder& live, view::UiErrorCode error) {
        show_error(live, bridge::to_interface(error));
    });
    std::shared_ptr<const domain::CatalogData> catalog = co_await std::move(waiting);
    // Without a catalogue there are no hero names to build columns from, so the task ends here.
    if (!catalog) co_return;

    std::vector<std::uint32_t> ticked;
    std::unordered_map<std::uint32_t, FriendSummary> known;
    {
        // Copies are taken so that the mutex is not held across a co_await, and so that ticks
        // changed meanwhile do not alter this run.
        std::lock_guard lock(feature->mutex);
        ticked = feature->state.ticked;
        known = feature->state.entries;
    }

    // The ladder's lines as they are, whatever their age; the other players loaded.
    std::vector<bridge::KeyedLoad<std::uint32_t>> missing;
    for (const std::uint32_t account : ticked) {
        if (!known.contains(account)) missing.push_back({account});
    }
    // One player after the other: the first with nothing to show ends the
    // comparison, and the players after it are not loaded.
    std::unordered_map<std::uint32_t, domain::PlayerSnapshot> loaded;
    // Like the loaded snapshots, this is a local that the callbacks write by reference. That holds
    // because receive_each is awaited here before either is read.
    std::optional<UiErrorCode::Value> failed;
    auto make_call = [api = bridge->services.api, storage = bridge->services.storage](std::uint32_t account) {
        return [api, storage, account](bridge::ValueSender<domain::PlayerSnapshot> sender) {
            return services::player::snapshot(account, false, api, storage, std::move(sender));
        };
    };
    // The last value a load sent: the fresh one when it fetched one.
    auto keep_last = [&loaded](std::uint32_t account, domain::PlayerSnapshot snapshot) {
        // Must overwrite: a plain insert would keep the cached copy and ignore the fresh one sent
        // after it.
        loaded.insert_or_assign(account, std::move(snapshot));
    };
    auto ended = [&loaded, &failed](std::uint32_t account, const services::swr::LoadResult& result) {
        // A value is enough, even if the load then failed: a cached snapshot whose refresh did not
        // succeed is still compared.
        if (loaded.contains(account)) return true;
        // A load can also end well without having sent a value, and then it has no error of its
        // own to convert.
        failed = result ? UiErrorCode::ServiceUnavailable : bridge::to_interface(view::ui_error_code(result.error().error()));
        return false;
    };
    auto receiving = bridge::receive_each<domain::PlayerSnapshot>(std::move(missing), 1, std::move(make_call),
                                                                  std::move(keep_last), std::move(ended));
    co_await std::move(receiving);
    if (failed) {
        bridge::post(bridge->globals, std::move(ticket), [code = *failed](GlobalsHolder& live) { show_error(live, code); });
        co_return;
    }

    const images::ImageStores stores{bridge->images.store, bridge->images.memory};
    std::vector<FriendSummary> lines;
    lines.reserve(ticked.size());
    for (const std::uint32_t account : ticked) {
        if (const auto found = known.find(account); found != known.end()) {
            lines.push_back(std::move(found->second));
            // The line has been moved out, so the entry must not be found again. This relies on
            // each account being ticked once: a second occurrence of a ladder player would reach
            // loaded.at, which throws for an absent key.
            known.erase(found);
            continue;
        }
        // The key is present here: an account missing from the ladder and without a snapshot would
        // have set failed and ended the task above.
        auto building = load_friend_summary(stores, catalog, std::move(loaded.at(account)));
        FriendSummary line = co_await std::move(building);
        lines.push_back(std::move(line));
    }
    // Frees the lines of the players who are not compared before the icons are loaded.
    known.clear();

    ComparisonResult result;
    result.columns = build_columns(std::move(lines), *catalog);
    auto icons = view::load_images(stores, catalog->heroes);
    const images::PictureMap pictures = co_await std::move(icons);
    // The columns carry only hero ids; the icons travel beside them once in this map, and show
    // joins the two.
    result.hero_icons = view::icons_by_hero(catalog->heroes, pictures);
    Continuation showing = [result = std::move(result)](GlobalsHolder& live) mutable { show(live, std::move(result)); };
    bridge::post(bridge->globals, std::move(ticket), std::move(showing));
}

void show(GlobalsHolder& globals, ComparisonResult result) {
    std::vector<ComparedPlayer> rows;
    rows.reserve(result.columns.size());
    for (ComparisonColumn& column : result.columns) {
        ComparedPlayer& row = rows.emplace_back();
        row.account_id_text = std::move(column.account_id);
        row.player_name = std::move(column.name);
        row.name_initial = std::move(column.initial);
        row.avatar = std::move(column.avatar);
        row.rank_name = std::move(column.rank);
        row.rank_image = std::move(column.badge);
        row.win_rate_text = std::move(column.win_rate);
        row.matches_text = std::move(column.matches);
        row.kda_text = std::move(column.kda);
        row.kda_detail = std::move(column.averages);
        row.best_rank = column.best_rank;
        row.best_win_rate = column.best_win_rate;
        row.best_matches = column.best_matches;
        row.best_kda = column.best_kda;
        row.favourite_heroes = cells_with_icons(std::move(column.favourite_heroes), result.hero_icons);
        row.common_heroes = cells_with_icons(std::move(column.heroes_in_common), result.hero_icons);
    }
    FriendsState* state = globals.friends_state();
    // The rows go in before the state turns to Loaded, so that Loaded is not announced over the
    // previous comparison's rows.
    state->set_comparison_rows(to_model(rows));
    state->set_comparison_state(LoadState::Loaded);
}

void show_error(GlobalsHolder& globals, UiErrorCode::Value code) {
    FriendsState* state = globals.friends_state();
    // The code is set before the state for the same reason: Failed must not appear with an older
    // error.
    state->set_comparison_error(code);
    state->set_comparison_state(LoadState::Failed);
}

void install(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals) {
    // The handlers keep a handle rather than the reference, and do nothing once the globals are
    // gone. Their copy of the shared pointer keeps the feature alive as long as they are
    // installed.
    const GlobalsHandle handle(globals);
    FriendsState* state = globals.friends_state();
    state->install(&FriendsState::compare_ticked, [handle, feature] {
        if (GlobalsHolder* live = handle.upgrade()) compare_ticked(feature, *live);
    });
    state->install(&FriendsState::back_to_ladder, [handle, feature] {
        if (GlobalsHolder* live = handle.upgrade()) leave(feature, *live);
    });
}

}  // namespace zendrift::app::features::friends::comparing
