// The page of one player on one hero over the real load (SQLite file,
// loopback HTTP, the window's globals): the per-minute figures, the header
// taken from the per-hero table at once, a cached page kept when the source
// fails and the error state when nothing is cached, the latest page winning,
// a page closed while it loads, and a profile refresh under an open page.

#include <QAbstractItemModelTester>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/bridge/shared_catalog.hpp"
#include "app/features/player.hpp"
#include "app/features/player_hero.hpp"
#include "app/features/wiring.hpp"
#include "app/support/player_routes.hpp"
#include "core/view/number_format.hpp"
#include "domain/text/decimal_id.hpp"

namespace zendrift::testing_support {
namespace {

namespace player_hero = app::features::player_hero;
namespace LoadState = app::LoadState;
namespace UiErrorCode = app::UiErrorCode;

// Reaches the services as account_id=42 and the cache as the "player/42/hero/..." part of a page's
// key.
constexpr std::uint32_t ADA = 42;
constexpr std::int64_t DAY = 86'400;

// Rows sit on both sides of each boundary. 4294967294.5 rounds up to exactly the largest value,
// while 4294967295.5 would round to 2^32, which 32 bits cannot hold, so it has to stop at the
// largest. Negatives, negative infinity and NaN must all give 0, since converting such a double
// straight to an unsigned integer is undefined.
TEST(PerMinuteCount, RoundsHalvesAwayFromZeroAndSaturatesTo32Bits) {
    constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
    const struct {
        double value;
        std::uint32_t count;
    } cases[] = {
        {612.5, 613},
        {612.49, 612},
        {0.5, 1},
        {2.5, 3},  // not to even
        {0.49, 0},
        {0.0, 0},
        {-0.4, 0},
        {-0.5, 0},
        {-612.5, 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {4'294'967'294.5, largest},
        {4'294'967'295.4, largest},
        {4'294'967'295.5, largest},
        {1e20, largest},
        {std::numeric_limits<double>::infinity(), largest},
    };
    for (const auto& c : cases) {
        // Names the value in a failure message, because the assertion prints just the expression
        // and the two counts.
        SCOPED_TRACE(fmt::format("{}", c.value));
        EXPECT_EQ(player_hero::per_minute_count(c.value), c.count);
    }
}

// The time is passed in rather than read from the clock, so the ages are exact. Accuracy is a
// fraction: 0.4567 is 45.67 %, shown with one decimal as 45.7. Separators come from the number
// format, so the expectations hold whichever ones it uses.
TEST(PerMinuteSummary, GivesTheCountsThePercentAndTheAgeOfTheLastGame) {
    const view::NumberFormat& format = view::number_format();
    const std::int64_t now = 1'750'000'000;
    domain::HeroCareer career;
    career.souls_per_min = 1234.5;
    career.damage_per_min = -3.0;
    career.accuracy = 0.4567;

    // Ages round down to whole units: 3,599 s is 59 full minutes, not an hour, and 59 s is not yet
    // a minute, so it counts as 0.
    const struct {
        std::int64_t last_played;
        std::uint8_t unit;
        std::int32_t count;
    } ages[] = {
        {now - 2 * DAY, 3, 2},
        {now - 59, 0, 0},
        {now - 3'599, 1, 59},
        {now + 3'600, 0, 0},  // in the future: just now
    };
    for (const auto& age : ages) {
        SCOPED_TRACE(now - age.last_played);
        career.last_played = age.last_played;
        const player_hero::PerMinuteSummary summary = player_hero::per_minute_summary(career, now);
        // 1234.5 is a half, rounded up to 1235 before the digits are grouped.
        EXPECT_EQ(summary.souls_per_min_text, fmt::format("1{}235", format.group_separator));
        EXPECT_EQ(summary.damage_per_min_text, "0");
        EXPECT_EQ(summary.accuracy_text, fmt::format("45{}7{}", format.decimal_separator, format.percent_suffix));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(summary.last_played, (view::RelativeAge{age.unit, age.count}));
    }

    // Figures the statistics did not give are unknown, not measured zeros.
    career.damage_per_min.reset();
    career.accuracy.reset();
    const player_hero::PerMinuteSummary partial = player_hero::per_minute_summary(career, now);
    // One figure's absence leaves the others alone: souls per minute still shows while the other
    // two turn into dashes.
    EXPECT_EQ(partial.souls_per_min_text, fmt::format("1{}235", format.group_separator));
    EXPECT_EQ(partial.damage_per_min_text, "\u2014");
    EXPECT_EQ(partial.accuracy_text, "\u2014");
    career.souls_per_min.reset();
    EXPECT_EQ(player_hero::per_minute_summary(career, now).souls_per_min_text, "\u2014");
    // An accuracy that is present and equal to zero must read as 0.0 %, so the code has to test
    // whether the value is there, not whether it is nonzero.
    career.accuracy = 0.0;
    EXPECT_EQ(player_hero::per_minute_summary(career, now).accuracy_text,
              fmt::format("0{}0{}", format.decimal_separator, format.percent_suffix));
}

// Ada plays Haze (7) three times and Wraith (8) once. Haze's page has a
// career, two items of two tiers and one build; Wraith's no career and one
// item.
class PlayerHeroTest : public AppTest {
protected:
    // The order matters: the catalog is stored before it is refreshed, the features are connected
    // before a test emits a signal, and the history and sources are in place before a test opens
    // Ada's profile.
    void SetUp() override {
        AppTest::SetUp();
        routes = std::make_unique<PlayerRoutes>(server);
        build_features();
        domain::CatalogData catalog = test_catalog(server);
        // The ids match those the item statistics and the build refer to. 101 and 102 share tier 1
        // and 201 is alone in tier 2, so Haze's two items fall into two tiers.
        catalog.items = {
            domain::Item{101, "Alpha", server.url("/icons/101.png"), domain::ItemSlot::Weapon, 1, 500},
            domain::Item{102, "Beta", server.url("/icons/102.png"), domain::ItemSlot::Spirit, 1, 500},
            domain::Item{201, "Gamma", server.url("/icons/201.png"), domain::ItemSlot::Vitality, 2, 1250},
        };
        // The edited items reach the app through this cache entry alone, as the local catalog is
        // passed to nothing else; it must be written before the refresh that follows.
        ASSERT_TRUE(run(storage::cache::put(*storage, "catalog/french", domain::write_json(catalog),
                                            platform::unix_now())));
        run(app::bridge::refresh_catalog(bridge));
        app::features::wiring::connect(*features, globals());
        state = globals().player_state();
        // Runs at every items signal. It puts a model tester on the model shown, which aborts the
        // test on a broken model rule and is owned by that model, so it goes when the model does.
        // It also records the names drawn, which lets a test look back at states that were on
        // screen only briefly.
        QObject::connect(state, &app::PlayerState::player_hero_items_changed, [this] {
            new QAbstractItemModelTester(state->player_hero_items(),
                                         QAbstractItemModelTester::FailureReportingMode::Fatal,
                                         state->player_hero_items());
            shown_items.push_back(item_names());
        });
        set_history(3);
        serve_sources();
    }

    // Ada's history: `haze` matches on Haze (all but the first won), one on Wraith.
    void set_history(int haze) {
        // The first Haze match is the lost one: 3 matches give 2 wins (2/3) and 4 give 3 wins
        // (0.75). With 0, Wraith's match is all that remains. Haze's ids count up from 900, so
        // they stay clear of Wraith's 990 for up to 90 matches.
        std::vector<WireMatch> history;
        for (int i = 0; i < haze; ++i) {
            history.push_back(WireMatch{.match_id = 900u + i, .hero_id = 7, .start_time = platform::unix_now() - 600,
                                        .won = i > 0});
        }
        history.push_back(WireMatch{.match_id = 990, .hero_id = 8, .start_time = platform::unix_now() - 600});
        routes->set(ADA, {"Ada", history});
    }

    // Haze's item figures wait for server.release("haze") when held.
    void serve_sources(bool hold_haze = false) {
        // The age is 172,900 s, just past two full days, so it reads as 2 days however slowly the
        // test runs.
        const std::int64_t last_played = platform::unix_now() - 2 * DAY - 100;
        // The answer holds hero 7 whichever hero is asked for, which is why Wraith's page has no
        // career. 612.5 is a half that must show as 613, and 1234.49 must round down to 1234.
        server.route("/v1/players/hero-stats",
                     ScriptedResponse::json(fmt::format(
                         R"([{{"hero_id":7,"matches_played":3,"wins":2,"last_played":{},"networth_per_min":612.5,)"
                         R"("damage_per_min":1234.49,"accuracy":0.4567}}])",
                         last_played)));
        // The trailing "&" in the match keeps a hero such as 70 from passing for 7; it also means
        // the id must not be the last parameter of the query. Item 201 is listed before 101, so
        // the tier order seen on the page cannot come from the answer's order.
        server.route("/v1/analytics/item-stats", [hold_haze](const RecordedRequest& request) {
            if (std::string(request.query()).find("hero_id=7&") != std::string::npos) {
                return ScriptedResponse::json(R"([{"item_id":201,"wins":2,"matches":3},{"item_id":101,"wins":1,"matches":3}])")
                    .held(hold_haze ? "haze" : "");
            }
            return ScriptedResponse::json(R"([{"item_id":102,"wins":1,"matches":1}])");
        });
        // This service is asked with hero_ids, not hero_id as for the items. Heroes other than
        // Haze get an empty list, hence no builds.
        server.route("/v1/analytics/hero-build-stats", [](const RecordedRequest& request) {
            if (std::string(request.query()).find("hero_ids=7&") == std::string::npos) return ScriptedResponse::json("[]");
            return ScriptedResponse::json(R"([{"hero_build_id":5,"wins":2,"matches":3,"players":1}])");
        });
        // Id 5 ties this build to its statistics above, and its one mod is item 101 of the test
        // catalog.
        server.route("/v1/builds", ScriptedResponse::json(
                                       R"([{"hero_build":{"hero_build_id":5,"hero_id":7,"name":"Tank","description":"Hold.",)"
                                       R"("details":{"mod_categories":[{"name":"Early","mods":[{"ability_id":101}]}]}}}])"));
    }

    // Replaces the three routes until serve_sources() sets them again. The build texts and the
    // profile's own routes keep answering, so a profile already shown is not affected.
    void fail_sources(std::uint16_t status) {
        for (const char* path : {"/v1/players/hero-stats", "/v1/analytics/item-stats", "/v1/analytics/hero-build-stats"}) {
            server.route(path, ScriptedResponse::status_only(status));
        }
    }

    // The stored time sets the page's age: the tests pass 1,000 s ago, which is old enough for the
    // page to be shown and then fetched again.
    void put_page(std::uint32_t hero, const domain::PlayerHeroInsights& insights, std::int64_t stored_at) {
        ASSERT_TRUE(run(storage::cache::put(*storage, fmt::format("player/{}/hero/{}", ADA, hero),
                                            domain::write_json(insights), stored_at)));
    }

    // Must come before open_page(): the page takes its header from the profile's per-hero table,
    // and a hero without a row there does not open.
    void show_ada() {
        app::features::player::open(features->player, globals(), ADA);
        ASSERT_TRUE(pump_until([&] { return state->view_state() == LoadState::Loaded; }));
    }

    // The handler runs within the emit, so a test can read the open flag, the header and the
    // Loading state right after this call.
    void open_page(const char* hero) { Q_EMIT state->open_player_hero(QString::fromUtf8(hero)); }

    // Meant to follow open_page() or a retry, which put the state back to Loading first; otherwise
    // a page loaded earlier would satisfy it at once.
    bool page_loaded() {
        return pump_until([&] { return state->player_hero_state() == LoadState::Loaded; });
    }

    // Flattens the tiers into one list, in tier order and then row order. It gives an empty list
    // before there is a model, and skips a tier without a nested one.
    std::vector<std::string> item_names() {
        std::vector<std::string> names;
        QAbstractItemModel* tiers = state->player_hero_items();
        if (tiers == nullptr) return names;
        for (int tier = 0; tier < tiers->rowCount(); ++tier) {
            QAbstractItemModel* items = nested_model(tiers, tier, "items");
            for (int row = 0; items != nullptr && row < items->rowCount(); ++row) {
                names.push_back(model_value(items, row, "name").toString().toStdString());
            }
        }
        return names;
    }

    // Compares the path without its query and counts from the start of the test, so requests made
    // by the profile load would count too.
    std::size_t requests_to(std::string_view path) {
        std::size_t count = 0;
        for (const RecordedRequest& request : server.requests()) count += request.path() == path;
        return count;
    }

    std::unique_ptr<PlayerRoutes> routes;
    // Borrowed from the globals and set in SetUp(), not owned here.
    app::PlayerState* state = nullptr;
    // One entry per items signal, oldest first, including the empty list drawn when a page opens.
    std::vector<std::vector<std::string>> shown_items;
};

TEST_F(PlayerHeroTest, TheHeaderComesFromTheTableAtOnceAndTheLoadAddsTheFiguresItemsAndBuilds) {
    ASSERT_NO_FATAL_FAILURE(show_ada());
    QAbstractItemModel* table = state->hero_stats_rows();
    // The header checks below compare with row 0, so that row has to be Haze.
    ASSERT_EQ(model_value(table, 0, "id").toString(), "7");

    open_page("7");
    // Copied before any event is processed, so no answer from the network can be in it; what it
    // holds comes from the table.
    const app::PlayerHeroSummary header = state->player_hero();
    EXPECT_TRUE(state->player_hero_open());
    EXPECT_EQ(state->player_hero_state(), LoadState::Loading);
    EXPECT_EQ(header.hero_name, "Haze");
    EXPECT_EQ(header.matches_text, model_value(table, 0, "matches").toString());
    EXPECT_EQ(header.win_rate_text, model_value(table, 0, "win_rate").toString());
    EXPECT_EQ(header.kda_text, model_value(table, 0, "kda").toString());
    EXPECT_FLOAT_EQ(header.win_fraction, 2.0f / 3.0f);
    EXPECT_TRUE(header.hero_icon.startsWith("image://pictures/"));
    EXPECT_TRUE(header.souls_per_min_text.isEmpty());
    EXPECT_FALSE(header.has_last_played);
    EXPECT_EQ(state->player_hero_items()->rowCount(), 0);
    EXPECT_EQ(state->player_hero_builds()->rowCount(), 0);

    ASSERT_TRUE(page_loaded());
    const app::PlayerHeroSummary loaded = state->player_hero();
    EXPECT_EQ(loaded.hero_name, "Haze");
    EXPECT_EQ(loaded.matches_text, header.matches_text);
    EXPECT_EQ(loaded.hero_icon, header.hero_icon);
    EXPECT_EQ(loaded.souls_per_min_text, "613");
    EXPECT_EQ(loaded.damage_per_min_text, QString::fromStdString(fmt::format("1{}234", view::number_format().group_separator)));
    EXPECT_FALSE(loaded.accuracy_text.isEmpty());
    EXPECT_TRUE(loaded.has_last_played);
    EXPECT_EQ(loaded.last_played_unit, app::RelativeTimeUnit::Days);
    EXPECT_EQ(loaded.last_played_count, 2);
    // Tier 1 before tier 2, each with its picture.
    EXPECT_EQ(item_names(), (std::vector<std::string>{"Alpha", "Gamma"}));
    QAbstractItemModel* first_tier = nested_model(state->player_hero_items(), 0, "items");
    EXPECT_TRUE(model_value(first_tier, 0, "icon").toString().startsWith("image://pictures/"));
    ASSERT_EQ(state->player_hero_builds()->rowCount(), 1);
    EXPECT_EQ(model_value(state->player_hero_builds(), 0, "name").toString(), "Tank");

    std::vector<std::string> item_queries;
    for (const RecordedRequest& request : server.requests()) {
        if (request.path() == "/v1/analytics/item-stats") item_queries.emplace_back(request.query());
    }
    // One opening must ask for the items once, and for this player's own matches on the hero.
    ASSERT_EQ(item_queries.size(), 1u);
    EXPECT_NE(item_queries[0].find("hero_id=7&account_id=42"), std::string::npos);

    Q_EMIT state->back_to_profile();
    EXPECT_FALSE(state->player_hero_open());
    // What the page showed stays until a page opens again.
    EXPECT_EQ(state->player_hero().souls_per_min_text, "613");
    EXPECT_EQ(state->player_hero_items()->rowCount(), 2);
}

TEST_F(PlayerHeroTest, ACachedPageStaysWhenTheSourceFailsAndWithoutOneTheErrorShowsUntilARetryLoads) {
    ASSERT_NO_FATAL_FAILURE(show_ada());
    domain::PlayerHeroInsights cached;
    cached.hero_id = 7;
    cached.career = domain::HeroCareer{7, {3, 2}, 400.0, 800.0, 0.5, platform::unix_now() - 3 * DAY};
    // Beta is not among the items the server gives for Haze, so its name on screen shows that the
    // cached copy was drawn.
    cached.item_tiers = {domain::TierRanking{1, {domain::RankedItem{102, {1, 1}, 0.3}}}};
    put_page(7, cached, platform::unix_now() - 1'000);
    fail_sources(503);

    std::vector<LoadState::Value> states;
    QObject::connect(state, &app::PlayerState::player_hero_state_changed,
                     [&] { states.push_back(state->player_hero_state()); });
    open_page("7");
    ASSERT_TRUE(page_loaded());
    // The cached page reaches Loaded before the fetch has failed. Waiting for the slot to go idle
    // lets the failure arrive, so the checks below would catch an extra state change or an error
    // it caused.
    ASSERT_TRUE(pump_until([&] { return features->player->player_hero_slot.idle(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(states, (std::vector<LoadState::Value>{LoadState::Loading, LoadState::Loaded}));
    EXPECT_EQ(state->player_hero().souls_per_min_text, "400");
    EXPECT_EQ(item_names(), std::vector<std::string>{"Beta"});
    EXPECT_EQ(state->player_hero_error(), UiErrorCode::None);
    // Shows that the sources really were asked, so the cached page survived a failure and not
    // merely the lack of a fetch.
    EXPECT_GE(requests_to("/v1/players/hero-stats"), 1u);

    // Nothing cached for Wraith.
    fail_sources(404);
    // Drops Haze's two states so that the list below describes Wraith's opening alone.
    states.clear();
    open_page("8");
    ASSERT_TRUE(pump_until([&] { return state->player_hero_state() == LoadState::Failed; }));
    EXPECT_EQ(state->player_hero_error(), UiErrorCode::NotFound);
    EXPECT_EQ(states, (std::vector<LoadState::Value>{LoadState::Loading, LoadState::Failed}));
    EXPECT_EQ(state->player_hero().hero_name, "Wraith");

    serve_sources();
    // The retry takes no hero: it loads again the page that failed, here Wraith's.
    Q_EMIT state->retry_player_hero();
    EXPECT_EQ(state->player_hero_state(), LoadState::Loading);
    ASSERT_TRUE(page_loaded());
    EXPECT_EQ(item_names(), std::vector<std::string>{"Beta"});
    // Wraith has no career: the title shows the hero's name alone.
    EXPECT_FALSE(state->player_hero().has_last_played);
    EXPECT_EQ(state->player_hero().hero_name, "Wraith");
}

TEST_F(PlayerHeroTest, EachResultSaysWhetherTheTitleShowsTheLastGame) {
    ASSERT_NO_FATAL_FAILURE(show_ada());
    struct Drawn {
        std::vector<std::string> items;
        bool has_last_played;
        std::string souls;
        bool operator==(const Drawn&) const = default;
    };
    // Haze's source has a career and Wraith's none; each page has a cached
    // copy old enough to be fetched again, with the other kind of career.
    const struct {
        const char* hero;
        std::optional<domain::HeroCareer> cached_career;
        // The lists drawn in order: the empty page at opening, the cached copy, then the fetched
        // one.
        std::vector<Drawn> drawn;
    } cases[] = {
        {"7", std::nullopt, {{{}, false, ""}, {{"Beta"}, false, ""}, {{"Alpha", "Gamma"}, true, "613"}}},
        // Without a career the figures on screen stay, only the mark goes.
        {"8",
         domain::HeroCareer{8, {1, 1}, 400.0, 800.0, 0.5, platform::unix_now() - 3 * DAY},
         {{{}, false, ""}, {{"Beta"}, true, "400"}, {{"Beta"}, false, "400"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        domain::PlayerHeroInsights cached;
        cached.hero_id = *text::parse_u32(c.hero);
        cached.career = c.cached_career;
        cached.item_tiers = {domain::TierRanking{1, {domain::RankedItem{102, {1, 1}, 0.3}}}};
        put_page(cached.hero_id, cached, platform::unix_now() - 1'000);

        std::vector<Drawn> drawn;
        const QMetaObject::Connection watching =
            QObject::connect(state, &app::PlayerState::player_hero_items_changed, [&] {
                // Both marks are read inside the items signal, so the summary must already be up
                // to date when the items are announced.
                drawn.push_back({item_names(), state->player_hero().has_last_played,
                                 state->player_hero().souls_per_min_text.toStdString()});
            });
        open_page(c.hero);
        // Not fatal, so that after a timeout the comparison below still prints which lists were
        // drawn. Settling afterwards would reveal one signal too many.
        EXPECT_TRUE(pump_until([&] { return drawn.size() == c.drawn.size(); }));
        ASSERT_TRUE(settle());
        EXPECT_EQ(drawn, c.drawn);
        // The handler writes to this round's list by reference, so it must be gone before the next
        // round starts.
        QObject::disconnect(watching);
    }
}

TEST_F(PlayerHeroTest, TheLatestPageWinsAndAPageClosedWhileLoadingStaysClosed) {
    ASSERT_NO_FATAL_FAILURE(show_ada());
    // Holds back Haze's items so that its answer arrives after Wraith's page has loaded, the order
    // in which a late result could overwrite the newer page.
    serve_sources(true);
    open_page("7");
    open_page("8");
    ASSERT_TRUE(page_loaded());
    server.release("haze");
    ASSERT_TRUE(settle());
    EXPECT_EQ(state->player_hero().hero_name, "Wraith");
    // Looks through every list drawn, not just the last, since Haze's items might have flashed by.
    // Alpha serves as the mark because Wraith's page never has it.
    for (const std::vector<std::string>& items : shown_items) {
        EXPECT_EQ(std::ranges::count(items, "Alpha"), 0) << "Haze's items were shown";
    }
    EXPECT_EQ(item_names(), std::vector<std::string>{"Beta"});

    open_page("7");
    Q_EMIT state->back_to_profile();
    // Counted after closing, so the empty list drawn by the opening itself is included and any
    // growth would come from the abandoned load.
    const std::size_t drawn = shown_items.size();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(state->player_hero_open());
    // Closing does not reset the state: it stays at Loading, as the dropped result never moves it
    // on.
    EXPECT_EQ(state->player_hero_state(), LoadState::Loading);
    EXPECT_EQ(shown_items.size(), drawn);

    // Reopening runs the whole opening again.
    open_page("7");
    ASSERT_TRUE(page_loaded());
    EXPECT_TRUE(state->player_hero_open());
    EXPECT_EQ(item_names(), (std::vector<std::string>{"Alpha", "Gamma"}));
}

TEST_F(PlayerHeroTest, AProfileRefreshUpdatesTheOpenPagesTableFiguresAndKeepsItsOwn) {
    ASSERT_NO_FATAL_FAILURE(show_ada());
    open_page("7");
    ASSERT_TRUE(page_loaded());
    const app::PlayerHeroSummary before = state->player_hero();
    ASSERT_EQ(before.matches_text, "3");

    set_history(4);
    Q_EMIT state->refresh_player();
    // The header can change before the refresh is over, so the test waits for both before it reads
    // the rest.
    ASSERT_TRUE(pump_until([&] { return state->player_hero().matches_text == "4"; }));
    ASSERT_TRUE(pump_until([&] { return !state->refreshing(); }));
    app::PlayerHeroSummary after = state->player_hero();
    EXPECT_FLOAT_EQ(after.win_fraction, 0.75f);
    EXPECT_NE(after.win_rate_text, before.win_rate_text);
    EXPECT_EQ(after.hero_name, "Haze");
    // The statistics still say 3 matches while the header says 4: the table supplies the match
    // count and win rate, the page's own load the per-minute figures.
    EXPECT_EQ(after.souls_per_min_text, "613");
    EXPECT_EQ(after.damage_per_min_text, before.damage_per_min_text);
    EXPECT_EQ(after.accuracy_text, before.accuracy_text);
    EXPECT_TRUE(after.has_last_played);
    EXPECT_EQ(after.last_played_count, 2);
    EXPECT_TRUE(state->player_hero_open());
    EXPECT_EQ(state->player_hero_state(), LoadState::Loaded);

    // The player no longer has Haze among the heroes: the header stays.
    set_history(0);
    Q_EMIT state->refresh_player();
    // Wraith's row alone remains once the new history has been applied.
    ASSERT_TRUE(pump_until([&] { return state->hero_stats_rows()->rowCount() == 1; }));
    ASSERT_TRUE(pump_until([&] { return !state->refreshing(); }));
    EXPECT_EQ(state->player_hero().matches_text, "4");
    EXPECT_EQ(state->player_hero().souls_per_min_text, "613");
}

TEST_F(PlayerHeroTest, NothingOpensForABadTextAHeroNeverPlayedOrBeforeAnyPlayerView) {
    // With no profile shown there is no table to take a header from, and the retry has no page to
    // load.
    open_page("7");
    Q_EMIT state->retry_player_hero();
    EXPECT_FALSE(state->player_hero_open());
    EXPECT_EQ(state->player_hero_state(), LoadState::NothingRequested);

    ASSERT_NO_FATAL_FAILURE(show_ada());
    // 4294967303 is 2^32 + 7 and would become Haze's 7 if cut to 32 bits. "9" is a proper number,
    // but Ada has no match on that hero.
    for (const char* text : {"", "+", "x7", "7 ", "-7", "4294967303", "9"}) {
        SCOPED_TRACE(text);
        open_page(text);
        EXPECT_FALSE(state->player_hero_open());
        EXPECT_EQ(state->player_hero_state(), LoadState::NothingRequested);
    }
    ASSERT_TRUE(settle());
    // Settling first gives a request sent by mistake time to arrive. The count of 0 also shows
    // that the profile load does not use this service.
    EXPECT_EQ(requests_to("/v1/players/hero-stats"), 0u);

    // A leading plus before digits is accepted and read as 7, unlike the lone sign above.
    open_page("+7");
    EXPECT_TRUE(state->player_hero_open());
    EXPECT_EQ(state->player_hero().hero_name, "Haze");
    ASSERT_TRUE(page_loaded());
}

}  // namespace
}  // namespace zendrift::testing_support
