// The friends ladder and the comparison over scripted loopback answers: the
// refresh's rows as they arrive, a failed player, a failed catalogue, the
// ticks, the compare action's bounds, and the comparison's task.

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/bridge/shared_catalog.hpp"
#include "app/features/comparison.hpp"
#include "app/features/friends.hpp"
#include "app/features/wiring.hpp"
#include "app/support/app_fixture.hpp"
#include "app/support/model_values.hpp"
#include "app/support/player_routes.hpp"
#include "domain/cache_json.hpp"
#include "infra/storage/storage.hpp"
#include "platform/log.hpp"
#include "platform/clock.hpp"

namespace zendrift::testing_support {
namespace {

namespace friends = app::features::friends;
namespace LoadState = app::LoadState;
namespace UiErrorCode = app::UiErrorCode;

constexpr std::uint32_t ME = 42;

class FriendsFeatureTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        routes = std::make_unique<PlayerRoutes>(server);
    }

    void build(config::Settings settings = {}, bool with_catalog = true) {
        build_features(std::move(settings));
        if (with_catalog) {
            const std::string payload = domain::write_json(test_catalog(server));
            ASSERT_TRUE(run(storage::cache::put(*storage, "catalog/french", payload, platform::unix_now())));
        }
        run(app::bridge::refresh_catalog(bridge));
        app::features::wiring::connect(*features, globals());
    }

    void follow(std::vector<std::uint32_t> accounts) {
        std::int64_t added_at = 100;
        for (const std::uint32_t account : accounts) ASSERT_TRUE(run(storage::favorites::add(*storage, account, added_at++)));
    }

    void refresh(bool forced = false) { friends::refresh(features->friends, globals(), forced); }
    // The task has ended and what it posted has been shown.
    bool refreshed() {
        return pump_until([&] { return features->friends->refresh_slot.idle(); }) && settle();
    }

    app::FriendsState* state() { return globals().friends_state(); }
    QAbstractItemModel* rows() { return state()->ladder_rows(); }

    std::vector<std::string> column(const char* role) {
        std::vector<std::string> values;
        for (int row = 0; rows() != nullptr && row < rows()->rowCount(); ++row) {
            values.push_back(model_value(rows(), row, role).toString().toStdString());
        }
        return values;
    }
    std::vector<bool> pending() {
        std::vector<bool> values;
        for (int row = 0; rows() != nullptr && row < rows()->rowCount(); ++row) {
            values.push_back(model_value(rows(), row, "pending").toBool());
        }
        return values;
    }

    std::vector<std::uint32_t> ticked() {
        std::lock_guard lock(features->friends->mutex);
        return features->friends->state.ticked;
    }
    void tick(const QString& text) { Q_EMIT state()->compare_with(text); }

    // A line in the ladder, as a refresh would have left it.
    void show_line(std::uint32_t account, std::string name, domain::Record record) {
        friends::FriendSummary line;
        line.stats.account_id = account;
        line.stats.name = std::move(name);
        line.stats.record = record;
        friends::show(features->friends, globals(), account, std::move(line));
    }

    std::size_t requests_for(std::uint32_t account) {
        const std::string prefix = fmt::format("/v1/players/{}/", account);
        std::size_t count = 0;
        for (const RecordedRequest& request : server.requests()) count += request.path().starts_with(prefix);
        return count;
    }

    std::unique_ptr<PlayerRoutes> routes;
};

TEST_F(FriendsFeatureTest, ARefreshListsEveryoneAtOnceThenFillsEachRowAndLeavesNoFailedPlayerWaiting) {
    build({.account_id = ME});
    follow({1, 2, 3});
    routes->set(1, {"One", {WireMatch{.match_id = 1, .won = true}, WireMatch{.match_id = 2, .won = false}}});
    routes->set(2, {"Two", {}});
    routes->set(3, {"Three", {WireMatch{.match_id = 3}}, "three"});
    routes->fail(2, 503);
    server.route("/v1/players/42/mate-stats", ScriptedResponse::json(R"([{"mate_id": 3, "wins": 2, "matches_played": 4},
        {"mate_id": 99, "wins": 1, "matches_played": 2}])"));

    std::vector<std::vector<bool>> seen;
    QObject::connect(state(), &app::FriendsState::ladder_rows_changed, [&] { seen.push_back(pending()); });
    refresh();
    EXPECT_EQ(state()->ladder_state(), LoadState::Loading);
    EXPECT_EQ(state()->min_compare(), 2);
    EXPECT_EQ(state()->max_compare(), 4);
    // Three answers last, once the list is out.
    ASSERT_TRUE(pump_until([&] { return !seen.empty() && server.held("three") > 0; }));
    server.release("three");
    ASSERT_TRUE(refreshed());

    // The followed list first, every row waiting.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(state()->ladder_state(), LoadState::Loaded);
    // Rank order: nobody ranked in the catalogue's terms, so followed order, the failed one last.
    EXPECT_EQ(column("account_id"), (std::vector<std::string>{"1", "3", "2"}));
    EXPECT_EQ(pending(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(column("name"), (std::vector<std::string>{"One", "Three", ""}));
    EXPECT_EQ(column("matches")[2], "\u2014");
    EXPECT_EQ(state()->refresh_error(), UiErrorCode::ServiceUnavailable);
    // Shared matches: only followed players get a figure.
    EXPECT_TRUE(state()->has_my_profile());
    EXPECT_NE(column("with_me")[1], "");
    EXPECT_EQ(column("with_me")[0], "");

    // The next refresh keeps the rows on screen and resets the banner; the
    // failed player waits again while it is loaded.
    routes->set(2, {"Two", {}, "two"});
    refresh();
    EXPECT_EQ(state()->refresh_error(), UiErrorCode::None);
    EXPECT_EQ(state()->ladder_state(), LoadState::Loaded);
    ASSERT_TRUE(pump_until([&] { return pending() == std::vector<bool>{false, false, true}; }));
    server.release("two");
    ASSERT_TRUE(refreshed());
    // Equal ranks keep the followed order.
    EXPECT_EQ(column("name"), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(state()->refresh_error(), UiErrorCode::None);
}

TEST_F(FriendsFeatureTest, AFailedPlayerAndFailedSharedMatchesAreLoggedWithTheLadderLinesOnly) {
    build({.account_id = ME});
    follow({1, 2});
    routes->set(1, {"One", {}});
    routes->set(2, {"Two", {}});
    routes->fail(2, 503);
    server.route("/v1/players/42/mate-stats", ScriptedResponse::status_only(503));

    log::Capture capture;
    refresh();
    ASSERT_TRUE(refreshed());

    // The screens' generic failure lines (target "zendrift::view") would say the same twice.
    std::vector<std::pair<std::string, std::string>> lines;  // message, account
    for (const log::Event& event : capture.events()) {
        EXPECT_NE(event.target, "zendrift::view") << event.message;
        if (event.target != "zendrift::features::friends" || event.level < log::Level::Warn) continue;
        EXPECT_NE(event.field("error"), nullptr) << event.message;
        const log::Field* account = event.field("account");
        lines.emplace_back(event.message, account != nullptr ? account->value : "");
    }
    std::ranges::sort(lines);
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::string>>{
                         {"followed player could not be refreshed", "2"},
                         {"matches shared with the user could not be loaded", ""}}));
}

TEST_F(FriendsFeatureTest, AForcedRefreshShowsOnlyTheFreshCopiesOfTheLinesOnScreen) {
    build();
    follow({1, 2, 3});
    for (const std::uint32_t account : {1u, 2u, 3u}) routes->set(account, {fmt::format("P{}", account), {}});
    refresh();
    ASSERT_TRUE(refreshed());
    ASSERT_EQ(column("name"), (std::vector<std::string>{"P1", "P2", "P3"}));
    {
        // Player 3's line left the screen: its cached copy is not what is shown.
        std::lock_guard lock(features->friends->mutex);
        features->friends->state.entries.erase(3);
    }

    for (const std::uint32_t account : {1u, 2u}) routes->set(account, {fmt::format("P{} fresh", account), {}});
    routes->set(3, {"P3 fresh", {}, "three"});
    const std::uint64_t rebuilds_before = features->friends->ladder_slot.current_number();
    refresh(true);
    // Player 3's cached line, while its fresh one is held.
    ASSERT_TRUE(pump_until([&] {
        const std::vector<std::string> names = column("name");
        return names.size() == 3 && names[2] == "P3";
    }));
    server.release("three");
    ASSERT_TRUE(refreshed());
    // A rebuild for the followed list, the shared matches cleared (no own
    // account), player 3's cached line and the three fresh lines, in whatever
    // order the three loads end: none for a cached line of 1 or 2. Rebuilds
    // are counted, not writes: a later one may replace an earlier before it lands.
    EXPECT_EQ(features->friends->ladder_slot.current_number() - rebuilds_before, 6u);
    EXPECT_EQ(column("name"), (std::vector<std::string>{"P1 fresh", "P2 fresh", "P3 fresh"}));
}

TEST_F(FriendsFeatureTest, WithoutACatalogueTheLadderFailsAndARebuildShowsNoRowWaiting) {
    build({}, false);
    server.route("/v1/assets/heroes", ScriptedResponse::status_only(404));
    follow({5, 6});
    refresh();
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(state()->ladder_state(), LoadState::Failed);
    EXPECT_EQ(state()->ladder_error(), UiErrorCode::NotFound);
    EXPECT_EQ(requests_for(5) + requests_for(6), 0u);
    EXPECT_FALSE(state()->has_my_profile());

    Q_EMIT state()->sort_by(3);
    ASSERT_TRUE(pump_until([&] { return state()->ladder_state() == LoadState::Loaded; }));
    EXPECT_EQ(state()->sort_key(), 3);
    EXPECT_EQ(pending(), (std::vector<bool>{false, false}));
}

TEST_F(FriendsFeatureTest, ARebuildAskedForBeforeARefreshOrAFailureDoesNotEndItsView) {
    build();
    follow({5, 6});
    routes->set(5, {"Five", {}});
    routes->set(6, {"Six", {}});
    std::vector<int> rows_when_loaded;
    const QObject watch;  // ends the connection with the test
    QObject::connect(state(), &app::FriendsState::ladder_state_changed, &watch, [&] {
        if (state()->ladder_state() == LoadState::Loaded) rows_when_loaded.push_back(rows()->rowCount());
    });
    // The click's empty ladder would end the loading view before the list came.
    Q_EMIT state()->sort_by(1);
    refresh();
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(rows_when_loaded, std::vector<int>{2});

    // The failure comes while the list's rebuild is under way: it stays.
    friends::show_list(features->friends, globals(), {5, 6});
    friends::show_error(features->friends, globals(), UiErrorCode::NotFound);
    ASSERT_TRUE(settle());
    EXPECT_EQ(state()->ladder_state(), LoadState::Failed);
}

TEST_F(FriendsFeatureTest, OnlyTheLastSortKeyChangesRowsLandOnScreen) {
    build();
    friends::show_list(features->friends, globals(), {1, 2, 3});
    show_line(1, "One", {.matches = 10, .wins = 3});
    show_line(2, "Two", {.matches = 4, .wins = 3});
    show_line(3, "Three", {.matches = 6, .wins = 3});
    ASSERT_TRUE(settle());
    ASSERT_EQ(column("name"), (std::vector<std::string>{"One", "Two", "Three"}));
    std::vector<std::vector<std::string>> drawn;
    const QObject watch;  // ends the connection with the test
    QObject::connect(state(), &app::FriendsState::ladder_rows_changed, &watch, [&] { drawn.push_back(column("name")); });

    // Matches, rank, then win rate, before any rebuild has come back.
    Q_EMIT state()->sort_by(3);
    Q_EMIT state()->sort_by(0);
    Q_EMIT state()->sort_by(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(drawn, (std::vector<std::vector<std::string>>{{"Two", "Three", "One"}}));
    EXPECT_EQ(state()->sort_key(), 1);
}

TEST_F(FriendsFeatureTest, TicksFollowTheTickOrderUpToFourAndIgnoreTextsThatAreNoAccount) {
    build();
    struct Step {
        const char* text;
        std::vector<std::uint32_t> after;
    };
    const Step steps[] = {
        {"10", {10}},         {"20", {10, 20}},     {"30", {10, 20, 30}},     {"20", {10, 30}},
        {"+42", {10, 30, 42}}, {"50", {10, 30, 42, 50}}, {"60", {10, 30, 42, 50}}, {"", {10, 30, 42, 50}},
        {"+", {10, 30, 42, 50}}, {"-10", {10, 30, 42, 50}}, {"4294967296", {10, 30, 42, 50}},
        {"12a", {10, 30, 42, 50}}, {"10", {30, 42, 50}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        tick(QString::fromUtf8(step.text));
        ASSERT_TRUE(settle());
        EXPECT_EQ(ticked(), step.after);
        EXPECT_EQ(state()->ticked_count(), static_cast<int>(step.after.size()));
    }
}

TEST_F(FriendsFeatureTest, TheCompareActionIsRefusedOutsideTwoToFourTickedPlayers) {
    build();
    for (std::uint32_t account = 1; account <= 5; ++account) show_line(account, fmt::format("P{}", account), {4, 2});
    struct Case {
        std::vector<std::uint32_t> ticked;
        bool compared;
    };
    const Case cases[] = {{{}, false}, {{1}, false}, {{1, 2, 3, 4, 5}, false}, {{3, 1}, true}, {{1, 2, 3, 4}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticked.size());
        Q_EMIT state()->back_to_ladder();
        state()->set_comparison_state(LoadState::NothingRequested);
        {
            // Five can only come from outside the tick handler: the action must refuse it all the same.
            std::lock_guard lock(features->friends->mutex);
            features->friends->state.ticked = c.ticked;
        }
        const std::uint64_t before = features->friends->comparison_slot.current_number();
        Q_EMIT state()->compare_ticked();
        EXPECT_EQ(state()->comparing(), c.compared);
        EXPECT_EQ(features->friends->comparison_slot.current_number() != before, c.compared);
        if (!c.compared) {
            EXPECT_EQ(state()->comparison_state(), LoadState::NothingRequested);
            continue;
        }
        EXPECT_EQ(state()->comparison_state(), LoadState::Loading);
        ASSERT_TRUE(pump_until([&] { return state()->comparison_state() == LoadState::Loaded; }));
        ASSERT_EQ(state()->comparison_rows()->rowCount(), static_cast<int>(c.ticked.size()));
        EXPECT_EQ(model_value(state()->comparison_rows(), 0, "account_id_text").toString().toStdString(),
                  std::to_string(c.ticked[0]));
    }
    for (std::uint32_t account = 1; account <= 5; ++account) EXPECT_EQ(requests_for(account), 0u);
}

TEST_F(FriendsFeatureTest, TheComparisonReusesLadderLinesLoadsAMissingPlayerAndKeepsTheTickOrder) {
    build();
    show_line(1, "One", {10, 5});
    show_line(3, "Three", {2, 2});
    routes->set(2, {"Two", {WireMatch{.match_id = 7, .hero_id = 7}, WireMatch{.match_id = 8, .hero_id = 7}}});
    for (const char* account : {"3", "2", "1"}) tick(account);
    Q_EMIT state()->compare_ticked();
    ASSERT_TRUE(pump_until([&] { return state()->comparison_state() == LoadState::Loaded; }));

    QAbstractItemModel* compared = state()->comparison_rows();
    ASSERT_EQ(compared->rowCount(), 3);
    std::vector<std::string> order, names;
    for (int row = 0; row < 3; ++row) {
        order.push_back(model_value(compared, row, "account_id_text").toString().toStdString());
        names.push_back(model_value(compared, row, "player_name").toString().toStdString());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Three", "Two", "One"}));
    EXPECT_EQ(requests_for(1) + requests_for(3), 0u);
    EXPECT_GT(requests_for(2), 0u);
    // Ten matches against two: "One" alone has the most.
    EXPECT_TRUE(model_value(compared, 2, "best_matches").toBool());
    EXPECT_FALSE(model_value(compared, 0, "best_matches").toBool());
    // Player 2's favourite hero, with the icon loaded for the comparison.
    QAbstractItemModel* favourites = nested_model(compared, 1, "favourite_heroes");
    ASSERT_NE(favourites, nullptr);
    ASSERT_EQ(favourites->rowCount(), 1);
    EXPECT_EQ(model_value(favourites, 0, "hero_name").toString(), "Haze");
    EXPECT_TRUE(model_value(favourites, 0, "icon").toString().startsWith("image://pictures/"));
    // The selection stays for the way back.
    Q_EMIT state()->back_to_ladder();
    EXPECT_FALSE(state()->comparing());
    EXPECT_EQ(ticked(), (std::vector<std::uint32_t>{3, 2, 1}));
}

TEST_F(FriendsFeatureTest, APlayerWithNothingToShowFailsTheWholeComparison) {
    build();
    show_line(1, "One", {10, 5});
    routes->set(2, {"Two", {}});
    routes->fail(2, 404);
    routes->set(3, {"Three", {}});
    for (const char* account : {"1", "2", "3"}) tick(account);
    Q_EMIT state()->compare_ticked();
    ASSERT_TRUE(pump_until([&] { return state()->comparison_state() == LoadState::Failed; }));
    EXPECT_EQ(state()->comparison_error(), UiErrorCode::NotFound);
    EXPECT_EQ(requests_for(3), 0u);  // the players after the failed one are not loaded
}

TEST_F(FriendsFeatureTest, LeavingTheComparisonWhileItLoadsDropsItsResult) {
    build();
    show_line(1, "One", {10, 5});
    routes->set(2, {"Two", {}, "two"});
    tick("1");
    tick("2");
    Q_EMIT state()->compare_ticked();
    ASSERT_TRUE(pump_until([&] { return requests_for(2) > 0; }));
    Q_EMIT state()->back_to_ladder();
    EXPECT_FALSE(state()->comparing());
    server.release("two");
    ASSERT_TRUE(settle());
    EXPECT_EQ(state()->comparison_state(), LoadState::Loading);
    EXPECT_EQ(state()->comparison_rows()->rowCount(), 0);
}

}  // namespace
}  // namespace zendrift::testing_support
