// The Heroes page over the real program parts: the heroes list per period
// and rank bracket (cached rows first, then fresh ones from the fake's
// answers), the hero page with its loadout and matchups, and the warm-up of
// the hero pages; with the pure rules of the rows as case tables.

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/bridge/shared_catalog.hpp"
#include "app/features/hero_page.hpp"
#include "app/features/heroes.hpp"
#include "app/features/loadout.hpp"
#include "app/features/start.hpp"
#include "app/features/wiring.hpp"
#include "app/support/app_fixture.hpp"
#include "infra/support/runtime_support.hpp"
#include "domain/cache_json.hpp"
#include "core/services/meta_filter.hpp"
#include "infra/images/disk_cache.hpp"
#include "infra/support/image_encoding.hpp"
#include "infra/support/picture_arrivals.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

using namespace std::chrono_literals;
using view::Loadout;
using services::meta::MetaFilter;
using services::meta::TierBracket;

// ---- reading models ----

std::vector<std::string> column(const QAbstractItemModel* model, const char* role) {
    std::vector<std::string> values;
    // A missing model gives no values, so a comparison fails with a readable message instead of a
    // crash.
    if (model == nullptr) return values;
    // The models name their roles, so the number is found by searching the names backwards; -1
    // means that the name is not there.
    const int index = model->roleNames().key(role, -1);
    if (index < 0) return values;
    for (int row = 0; row < model->rowCount(); ++row) {
        values.push_back(model->data(model->index(row, 0), index).toString().toStdString());
    }
    return values;
}

// Has no guards of its own, unlike column(): the model must exist, and the row and role should be
// known to be there.
QVariant cell(const QAbstractItemModel* model, int row, const char* role) {
    return model->data(model->index(row, 0), model->roleNames().key(role, -1));
}

// A row can carry a whole model in one of its roles. The result is null when the role holds no
// model, so it is checked before use.
const QAbstractItemModel* nested(const QAbstractItemModel* model, int row, const char* role) {
    return qobject_cast<const QAbstractItemModel*>(cell(model, row, role).value<QObject*>());
}

// ---- pure rules ----

TEST(HeroesRules, SelectorChoicesGiveTheFilterAndItsCacheKey) {
    // One pair of selector positions with the filter and cache key it must give.
    struct Case {
        int period;
        int bracket;
        MetaFilter filter;
        const char* key;
    };
    // Position 0 of the bracket means all ranks, and 1 to 4 the tiers 1-3, 4-6, 7-9 and 10-11. A
    // position outside either selector falls back to 30 days or to all ranks, as the last two rows
    // show with 5 / 7 and -1 / -1.
    const Case cases[] = {
        {0, 0, {std::nullopt, 0}, "meta/heroes/7d/all"},
        {1, 1, {TierBracket{1, 3}, 1}, "meta/heroes/30d/tiers-1-3"},
        {2, 2, {TierBracket{4, 6}, 2}, "meta/heroes/90d/tiers-4-6"},
        {1, 3, {TierBracket{7, 9}, 1}, "meta/heroes/30d/tiers-7-9"},
        {0, 4, {TierBracket{10, 11}, 0}, "meta/heroes/7d/tiers-10-11"},
        {5, 7, {std::nullopt, 1}, "meta/heroes/30d/all"},
        {-1, -1, {std::nullopt, 1}, "meta/heroes/30d/all"},
    };
    for (const Case& c : cases) {
        const MetaFilter filter = app::features::heroes::meta_filter_of(c.period, c.bracket);
        EXPECT_EQ(filter, c.filter) << c.period << " / " << c.bracket;
        EXPECT_EQ(services::meta::board_key(filter), c.key) << c.period << " / " << c.bracket;
    }
}

TEST(HeroesRules, BracketLabelsKeepTheDashWhenATierIsMissing) {
    // Tiers 6 and 10 are missing although each ends or begins a bracket, so their side of the dash
    // stays empty. Tiers 2, 5 and 8 are missing too, but lie inside a bracket and do not matter.
    const std::vector<domain::RankTier> ranks{{1, "Initiate", {}, {}},  {3, "Alchemist", {}, {}}, {4, "Arcanist", {}, {}},
                                              {7, "Emissary", {}, {}}, {9, "Phantom", {}, {}},    {11, "Eternus", {}, {}}};
    const auto labels = app::features::heroes::rank_bracket_labels(ranks);
    EXPECT_EQ(labels, (std::array<std::string, 4>{"Initiate \u2013 Alchemist", "Arcanist \u2013 ",
                                                   "Emissary \u2013 Phantom", " \u2013 Eternus"}));
}

TEST(HeroesRules, ListRowsFollowThePicksOfKnownHeroesWithTheirRates) {
    const std::vector<domain::Hero> heroes{{2, "Bebop", {}}, {3, "Dynamo", {}}, {7, "Haze", {}}};
    // An entry of the first list is a hero, its matches and wins, and the pool of matches; one of
    // the second list is a hero, its bans and its matches.
    const domain::Board board{
        {{7, {200, 110}, 2400}, {9, {50, 20}, 2400}, {3, {90, 40}, 0}, {2, {10, 5}, 100}, {7, {1, 1}, 12}},
        {{3, 9, 90}, {7, 5, 200}, {7, 99, 1}, {2, 4, 0}}};

    // The pick rate is 12 times the matches over the pool: 12 * 200 / 2400 = 1.0 for hero 7 and 12
    // * 10 / 100 = 1.2 for hero 2. The ban rate is bans over matches: 9 / 90 = 0.1 for hero 3 and
    // 5 / 200 = 0.025 for hero 7.
    const auto rows = app::features::heroes::list_rows(heroes, board);

    struct Expected {
        std::uint32_t hero;
        std::optional<double> pick;
        std::optional<double> ban;
    };
    // 9 is not in the catalogue; the first ban entry of a hero counts; a pool
    // or a ban count of 0 gives no rate.
    const Expected expected[] = {{7, 1.0, 0.025}, {3, std::nullopt, 0.1}, {2, 1.2, std::nullopt}, {7, 1.0, 0.025}};
    // Stops the test on a wrong length, since the loop below reads both lists by the same index.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].hero_id, expected[i].hero) << i;
        EXPECT_EQ(rows[i].pick_rate.has_value(), expected[i].pick.has_value()) << i;
        // The values are compared only if both are there. A rate on one side alone has already
        // failed the line above, and reading the empty one would be undefined.
        if (rows[i].pick_rate && expected[i].pick) {
            EXPECT_DOUBLE_EQ(rows[i].pick_rate->value(), *expected[i].pick) << i;
        }
        EXPECT_EQ(rows[i].ban_rate.has_value(), expected[i].ban.has_value()) << i;
        if (rows[i].ban_rate && expected[i].ban) {
            EXPECT_DOUBLE_EQ(rows[i].ban_rate->value(), *expected[i].ban) << i;
        }
    }
    // The board carries only identifiers; the name is joined in from the catalogue.
    EXPECT_EQ(rows[0].name, "Haze");
    EXPECT_EQ(rows[0].record, (domain::Record{200, 110}));
}

// ---- over the fake ----

std::string png_body() {
    // The length is passed along, because a PNG has zero bytes that would end a plain C string
    // early.
    const Bytes bytes = pattern_png(8, 8);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The requests of a path prefix that reached the server, with how many of
// them were unanswered at once as each came, itself included; the first
// `held` answers wait until the test releases "first".
class Arrivals {
public:
    // Keeps a reference to the server, which therefore has to outlive this object.
    Arrivals(const LoopbackHttpServer& server, std::string prefix) : server_(server), prefix_(std::move(prefix)) {}

    // To be called before the first request, since note() compares the number seen so far with
    // this one.
    void hold_first(std::size_t held) {
        const std::lock_guard lock(mutex_);
        held_ = held;
    }
    // The hold of this request's answer (empty: none).
    std::string note(std::string path) {
        // The server is asked before the mutex is taken, so no call into it is made while this
        // lock is held.
        std::size_t unanswered = 0;
        for (const std::string& target : server_.in_flight()) unanswered += target.starts_with(prefix_) ? 1 : 0;
        const std::lock_guard lock(mutex_);
        seen_.push_back(std::move(path));
        // The highest number seen at any arrival is kept; requests that end do not lower it.
        peak_ = std::max(peak_, unanswered);
        // The request is already in the list when it is counted: with 8 to hold, the eighth gets
        // the hold and the ninth is answered at once.
        return seen_.size() <= held_ ? "first" : "";
    }
    // Compares the start of the path, so "/icons/1.png" means one file, while "/icons/1" would
    // take in "/icons/10.png" as well.
    std::size_t count(std::string_view prefix) const {
        const std::lock_guard lock(mutex_);
        return std::ranges::count_if(seen_, [&](const std::string& seen) { return seen.starts_with(prefix); });
    }
    std::size_t peak() const {
        const std::lock_guard lock(mutex_);
        return peak_;
    }

private:
    const LoopbackHttpServer& server_;
    const std::string prefix_;
    // Guards the three fields below, which the answering server writes and the test reads; mutable
    // so that the const readers can lock it too.
    mutable std::mutex mutex_;
    std::vector<std::string> seen_;
    std::size_t held_ = 0;
    std::size_t peak_ = 0;
};

// The pictures the rows were given, by address, as they arrived.
images::PictureMap tier_pictures(const Loadout& loadout) {
    // Keyed by address, so items that share an icon become one entry. The address is read only
    // when there is an icon.
    images::PictureMap pictures;
    for (const view::ItemTierData& tier : loadout.tiers)
        for (const view::ItemCardData& item : tier.items)
            if (item.icon) pictures.emplace(*item.icon_url, *item.icon);
    // Waits for the downloads, which go on after the rows have been returned. A picture that does
    // not come is left out of the result.
    return arrived(std::move(pictures));
}

images::PictureMap build_pictures(const Loadout& loadout) {
    // Goes down through builds, sections and items, and joins shared addresses as the function
    // above does.
    images::PictureMap pictures;
    for (const view::BuildCard& build : loadout.builds)
        for (const view::ResolvedBuildSection& section : build.sections)
            for (const view::BuildSectionItem& item : section.items)
                if (item.icon) pictures.emplace(*item.icon_url, *item.icon);
    return arrived(std::move(pictures));
}

// Answers every icon with the same small picture and notes each request, so the tests can count
// downloads and see how many overlap.
class LoadoutLoadTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        build_features();
        // The handler runs long after SetUp() has returned, so it holds its own copies of the
        // recorder's pointer and of the picture.
        server.route_prefix("/icons/", [arrivals = arrivals, body = png_body()](const RecordedRequest& request) {
            return ScriptedResponse::text(body).held(arrivals->note(std::string(request.path())));
        });
    }
    // The server belongs to the base class and so exists before this member, which refers to it.
    std::shared_ptr<Arrivals> arrivals = std::make_shared<Arrivals>(server, "/icons/");
};

// 30 items use 20 addresses, and a build shows the first of these icons at a second size. The
// downloads must follow the addresses and not the items or the sizes.
TEST_F(LoadoutLoadTest, EachAddressLoadsOncePerSizeAndABatchHasAtMostEightInFlight) {
    domain::CatalogData catalog;
    std::vector<domain::RankedItem> ranked;
    for (std::uint32_t id = 1; id <= 20; ++id) {
        catalog.items.push_back({id, fmt::format("item {}", id), server.url(fmt::format("/icons/{}.png", id)),
                                 domain::ItemSlot::Weapon, 1, 500});
        ranked.push_back({id, {10, 5}, 0.1});
    }
    // Ten more items share the first icon.
    for (std::uint32_t id = 21; id <= 30; ++id) {
        catalog.items.push_back({id, "same icon", server.url("/icons/1.png"), domain::ItemSlot::Weapon, 1, 500});
        ranked.push_back({id, {10, 5}, 0.1});
    }
    // All 30 items are in one tier, so the tiers ask for their icons as a single batch.
    const std::vector<domain::TierRanking> tiers{{1, ranked}};
    // The build's two items, 1 and 21, share the first icon, so its own batch has one address.
    const std::vector<domain::PopularBuild> builds{{{5, 7, "b", "", {}, {{"Early", {1, 21}}}}, {4, 2}, 1}};

    // Set before the load starts, so that the very first request is already held.
    arrivals->hold_first(8);
    // Runs beside the test, which has to release the held answers while the load is under way;
    // waiting for it here would block both.
    auto loading = runtime->spawn(app::features::loadout::load(*bridge, catalog, tiers, builds));
    // The first eight wait until all of them have come: a batch has eight in flight at once.
    ASSERT_TRUE(eventually([&] { return server.held("first") == 8; }));
    server.release("first");
    // An empty result would mean that the load did not complete.
    auto loaded = loading.wait();
    ASSERT_TRUE(loaded.has_value());
    const Loadout& loadout = *loaded;

    // The downloads come after the rows.
    EXPECT_EQ(tier_pictures(loadout).size(), 20u);
    // Items 1 and 21 give one address and so one picture.
    EXPECT_EQ(build_pictures(loadout).size(), 1u);
    // Eleven items and two sizes ask for this file, yet it is fetched once.
    EXPECT_EQ(arrivals->count("/icons/1.png"), 1u);
    EXPECT_EQ(arrivals->count("/icons/"), 20u);
    // The two batches load side by side: eight of the tier batch at most, and
    // the build batch's one icon. Which batch asks for that shared icon first
    // depends on which read it first, so the peak may be either.
    EXPECT_GE(arrivals->peak(), 8u);
    EXPECT_LE(arrivals->peak(), 9u);
    const std::string first = server.url("/icons/1.png");
    // Memory entries are keyed by address and edge length, so the one download has to serve the
    // tiers' size and the builds' size alike.
    EXPECT_TRUE(bridge->images.memory->contains({first, app::features::loadout::tier_item_edge}));
    EXPECT_TRUE(bridge->images.memory->contains({first, app::features::loadout::build_tile_edge}));
}

// Covers the two ends: empty input must cost no request, and a missing icon must not take its row
// or the other icons with it.
TEST_F(LoadoutLoadTest, NothingToShowRequestsNothingAndAFailedIconIsOnlyAbsent) {
    const Loadout empty = run(app::features::loadout::load(*bridge, {}, {}, {}));
    EXPECT_TRUE(empty.tiers.empty() && empty.builds.empty());
    EXPECT_EQ(server.request_count(), 0u);

    domain::CatalogData catalog;
    catalog.items.push_back({1, "shown", server.url("/icons/1.png"), domain::ItemSlot::Weapon, 1, 500});
    // No route of this fixture covers this path, so the download of this icon fails.
    catalog.items.push_back({2, "missing", server.url("/gone/2.png"), domain::ItemSlot::Weapon, 1, 500});
    const std::vector<domain::TierRanking> tiers{{1, {{1, {1, 1}, 0.1}, {2, {1, 1}, 0.1}}}};
    const Loadout loadout = run(app::features::loadout::load(*bridge, catalog, tiers, {}));
    ASSERT_EQ(loadout.tiers.size(), 1u);
    // Both rows stay; the missing icon shows only in the pictures counted below.
    EXPECT_EQ(loadout.tiers[0].items.size(), 2u);
    const images::PictureMap came = tier_pictures(loadout);
    EXPECT_EQ(came.size(), 1u);
    EXPECT_TRUE(came.contains(server.url("/icons/1.png")));
}

// The catalogue, the heroes board and a hero page's sources, answered by the
// fake in the statistics API's shapes.
class HeroesTest : public AppTest {
protected:
    // The order matters: the features are built and connected before their state is watched, and
    // the catalogue's routes are in place before it is fetched from them.
    void SetUp() override {
        AppTest::SetUp();
        build_features();
        // Ties the signals of the page state to the features; without it, the signals sent by the
        // tests would load nothing.
        app::features::wiring::connect(*features, globals());
        state = globals().heroes_state();
        QObject::connect(state, &app::HeroesState::hero_list_rows_changed, [this] {
            // Every new rows model gets a checker that stops the run when the model breaks the
            // rules of Qt's item models. It is a child of the model and is deleted with it.
            new QAbstractItemModelTester(state->hero_list_rows(), QAbstractItemModelTester::FailureReportingMode::Fatal,
                                         state->hero_list_rows());
            // Keeps the names of each drawing in turn, so that a test can see what was shown in
            // between and not just the end.
            drawn.push_back(column(state->hero_list_rows(), "name"));
        });
        serve_catalog();
        server.route_prefix("/icons/", [body = png_body()](const RecordedRequest&) { return ScriptedResponse::text(body); });
        // The catalogue must be there before any list, since the rows take their names and icons
        // from it.
        run(app::bridge::refresh_catalog(bridge));
    }

    void serve_catalog() {
        // The braces are doubled because the text goes through fmt, which fills in the server's
        // address. Kelvin has no picture, the case of a row without an icon.
        const std::string heroes = fmt::format(
            R"([{{"id":2,"name":"Bebop","images":{{"icon_image_small":"{0}/icons/bebop.png"}}}},)"
            R"({{"id":3,"name":"Dynamo","images":{{"icon_image_small":"{0}/icons/dynamo.png"}}}},)"
            R"({{"id":5,"name":"Kelvin","images":{{}}}},)"
            R"({{"id":7,"name":"Haze","images":{{"icon_image_small":"{0}/icons/haze.png"}}}}])",
            server.base_url());
        // Two items in tier 1 and one in tier 2, with different slots, so that grouping by tier
        // can be told from grouping by slot.
        const std::string items = fmt::format(
            R"([{{"id":11,"class_name":"upgrade_health","name":"Extra Health","image":"{0}/icons/health.png",)"
            R"("item_slot_type":"vitality","item_tier":1,"cost":500}},)"
            R"({{"id":12,"class_name":"upgrade_regen","name":"Extra Regen","image":"{0}/icons/regen.png",)"
            R"("item_slot_type":"vitality","item_tier":1,"cost":500}},)"
            R"({{"id":13,"class_name":"upgrade_burst","name":"Mystic Burst","image":"{0}/icons/burst.png",)"
            R"("item_slot_type":"spirit","item_tier":2,"cost":1250}}])",
            server.base_url());
        // Not a format text, so the braces are single here. The tiers stop at 6, which leaves the
        // labels of the last two brackets with only their dash.
        const std::string ranks =
            R"([{"tier":1,"name":"Initiate","images":{}},{"tier":3,"name":"Alchemist","images":{}},)"
            R"({"tier":4,"name":"Arcanist","images":{}},{"tier":6,"name":"Ritualist","images":{}}])";
        server.route("/v1/assets/heroes", ScriptedResponse::json(heroes));
        server.route("/v1/assets/items/by-type/upgrade", ScriptedResponse::json(items));
        server.route("/v1/assets/ranks", ScriptedResponse::json(ranks));
    }

    // The board the fake answers: Haze and Dynamo.
    void serve_board() {
        // Haze wins 110 of 200, which is 55 %, and Dynamo 40 of 90, about 44 %. The order by win
        // rate is therefore Haze, Dynamo.
        server.route("/v1/analytics/hero-stats",
                     ScriptedResponse::json(R"([{"hero_id":7,"wins":110,"matches":200,"bucket_matches_since_first_day":2400},)"
                                            R"({"hero_id":3,"wins":40,"matches":90,"bucket_matches_since_first_day":2400}])"));
        // Bans over matches give Dynamo 10 % and Haze 2.5 %, the opposite order to the win rates,
        // so a sort by one cannot pass for the other.
        server.route("/v1/analytics/hero-ban-stats",
                     ScriptedResponse::json(R"([{"hero_id":3,"bans":9,"matches":90},{"hero_id":7,"bans":5,"matches":200}])"));
    }

    // A hero page for any hero: strong against Dynamo, good with Bebop and
    // Kelvin, items by tier and one build.
    void serve_hero_sources() {
        // The pair is given from both sides, so the pages of heroes 7 and 3 each find one
        // opponent. With a single opponent the row goes to the strong list, even at 30 wins of
        // 100.
        server.route("/v1/analytics/hero-counter-stats",
                     ScriptedResponse::json(R"([{"hero_id":7,"enemy_hero_id":3,"wins":70,"matches_played":100},)"
                                            R"({"hero_id":3,"enemy_hero_id":7,"wins":30,"matches_played":100}])"));
        // Haze stands second in one pair and first in the other, so a partner has to be found on
        // either side.
        server.route("/v1/analytics/hero-synergy-stats",
                     ScriptedResponse::json(R"([{"hero_id1":2,"hero_id2":7,"wins":80,"matches_played":120},)"
                                            R"({"hero_id1":7,"hero_id2":5,"wins":60,"matches_played":150}])"));
        // The rates are 60 of 100, 40 of 80 and 20 of 30; the first two make up tier 1 in falling
        // order.
        server.route("/v1/analytics/item-stats",
                     ScriptedResponse::json(R"([{"item_id":11,"wins":60,"matches":100},{"item_id":12,"wins":40,"matches":80},)"
                                            R"({"item_id":13,"wins":20,"matches":30}])"));
        server.route("/v1/analytics/hero-build-stats",
                     ScriptedResponse::json(R"([{"hero_build_id":5,"wins":3,"matches":4,"players":2}])"));
        // Echoes the build id that was asked for, so the details always match the statistics.
        server.route("/v1/builds", [](const RecordedRequest& request) {
            const std::string query(request.query());
            // Takes the text between the first "=" and the first "&": "x=5&y=1" gives "5". Without
            // an "&" the length becomes huge, and the rest of the query is taken.
            const std::string id = query.substr(query.find('=') + 1, query.find('&') - query.find('=') - 1);
            // The section "Late" has only item 99, which the catalogue does not know, so the page
            // is expected to leave that section out.
            return ScriptedResponse::json(fmt::format(
                R"([{{"hero_build":{{"hero_build_id":{},"hero_id":7,"name":"Tank","description":"Rush health.",)"
                R"("details":{{"mod_categories":[{{"name":"Early","mods":[{{"ability_id":11}},{{"ability_id":13}}]}},)"
                R"({{"name":"Late","mods":[{{"ability_id":99}}]}}]}}}}}}])",
                id));
        });
    }

    // Stores a row with a chosen age, which decides whether a load refreshes it.
    void put_row(const std::string& key, const std::string& payload, std::int64_t stored_at) {
        ASSERT_TRUE(run(storage::cache::put(*storage, key, payload, stored_at)));
    }

    // The list is shown once as the fake gives it.
    void show_list() {
        serve_board();
        // Calls the load directly, so nothing else that belongs to the program's start runs. The
        // hero pages are still fetched ahead unless skip_warm_up() came first.
        app::features::heroes::load(features->heroes, globals());
        ASSERT_TRUE(pump_until([&] { return state->hero_list_state() == app::LoadState::Loaded; }));
    }

    // Marks the warm-up as already started, so a list load does not go on to fetch hero pages,
    // whose requests would disturb the counts and the held answers. It must come before the first
    // load. The lock is needed because the features' state is shared with their workers.
    void skip_warm_up() {
        std::lock_guard lock(features->heroes->mutex);
        features->heroes->state.warm_started = true;
    }

    // Gives the queries in the order in which the server recorded them, without those of other
    // paths.
    std::vector<std::string> queries_of(std::string_view path) const {
        std::vector<std::string> queries;
        for (const RecordedRequest& request : server.requests()) {
            if (request.path() == path) queries.emplace_back(request.query());
        }
        return queries;
    }

    app::HeroesState* state = nullptr;
    // One entry per change of the rows, with the names in the order shown.
    std::vector<std::vector<std::string>> drawn;
};

// One choice of the selectors. The name becomes part of the test's name, so it may hold only
// letters and digits.
struct PeriodCase {
    const char* name;
    int period;
    int bracket;
    const char* key;
    const char* bounds;  // the badge bounds of the query
};

class HeroesListPeriodTest : public HeroesTest, public ::testing::WithParamInterface<PeriodCase> {};

// Stores one old hero, chooses the filter and expects two drawings: that hero, then the fake's
// two. The requests and the stored row are checked afterwards.
TEST_P(HeroesListPeriodTest, TheCachedRowsThenTheFreshOnesFromTheQueryOfThePeriodAndBracket) {
    const PeriodCase& c = GetParam();
    skip_warm_up();
    serve_board();
    // Bebop is not on the fake's board, so a drawing with it can come only from the cache.
    const domain::Board cached{{{2, {10, 4}, 100}}, {}};
    put_row(c.key, domain::write_json(cached), platform::unix_now() - 3600);

    state->set_period_index(c.period);
    state->set_rank_bracket_index(c.bracket);
    // Read before the load, as the lower end of the time span in which the query is made.
    const std::int64_t before = platform::unix_now();
    Q_EMIT state->meta_filter_changed();
    // Set by the signal itself, before any answer could have come.
    EXPECT_EQ(state->hero_list_state(), app::LoadState::Loading);
    ASSERT_TRUE(pump_until([&] { return drawn.size() == 2 && state->hero_list_state() == app::LoadState::Loaded; }));
    // A third drawing or a second request that was still on its way would show up during this
    // wait.
    ASSERT_TRUE(settle());

    // Sorted by win rate: Haze 55 %, Dynamo 44 %.
    EXPECT_EQ(drawn, (std::vector<std::vector<std::string>>{{"Bebop"}, {"Haze", "Dynamo"}}));
    EXPECT_EQ(state->hero_list_stale_error(), app::UiErrorCode::None);
    EXPECT_EQ(state->hero_count(), 2);
    // In the order of the rows: 5 bans in 200 matches for Haze, then 9 in 90 for Dynamo, written
    // with a comma and a no-break space.
    EXPECT_EQ(column(state->hero_list_rows(), "ban_rate"), (std::vector<std::string>{"2,5\u00A0%", "10,0\u00A0%"}));
    EXPECT_EQ(state->rank_brackets(),
              (QStringList{"Initiate \u2013 Alchemist", "Arcanist \u2013 Ritualist", " \u2013 ", " \u2013 "}));

    const MetaFilter filter = app::features::heroes::meta_filter_of(c.period, c.bracket);
    std::set<std::string> expected;
    // The program reads the clock at some moment between these two readings, so the timestamp of
    // either end is accepted. The set holds one entry when both give the same.
    for (const std::int64_t at : {before, platform::unix_now()}) {
        expected.insert(fmt::format("min_unix_timestamp={}{}", filter.query(at).min_unix_timestamp, c.bounds));
    }
    for (const char* path : {"/v1/analytics/hero-stats", "/v1/analytics/hero-ban-stats"}) {
        const auto queries = queries_of(path);
        // A single request per source: setting the two indexes before the signal must not have
        // started loads of their own.
        ASSERT_EQ(queries.size(), 1u) << path;
        EXPECT_TRUE(expected.contains(queries[0])) << queries[0];
    }
    const auto row = run(storage::cache::get(*storage, c.key));
    ASSERT_TRUE(row && *row);
    // The stored row was replaced by the fresh board, so the next load does not start from the old
    // hero again.
    EXPECT_NE((*row)->payload, domain::write_json(cached));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, HeroesListPeriodTest,
    ::testing::Values(PeriodCase{"SevenDaysAllRanks", 0, 0, "meta/heroes/7d/all", ""},
                      PeriodCase{"ThirtyDaysFirstBracket", 1, 1, "meta/heroes/30d/tiers-1-3",
                                 "&min_average_badge=10&max_average_badge=36"},
                      PeriodCase{"NinetyDaysLastBracket", 2, 4, "meta/heroes/90d/tiers-10-11",
                                 "&min_average_badge=100&max_average_badge=116"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same failure has two results: with a stored row the list stays loaded under an error notice,
// and with nothing stored it fails.
TEST_F(HeroesTest, AFailedRefreshKeepsTheCachedRowsUnderTheBannerAndNothingCachedFails) {
    skip_warm_up();
    server.route("/v1/analytics/hero-stats", ScriptedResponse::status_only(503));
    // The bans are answered normally, so the failure of one of the two sources is enough to fail
    // the refresh.
    server.route("/v1/analytics/hero-ban-stats", ScriptedResponse::json("[]"));
    put_row("meta/heroes/30d/all", domain::write_json(domain::Board{{{7, {10, 4}, 100}}, {}}),
            platform::unix_now() - 7200);

    Q_EMIT state->retry_heroes();
    // Waits for the notice, since the state already reads loaded from the cached row.
    ASSERT_TRUE(pump_until([&] { return state->hero_list_stale_error() != app::UiErrorCode::None; }));
    EXPECT_EQ(state->hero_list_state(), app::LoadState::Loaded);
    EXPECT_EQ(drawn, (std::vector<std::vector<std::string>>{{"Haze"}}));

    // Nothing is stored for 7 days, so the same failing answer leaves nothing to fall back on.
    state->set_period_index(0);
    Q_EMIT state->meta_filter_changed();
    ASSERT_TRUE(pump_until([&] { return state->hero_list_state() == app::LoadState::Failed; }));
    EXPECT_NE(state->hero_list_error(), app::UiErrorCode::None);
    EXPECT_EQ(state->hero_list_stale_error(), app::UiErrorCode::None);
    // The rows of the earlier choice stay in the model, so it is the state and not an empty model
    // that tells of the failure.
    EXPECT_EQ(column(state->hero_list_rows(), "name"), std::vector<std::string>{"Haze"});
}

// The header's order exists before there are rows to sort, and the first list has to come in that
// order.
TEST_F(HeroesTest, TheOrderStartsOnTheWinRateDownwardsBeforeTheFirstListAndTheListFollowsIt) {
    skip_warm_up();
    EXPECT_EQ(state->hero_sort_column(), 1);
    EXPECT_TRUE(state->hero_sort_descending());

    show_list();
    EXPECT_EQ(column(state->hero_list_rows(), "name"), (std::vector<std::string>{"Haze", "Dynamo"}));
    EXPECT_EQ(state->hero_sort_column(), 1);
    EXPECT_TRUE(state->hero_sort_descending());
    // A click on the column shown as chosen turns its order over: the header
    // at once, the rows once built.
    Q_EMIT state->sort_hero_rows(1);
    // The header answers within the signal, before the rows have been rebuilt.
    EXPECT_FALSE(state->hero_sort_descending());
    ASSERT_TRUE(settle());
    // The arrival of the rebuilt rows must not turn the header's order over a second time.
    EXPECT_FALSE(state->hero_sort_descending());
    EXPECT_EQ(column(state->hero_list_rows(), "name"), (std::vector<std::string>{"Dynamo", "Haze"}));
}

// Rebuilds run on a worker and can finish after a newer change was made. Such a result has to be
// dropped without ever being drawn.
TEST_F(HeroesTest, OnlyTheLastSearchOrSortChangesRowsLandOnScreen) {
    skip_warm_up();
    show_list();
    ASSERT_TRUE(settle());
    std::vector<std::vector<std::string>> rows_when_loaded;
    const QObject watch;  // ends the connection with the test
    // Records what the rows are at the very moment the state turns to loaded, which a look at the
    // end would miss.
    QObject::connect(state, &app::HeroesState::hero_list_state_changed, &watch, [&] {
        if (state->hero_list_state() == app::LoadState::Loaded) rows_when_loaded.push_back(column(state->hero_list_rows(), "name"));
    });

    // A text, names A to Z, every hero again, names Z to A, then the ban rate
    // (Dynamo 10 %, Haze 2,5 %), before any rebuild has come back.
    drawn.clear();
    // All five changes are sent without letting events run in between, so each rebuild is out of
    // date before its result can land, except the last.
    Q_EMIT state->hero_search_edited("haz");
    Q_EMIT state->sort_hero_rows(0);
    Q_EMIT state->hero_search_edited("");
    Q_EMIT state->sort_hero_rows(0);
    Q_EMIT state->sort_hero_rows(3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(drawn, (std::vector<std::vector<std::string>>{{"Dynamo", "Haze"}}));
    EXPECT_EQ(state->hero_sort_column(), 3);
    // A column chosen for the first time starts downwards for a rate, while the name starts from
    // A.
    EXPECT_TRUE(state->hero_sort_descending());
    EXPECT_EQ(state->hero_count(), 2);
    // Searching and sorting a loaded list leave its state alone, so no change to loaded was
    // recorded.
    EXPECT_TRUE(rows_when_loaded.empty());

    // Typed once the load's worker has built its table under the text before:
    // the list reads as loaded only with the rows of the text typed.
    drawn.clear();
    Q_EMIT state->retry_heroes();
    // The worker is finished, but its table, built for the empty text, has not reached the screen
    // yet.
    ASSERT_TRUE(leaves_no_work(*runtime));
    Q_EMIT state->hero_search_edited("dyn");
    // The fresh build is started by a continuation: waited for by what it writes.
    ASSERT_TRUE(pump_until([&] { return state->hero_list_state() == app::LoadState::Loaded; }));
    ASSERT_TRUE(settle());
    // The table with both heroes was dropped and built again for the new text, so it does not
    // appear as a drawing.
    EXPECT_EQ(drawn, (std::vector<std::vector<std::string>>{{"Dynamo"}}));
    // The state turned to loaded once, and the right rows were already in place by then.
    EXPECT_EQ(rows_when_loaded, (std::vector<std::vector<std::string>>{{"Dynamo"}}));
}

// A change made at a bad moment must neither end the loading view nor hide the failure, and it
// must not be lost either.
TEST_F(HeroesTest, SearchingOrSortingWhileTheListLoadsOrFailedKeepsItsStateAndTheTextWaitsForTheRows) {
    skip_warm_up();
    show_list();
    ASSERT_EQ(drawn.size(), 1u);

    Q_EMIT state->retry_heroes();
    ASSERT_EQ(state->hero_list_state(), app::LoadState::Loading);
    // Kept to show that the rows model stays the very same object while the load goes on.
    const QAbstractItemModel* shown = state->hero_list_rows();
    Q_EMIT state->hero_search_edited("dyn");
    EXPECT_EQ(state->hero_list_rows(), shown);
    EXPECT_EQ(state->hero_list_state(), app::LoadState::Loading);
    Q_EMIT state->sort_hero_rows(0);
    EXPECT_EQ(state->hero_list_state(), app::LoadState::Loading);
    // The header follows the click even though there are no new rows to sort yet.
    EXPECT_EQ(state->hero_sort_column(), 0);

    ASSERT_TRUE(pump_until([&] { return state->hero_list_state() == app::LoadState::Loaded; }));
    EXPECT_EQ(column(state->hero_list_rows(), "name"), std::vector<std::string>{"Dynamo"});
    // The count covers the whole list and not the rows the search leaves.
    EXPECT_EQ(state->hero_count(), 2);

    // A list that failed: the search is stored, not shown, and it still failed.
    server.route("/v1/analytics/hero-stats", ScriptedResponse::status_only(404));
    // Nothing is stored for this period, so the 404 fails the list instead of leaving old rows
    // under a notice.
    state->set_period_index(2);
    Q_EMIT state->meta_filter_changed();
    ASSERT_TRUE(pump_until([&] { return state->hero_list_state() == app::LoadState::Failed; }));
    shown = state->hero_list_rows();
    Q_EMIT state->hero_search_edited("");
    Q_EMIT state->sort_hero_rows(4);
    EXPECT_EQ(state->hero_list_state(), app::LoadState::Failed);
    // Sent a second time with the same text, which must not turn the failed state into a loaded
    // one either.
    Q_EMIT state->hero_search_edited("");
    EXPECT_EQ(state->hero_list_state(), app::LoadState::Failed);

    // Puts the normal answers back, so that the retry can succeed.
    serve_board();
    Q_EMIT state->retry_heroes();
    ASSERT_TRUE(pump_until([&] { return state->hero_list_state() == app::LoadState::Loaded; }));
    // The empty text and the column chosen while the list had failed are applied to the new rows.
    EXPECT_EQ(column(state->hero_list_rows(), "name"), (std::vector<std::string>{"Haze", "Dynamo"}));
}

// Checks the header before the page has loaded, then the figures of each part against the fake's
// answers.
TEST_F(HeroesTest, AHeroPageShowsItsItemsByTierItsBuildsAndItsMatchups) {
    skip_warm_up();
    show_list();
    serve_hero_sources();

    Q_EMIT state->open_hero("7");
    EXPECT_TRUE(state->hero_page_open());
    EXPECT_EQ(state->hero_page_state(), app::LoadState::Loading);
    // The name, rate and icon are there while the page still loads, because they come from the
    // list's row.
    EXPECT_EQ(state->hero().name, "Haze");
    EXPECT_EQ(state->hero().win_rate, "55,0\u00A0%");
    EXPECT_FALSE(state->hero().icon.isEmpty());
    // Ends on any result and checks it afterwards, so a failed load is reported at once and not as
    // a timeout.
    ASSERT_TRUE(pump_until([&] { return state->hero_page_state() != app::LoadState::Loading; }));
    ASSERT_EQ(state->hero_page_state(), app::LoadState::Loaded);

    const QAbstractItemModel* tiers = state->hero_item_tiers();
    // The checker takes a model that is not const, though it only inspects it; hence the cast.
    QAbstractItemModelTester tiers_tester(const_cast<QAbstractItemModel*>(tiers));
    // One row per tier, with the price in words of the page: thousands are set apart by a no-break
    // space.
    EXPECT_EQ(column(tiers, "price_text"), (std::vector<std::string>{"500", "1\u00A0250"}));
    const QAbstractItemModel* first_tier = nested(tiers, 0, "items");
    ASSERT_NE(first_tier, nullptr);
    EXPECT_EQ(column(first_tier, "name"), (std::vector<std::string>{"Extra Health", "Extra Regen"}));
    // 60 of 100 and 40 of 80, in falling order within the tier.
    EXPECT_EQ(column(first_tier, "win_rate_text"), (std::vector<std::string>{"60,0\u00A0%", "50,0\u00A0%"}));
    // The rows hold addresses of the program's own image provider and not those of the web.
    for (const std::string& icon : column(first_tier, "icon")) EXPECT_TRUE(icon.starts_with("image://pictures/")) << icon;

    const QAbstractItemModel* builds = state->hero_builds();
    EXPECT_EQ(column(builds, "name"), std::vector<std::string>{"Tank"});
    EXPECT_EQ(column(builds, "win_rate_text"), std::vector<std::string>{"75,0\u00A0%"});
    const QAbstractItemModel* sections = nested(builds, 0, "sections");
    ASSERT_NE(sections, nullptr);
    // "Late" is gone, as its only item is unknown to the catalogue.
    EXPECT_EQ(column(sections, "name"), std::vector<std::string>{"Early"});
    EXPECT_EQ(column(nested(sections, 0, "items"), "name"), (std::vector<std::string>{"Extra Health", "Mystic Burst"}));
    // One preview for each of the two items that were found.
    EXPECT_EQ(nested(builds, 0, "preview_icons")->rowCount(), 2);

    EXPECT_EQ(column(state->strong_against_rows(), "name"), std::vector<std::string>{"Dynamo"});
    EXPECT_EQ(column(state->strong_against_rows(), "hero_id_text"), std::vector<std::string>{"3"});
    EXPECT_EQ(column(state->strong_against_rows(), "win_rate_text"), std::vector<std::string>{"70,0\u00A0%"});
    // The only opponent is already in the strong list and is not repeated here.
    EXPECT_EQ(state->weak_against_rows()->rowCount(), 0);
    // Bebop comes first with 80 wins of 120, about 67 %, before Kelvin with 60 of 150, which is 40
    // %.
    EXPECT_EQ(column(state->best_with_rows(), "name"), (std::vector<std::string>{"Bebop", "Kelvin"}));
    const auto icons = column(state->best_with_rows(), "icon");
    EXPECT_TRUE(icons.at(0).starts_with("image://pictures/"));
    // Kelvin has no picture in the catalogue, and the row says so with an empty text.
    EXPECT_EQ(icons.at(1), "");
    // Opening the page has also stored it under the hero, the period and the bracket.
    EXPECT_TRUE(run(storage::cache::get(*storage, "meta/hero/7/30d/all")).value().has_value());

    Q_EMIT state->back_to_hero_list();
    EXPECT_FALSE(state->hero_page_open());
}

// Bebop appears as Haze's partner but not on the board, so the header has to be made from the
// catalogue alone.
TEST_F(HeroesTest, AHeroOpenedFromAMatchupWithoutAListRowShowsItsOwnNameAndNoFigures) {
    skip_warm_up();
    show_list();
    serve_hero_sources();
    Q_EMIT state->open_hero("7");
    ASSERT_TRUE(pump_until([&] { return state->hero_page_state() == app::LoadState::Loaded; }));
    // Kept for a comparison below, which would fail if the earlier hero's picture stayed in the
    // header.
    const QString haze_icon = state->hero().icon;

    // Bebop is in the catalogue but not in the list.
    const std::string bebop = column(state->best_with_rows(), "hero_id_text").at(0);
    Q_EMIT state->open_hero(QString::fromStdString(bebop));
    // Copied before the page has loaded, as this first header is the one that could still show the
    // earlier hero.
    const app::HeroListRow header = state->hero();
    EXPECT_EQ(header.id, "2");
    EXPECT_EQ(header.name, "Bebop");
    EXPECT_FALSE(header.icon.isEmpty());
    EXPECT_NE(header.icon, haze_icon);
    // A rate that is not known is shown as a dash, while the number of matches is shown as 0.
    EXPECT_EQ(header.win_rate, "\u2014");
    EXPECT_EQ(header.pick_rate, "\u2014");
    EXPECT_EQ(header.ban_rate, "\u2014");
    EXPECT_EQ(header.matches, "0");
    // The earlier hero's items are removed at once, not when the new ones arrive.
    EXPECT_EQ(state->hero_item_tiers()->rowCount(), 0);
    ASSERT_TRUE(pump_until([&] { return state->hero_page_state() == app::LoadState::Loaded; }));
    EXPECT_EQ(state->hero().name, "Bebop");

    // A text that is not an identifier opens nothing.
    Q_EMIT state->open_hero("-3");
    // One more than the largest 32-bit number; cut down to that size it would become 0.
    Q_EMIT state->open_hero("4294967296");
    EXPECT_EQ(state->hero().id, "2");
}

// Answers can arrive in another order than the pages were opened. Only the page opened last may be
// shown, and none once it has been closed.
TEST_F(HeroesTest, ANewerHeroWinsAndAPageClosedWhileLoadingStaysClosed) {
    skip_warm_up();
    show_list();
    serve_hero_sources();
    // Haze's items come late, after Dynamo's page is shown.
    server.route("/v1/analytics/item-stats", [](const RecordedRequest& request) {
        // The "&" belongs to the comparison: without it, a hero such as 70 would be held as well.
        return ScriptedResponse::json("[]").held(request.query().starts_with("hero_id=7&") ? "haze" : "");
    });

    Q_EMIT state->open_hero("7");
    // Opened while the first page cannot finish, so two loads are under way together.
    Q_EMIT state->open_hero("3");
    ASSERT_TRUE(pump_until([&] { return state->hero_page_state() == app::LoadState::Loaded; }));
    // The late answer is let go only after the newer page is shown, which makes it the last to
    // arrive.
    server.release("haze");
    ASSERT_TRUE(settle());
    EXPECT_EQ(state->hero().name, "Dynamo");
    // Hero 7's page is strong against Dynamo: none of it is on screen.
    EXPECT_EQ(column(state->strong_against_rows(), "name"), std::vector<std::string>{"Haze"});

    Q_EMIT state->open_hero("7");
    Q_EMIT state->back_to_hero_list();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(state->hero_page_open());
    // The result of the closed page was not applied, so the state is still the one set on opening.
    EXPECT_EQ(state->hero_page_state(), app::LoadState::Loading);
    EXPECT_EQ(state->hero_item_tiers()->rowCount(), 0);

    // No hero selected: a retry loads nothing.
    const std::size_t requests = server.request_count();
    Q_EMIT state->retry_hero_page();
    ASSERT_TRUE(settle());
    // After the page was closed no hero is selected, so the retry has nothing to ask for.
    EXPECT_EQ(server.request_count(), requests);
}

// Follows the real start: the list loads, then the page of each listed hero is fetched and stored,
// with its pictures kept on disk and out of memory.
TEST_F(HeroesTest, TheWarmUpFillsEveryListedHerosPageOncePerRunWithItsIconsOnDiskOnly) {
    serve_board();
    serve_hero_sources();
    // In place before the start, so that the message of the finished warm-up is caught.
    log::Capture capture;
    const auto warmed = [&] {
        return std::ranges::count_if(capture.events(),
                                     [](const log::Event& event) { return event.message == "hero pages fetched ahead"; });
    };

    app::features::start(*features, globals());
    ASSERT_TRUE(pump_until([&] { return warmed() == 1; }));
    for (const char* key : {"meta/hero/7/30d/all", "meta/hero/3/30d/all"}) {
        EXPECT_TRUE(run(storage::cache::get(*storage, key)).value().has_value()) << key;
    }
    // Two queries for the two heroes on the board, although the catalogue has four.
    EXPECT_EQ(queries_of("/v1/analytics/item-stats").size(), 2u);
    for (const char* icon : {"/icons/health.png", "/icons/regen.png", "/icons/burst.png"}) {
        const std::string url = server.url(icon);
        EXPECT_TRUE(std::filesystem::exists(images::cache_file_path(folder / "images", url))) << icon;
        // Pictures for pages nobody has opened would only fill the memory, so the file on disk is
        // all there should be.
        EXPECT_FALSE(bridge->images.memory->contains({url, app::features::loadout::tier_item_edge})) << icon;
    }

    // The list is loaded once per run by the start, and a later load of it
    // starts no second warm-up.
    ASSERT_EQ(state->hero_list_state(), app::LoadState::Loaded);
    app::features::start(*features, globals());
    // Checked without letting events run: a new load would have turned the state to Loading here.
    EXPECT_EQ(state->hero_list_state(), app::LoadState::Loaded);
    const std::size_t drawn_before = drawn.size();
    Q_EMIT state->retry_heroes();
    // Waits for another drawing as well, since the state was already loaded before the retry.
    ASSERT_TRUE(pump_until([&] { return drawn.size() > drawn_before && state->hero_list_state() == app::LoadState::Loaded; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(warmed(), 1);
    EXPECT_EQ(queries_of("/v1/analytics/item-stats").size(), 2u);
    // The retry drew its rows from the stored list, which was still fresh, so the server saw no
    // second request.
    EXPECT_EQ(queries_of("/v1/analytics/hero-stats").size(), 1u);
}

}  // namespace
}  // namespace zendrift::testing_support
