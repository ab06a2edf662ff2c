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

asio::awaitable<ListValue> list_value(images::ImageStores stores, std::shared_ptr<const domain::CatalogData> catalog,
                                      domain::Board board) {
    ListValue value{list_rows(catalog->heroes, board), {}};
    auto loading = view::load_images(std::move(stores), catalog->heroes);
    images::PictureMap pictures = co_await std::move(loading);
    value.icons = view::icons_by_hero(catalog->heroes, pictures);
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
    HeroesState* state = globals.heroes_state();
    const bool shown = state->hero_list_state() == LoadState::Loaded;
    std::optional<view::HeroTable> table;
    {
        std::lock_guard lock(feature->mutex);
        feature->state.list.query = std::move(text);
        if (shown && !feature->state.list.rows.empty()) table = view::build_hero_table(feature->state.list);
    }
    if (table) write_table(*state, *table);
}

void sort(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, int column) {
    if (column < 0 || column > static_cast<int>(view::HeroColumn::Matches)) return;
    view::HeroTable table;
    {
        std::lock_guard lock(feature->mutex);
        view::HeroList& list = feature->state.list;
        view::click_sort_column(list.sort_column, list.sort_descending, static_cast<view::HeroColumn>(column));
        table = view::build_hero_table(list);
    }
    write_table(*globals.heroes_state(), table);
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
    auto build = [stores = images::ImageStores{shared->images.store, shared->images.memory},
                  data = catalog](domain::Board board) { return list_value(stores, data, std::move(board)); };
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
    const runtime::Versioned<CatalogState> current = feature->bridge->catalog.current();
    catalog = ready_catalog(current.value);

    view::HeroTable table;
    std::optional<std::vector<std::uint32_t>> warm_ids;
    std::optional<HeroListRow> header;
    {
        std::lock_guard lock(feature->mutex);
        HeroesData& data = feature->state;
        data.list.rows = std::move(value.rows);
        data.list.icons = std::move(value.icons);
        table = view::build_hero_table(data.list);
        if (!std::exchange(data.warm_started, true)) {
            // In the order the table is sorted in now.
            std::vector<std::uint32_t> ids;
            ids.reserve(data.list.rows.size());
            for (const view::HeroBoardRow& row : data.list.rows) ids.push_back(row.hero_id);
            warm_ids = std::move(ids);
        }
        if (data.selected_hero) header = hero_header(data, *data.selected_hero, state->hero(), catalog);
    }
    write_table(*state, table);
    state->set_hero_list_state(LoadState::Loaded);
    if (header) state->set_hero(*header);
    if (warm_ids) {
        asio::awaitable<void> warming = heroes_warm::warm(std::move(*warm_ids), feature->bridge);
        feature->bridge->runtime->spawn(std::move(warming));
    }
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
