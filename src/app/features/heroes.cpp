#include "app/features/heroes.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/bridge/post.hpp"
#include "app/bridge/shared_catalog.hpp"
#include "app/bridge/ui_error_code.hpp"
#include "app/bridge/view_load.hpp"
#include "app/features/hero_header.hpp"
#include "app/features/hero_page.hpp"
#include "app/features/heroes_rows.hpp"
#include "app/features/heroes_warm.hpp"
#include "app/globals/row_roles.hpp"
#include "app/globals/globals_holder.hpp"
#include "core/services/meta_board.hpp"
#include "core/view/catalog_lookup.hpp"
#include "core/view/number_format.hpp"
#include "core/view/table_rules.hpp"
#include "core/view/view_images.hpp"

namespace zendrift::app::features::heroes {

namespace {

namespace asio = boost::asio;
using services::meta::MetaFilter;

QString qt_text(const std::string& text) { return QString::fromStdString(text); }

// Sort column, direction, count and rows; the list's state is the caller's.
void write_table(HeroesState& state, const view::HeroTable& table) {
    state.set_hero_sort_column(static_cast<int>(table.sort_column));
    state.set_hero_sort_descending(table.sort_descending);
    state.set_hero_count(table.total);
    state.set_hero_list_rows(to_model(table.rows));
}

const domain::CatalogData* ready_catalog(const services::catalog::CatalogState& state) {
    const auto* ready = std::get_if<services::catalog::Ready>(&state);
    return ready ? ready->data.get() : nullptr;
}

// The text and order a table is built under.
struct TableChoice {
    std::string query;
    view::HeroColumn sort_column{};
    bool sort_descending = false;
    bool operator==(const TableChoice&) const = default;
};

TableChoice choice_of(const view::HeroList& list) { return {list.query, list.sort_column, list.sort_descending}; }

std::vector<std::uint32_t> hero_ids(const std::vector<view::HeroBoardRow>& rows) {
    std::vector<std::uint32_t> ids;
    ids.reserve(rows.size());
    for (const view::HeroBoardRow& row : rows) ids.push_back(row.hero_id);
    return ids;
}

void start_warm_up(const std::shared_ptr<HeroesFeature>& feature, std::vector<std::uint32_t> ids) {
    asio::awaitable<void> warming = heroes_warm::warm(std::move(ids), feature->bridge);
    feature->bridge->runtime->spawn(std::move(warming));
}

// The table built on the worker from the rows held, for its continuation.
struct RebuiltTable {
    TableChoice choice;
    view::HeroTable table;
    std::vector<std::uint32_t> order;  // hero ids in the table's order
};

void start_rebuild(const std::shared_ptr<HeroesFeature>& feature);

void write_rebuilt(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, const RebuiltTable& rebuilt) {
    HeroesState* state = globals.heroes_state();
    // The load failed after its rows came: its error stays on screen.
    if (state->hero_list_state() == LoadState::Failed) return;
    bool current = false;
    bool warm = false;
    {
        std::lock_guard lock(feature->mutex);
        current = choice_of(feature->state.list) == rebuilt.choice;
        warm = current && std::exchange(feature->state.warm_pending, false);
    }
    if (!current) {
        // Typed or clicked while the list was still loading, after this build read them.
        start_rebuild(feature);
        return;
    }
    write_table(*state, rebuilt.table);
    // A load whose choice changed under its build ends here.
    state->set_hero_list_state(LoadState::Loaded);
    if (warm) start_warm_up(feature, rebuilt.order);
}

asio::awaitable<void> rebuild_table(RequestTicket ticket, std::shared_ptr<HeroesFeature> feature) {
    view::HeroList list;
    {
        std::lock_guard lock(feature->mutex);
        list = feature->state.list;
    }
    RebuiltTable rebuilt;
    rebuilt.choice = choice_of(list);
    rebuilt.table = view::build_hero_table(list);
    rebuilt.order = hero_ids(list.rows);
    Continuation writing = [feature, rebuilt = std::move(rebuilt)](GlobalsHolder& live) {
        write_rebuilt(feature, live, rebuilt);
    };
    bridge::post(feature->bridge->globals, std::move(ticket), std::move(writing));
    co_return;
}

// The slot's ticket drops the rows of a build that a later one, or a list
// loaded since, replaced.
void start_rebuild(const std::shared_ptr<HeroesFeature>& feature) {
    feature->table_slot.start(*feature->bridge->runtime, [&feature](RequestTicket ticket) {
        return rebuild_table(std::move(ticket), feature);
    });
}

// The list with its table already built under the text and order last set on
// screen, so that the continuation only writes the rows.
asio::awaitable<ListValue> list_value(std::shared_ptr<HeroesFeature> feature, images::ImageStores stores,
                                      std::shared_ptr<const domain::CatalogData> catalog, domain::Board board) {
    ListValue value;
    value.list.rows = list_rows(catalog->heroes, board);
    auto loading = view::load_images(std::move(stores), catalog->heroes);
    images::PictureMap pictures = co_await std::move(loading);
    value.list.icons = view::icons_by_hero(catalog->heroes, pictures);
    {
        std::lock_guard lock(feature->mutex);
        const view::HeroList& shown = feature->state.list;
        value.list.query = shown.query;
        value.list.sort_column = shown.sort_column;
        value.list.sort_descending = shown.sort_descending;
    }
    value.table = view::build_hero_table(value.list);
    co_return value;
}

}  // namespace

MetaFilter meta_filter_of(int period_index, int rank_bracket_index) {
    MetaFilter filter;
    filter.window = period_index >= 0 && period_index <= 2 ? static_cast<std::uint8_t>(period_index) : 1;
    if (rank_bracket_index >= 1 && rank_bracket_index <= static_cast<int>(rank_brackets.size())) {
        filter.bracket = rank_brackets[static_cast<std::size_t>(rank_bracket_index - 1)];
    }
    return filter;
}

std::array<std::string, 4> rank_bracket_labels(std::span<const domain::RankTier> ranks) {
    const auto name_of = [ranks](std::uint8_t tier) {
        const domain::RankTier* rank = view::find_rank(ranks, tier);
        return rank ? rank->name : std::string();
    };
    std::array<std::string, 4> labels;
    for (std::size_t i = 0; i < rank_brackets.size(); ++i) {
        labels[i] = fmt::format("{} \u2013 {}", name_of(rank_brackets[i].min_tier), name_of(rank_brackets[i].max_tier));
    }
    return labels;
}

std::vector<view::HeroBoardRow> list_rows(std::span<const domain::Hero> heroes, const domain::Board& board) {
    std::vector<view::HeroBoardRow> rows;
    rows.reserve(board.picks.size());
    for (const domain::HeroPickStats& pick : board.picks) {
        const domain::Hero* hero = view::find_hero(heroes, pick.hero_id);
        if (!hero) continue;
        view::HeroBoardRow row;
        row.name = hero->name;
        row.record = pick.record;
        row.hero_id = pick.hero_id;
        if (pick.pool_matches > 0) {
            row.pick_rate = view::Ratio{12ull * pick.record.matches, pick.pool_matches};
        }
        const auto ban = std::ranges::find(board.bans, pick.hero_id, &domain::HeroBanStat::hero_id);
        if (ban != board.bans.end() && ban->matches > 0) row.ban_rate = view::Ratio{ban->bans, ban->matches};
        rows.push_back(std::move(row));
    }
    return rows;
}

void load(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals) {
    // A rebuild over the rows this load replaces would end its loading view.
    feature->table_slot.abort();
    globals.heroes_state()->set_hero_list_state(LoadState::Loading);
    MetaFilter filter;
    {
        std::lock_guard lock(feature->mutex);
        filter = feature->state.meta_filter;
    }
    feature->list_slot.start(*feature->bridge->runtime, [&feature, filter](RequestTicket ticket) {
        return load_list(std::move(ticket), feature, filter);
    });
}

// Only a list on screen is rebuilt: while it loads or failed the text is kept
// for the rows to come, and the state is never touched here.
void filter(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, std::string text) {
    const bool shown = globals.heroes_state()->hero_list_state() == LoadState::Loaded;
    bool has_rows = false;
    {
        std::lock_guard lock(feature->mutex);
        feature->state.list.query = std::move(text);
        has_rows = !feature->state.list.rows.empty();
    }
    if (shown && has_rows) start_rebuild(feature);
}

// The header follows the click at once, whatever the list's state; the rows
// follow from the worker, and only for a list on screen.
void sort(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, int column) {
    if (column < 0 || column > static_cast<int>(view::HeroColumn::Matches)) return;
    view::HeroColumn sort_column{};
    bool sort_descending = false;
    bool has_rows = false;
    {
        std::lock_guard lock(feature->mutex);
        view::HeroList& list = feature->state.list;
        view::click_sort_column(list.sort_column, list.sort_descending, static_cast<view::HeroColumn>(column));
        sort_column = list.sort_column;
        sort_descending = list.sort_descending;
        has_rows = !list.rows.empty();
    }
    HeroesState* state = globals.heroes_state();
    state->set_hero_sort_column(static_cast<int>(sort_column));
    state->set_hero_sort_descending(sort_descending);
    if (state->hero_list_state() == LoadState::Loaded && has_rows) start_rebuild(feature);
}

void change_meta_filter(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals) {
    HeroesState* state = globals.heroes_state();
    const int period = state->period_index();
    const int bracket = state->rank_bracket_index();
    std::optional<std::uint32_t> selected;
    {
        std::lock_guard lock(feature->mutex);
        feature->state.meta_filter = meta_filter_of(period, bracket);
        selected = feature->state.selected_hero;
    }
    load(feature, globals);
    if (selected) hero_page::load(feature, globals, *selected);
}

asio::awaitable<void> load_list(RequestTicket ticket, std::shared_ptr<HeroesFeature> feature, MetaFilter filter) {
    std::shared_ptr<const Bridge> shared = feature->bridge;
    auto waiting = bridge::catalog_or_report(shared, ticket, [](GlobalsHolder& live, view::UiErrorCode error) {
        show_error(live, error);
    });
    std::shared_ptr<const domain::CatalogData> catalog = co_await std::move(waiting);
    if (!catalog) co_return;
    Continuation labelling = [labels = rank_bracket_labels(catalog->ranks)](GlobalsHolder& live) {
        show_rank_brackets(live, labels);
    };
    bridge::post(shared->globals, ticket, std::move(labelling));

    auto call = [shared, filter](bridge::ValueSender<domain::Board> sender) {
        return services::meta::board(filter, shared->services.storage, shared->services.api, std::move(sender));
    };
    auto build = [feature, stores = images::ImageStores{shared->images.store, shared->images.memory},
                  data = catalog](domain::Board board) { return list_value(feature, stores, data, std::move(board)); };
    auto showing = [feature](GlobalsHolder& live, ListValue value) { show(feature, live, std::move(value)); };
    auto finish = [](GlobalsHolder& live, view::LoadOutcomeCodes codes) { show_outcome(live, codes); };
    auto loading = bridge::load_view<domain::Board>(shared->globals, std::move(ticket), std::move(call),
                                                    std::move(build), std::move(showing), std::move(finish));
    co_await std::move(loading);
}

void show_rank_brackets(GlobalsHolder& globals, const std::array<std::string, 4>& labels) {
    QStringList texts;
    for (const std::string& label : labels) texts.push_back(qt_text(label));
    globals.heroes_state()->set_rank_brackets(texts);
}

void show(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, ListValue value) {
    HeroesState* state = globals.heroes_state();
    const domain::CatalogData* catalog = nullptr;
    const runtime::Versioned<CatalogState> catalog_state = feature->bridge->catalog.current();
    catalog = ready_catalog(catalog_state.value);

    bool current = false;
    std::optional<std::vector<std::uint32_t>> warm_ids;
    std::optional<HeroListRow> header;
    {
        // One hold, so that the rows kept are the ones the table on screen comes from.
        std::lock_guard lock(feature->mutex);
        HeroesData& data = feature->state;
        current = choice_of(data.list) == choice_of(value.list);
        data.list.rows = std::move(value.list.rows);
        data.list.icons = std::move(value.list.icons);
        if (!std::exchange(data.warm_started, true)) data.warm_pending = true;
        // In the order the table is sorted in; otherwise the rebuild starts it.
        if (current && std::exchange(data.warm_pending, false)) warm_ids = hero_ids(data.list.rows);
        if (data.selected_hero) header = hero_header(data, *data.selected_hero, state->hero(), catalog);
    }
    if (current) {
        // Its own table is current: a rebuild over older rows, or under an
        // older choice, still under way must not replace it.
        feature->table_slot.abort();
        write_table(*state, value.table);
        state->set_hero_list_state(LoadState::Loaded);
    } else {
        // The text or the order changed after the worker read them; the
        // fresh build writes the rows and ends the loading.
        start_rebuild(feature);
    }
    if (header) state->set_hero(*header);
    if (warm_ids) start_warm_up(feature, std::move(*warm_ids));
}

void show_outcome(GlobalsHolder& globals, view::LoadOutcomeCodes codes) {
    HeroesState* state = globals.heroes_state();
    state->set_hero_list_stale_error(bridge::to_interface(codes.stale));
    if (codes.failure != view::UiErrorCode::None) show_error(globals, codes.failure);
}

void show_error(GlobalsHolder& globals, view::UiErrorCode code) {
    HeroesState* state = globals.heroes_state();
    state->set_hero_list_error(bridge::to_interface(code));
    state->set_hero_list_state(LoadState::Failed);
}

void install(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals) {
    const GlobalsHandle handle(globals);
    HeroesState* state = globals.heroes_state();
    // The header shows the order the list starts from before any list came.
    view::HeroColumn sort_column{};
    bool sort_descending = false;
    {
        std::lock_guard lock(feature->mutex);
        sort_column = feature->state.list.sort_column;
        sort_descending = feature->state.list.sort_descending;
    }
    state->set_hero_sort_column(static_cast<int>(sort_column));
    state->set_hero_sort_descending(sort_descending);
    state->install(&HeroesState::hero_search_edited, [handle, feature](const QString& text) {
        if (GlobalsHolder* live = handle.upgrade()) filter(feature, *live, text.toStdString());
    });
    state->install(&HeroesState::sort_hero_rows, [handle, feature](int column) {
        if (GlobalsHolder* live = handle.upgrade()) sort(feature, *live, column);
    });
    state->install(&HeroesState::meta_filter_changed, [handle, feature] {
        if (GlobalsHolder* live = handle.upgrade()) change_meta_filter(feature, *live);
    });
    state->install(&HeroesState::retry_heroes, [handle, feature] {
        if (GlobalsHolder* live = handle.upgrade()) load(feature, *live);
    });
}

}  // namespace zendrift::app::features::heroes
