// The profile over the real load (SQLite file, loopback HTTP, the window's
// globals): loading, then the cached view, then the fresh one; a failed
// refresh that keeps what is shown; the latest open wins; the catalogue's
// failure; the history filters and the per-hero sort; and the profile opened
// at start.

#include <QAbstractItemModelTester>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bridge/shared_catalog.hpp"
#include "app/features/player.hpp"
#include "app/features/start.hpp"
#include "app/features/wiring.hpp"
#include "app/support/player_routes.hpp"
#include "core/view/number_format.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

namespace player = app::features::player;
namespace LoadState = app::LoadState;
namespace UiErrorCode = app::UiErrorCode;

constexpr std::uint32_t ADA = 42;

// Common set-up for the profile tests. A test calls build() first, then scripts the server's
// answers through routes, opens a player and reads the result off state(). The loads need the
// event loop, so what they bring is checked after pump_until(), settle() or loaded_with(), while
// checks made straight after a call cover what the handler does at once.
class PlayerFeatureTest : public AppTest {
protected:
    // The base set-up runs first, as the routes are built on the base fixture's server.
    void SetUp() override {
        AppTest::SetUp();
        routes = std::make_unique<PlayerRoutes>(server);
    }

    // The feature records over a fresh cached catalogue, and the handlers.
    void build(config::Settings settings = {}) {
        // Must come before the rest of build(), whose last step dereferences features. The
        // settings are handed over here, so a test that needs its own account sets it before
        // calling build().
        build_features(std::move(settings));
        const std::string payload = domain::write_json(test_catalog(server));
        // The row is stamped with the current time and written before refresh_catalog() looks for
        // it. Without it the refresh would turn to the server, which has no catalogue and answers
        // 404; the catalogue failure test uses just that.
        ASSERT_TRUE(run(storage::cache::put(*storage, "catalog/french", payload, platform::unix_now())));
        run(app::bridge::refresh_catalog(bridge));
        app::features::wiring::connect(*features, globals());
    }

    // Writes a player's cached copy under "player/<account>", for example "player/42", with an age
    // chosen through stored_at. It holds exactly one match, so a cached view can be told from a
    // fresh one by its row count as well as by its name.
    void put_snapshot(std::uint32_t account, std::string name, std::int64_t stored_at) {
        domain::PlayerSnapshot cached;
        cached.profile.account_id = account;
        cached.profile.persona_name = std::move(name);
        cached.matches.push_back(domain::MatchSummary{5, 7, domain::MatchKind::Ranked, domain::Outcome::Win,
                                                      domain::Kda{1, 1, 1}, 100, 60, platform::unix_now()});
        const std::string payload = domain::write_json(cached);
        ASSERT_TRUE(run(storage::cache::put(*storage, fmt::format("player/{}", account), payload, stored_at)));
    }

    // Calls the feature directly with a number and so goes round the text check of the open_player
    // signal, which has its own test. It returns while the load is still under way.
    void open(std::uint32_t account) { player::open(features->player, globals(), account); }

    app::PlayerState* state() { return globals().player_state(); }
    std::string shown_name() { return state()->current_profile().name.toStdString(); }
    std::string shown_account() { return state()->current_profile().account_text.toStdString(); }

    // Waits for the state and the name together. A cached and a fresh copy are both shown as
    // Loaded, so the state alone could not tell which of the two is on screen.
    bool loaded_with(std::string_view name) {
        return pump_until([&] { return state()->view_state() == LoadState::Loaded && shown_name() == name; });
    }

    // Counts the recorded requests whose path equals the given one exactly; each comparison adds 0
    // or 1.
    std::size_t requests_to(std::string_view path) {
        std::size_t count = 0;
        for (const RecordedRequest& request : server.requests()) count += request.path() == path;
        return count;
    }

    std::unique_ptr<PlayerRoutes> routes;
};

TEST_F(PlayerFeatureTest, AnOpenShowsLoadingThenTheCachedViewThenTheFreshOne) {
    build();
    // A copy 1,000 seconds old is still drawn first, and the fresh one is fetched as well.
    put_snapshot(ADA, "Ada cached", platform::unix_now() - 1'000);
    // Stored before the open, so that the header checked at the end carries the favourite mark.
    ASSERT_TRUE(run(storage::favorites::add(*storage, ADA, 10)));
    // The last value names a gate: the answer is held until the test releases "fresh", which
    // leaves the cached view on screen long enough to be seen. Match 900 started 90 seconds ago,
    // which is one whole minute, hence the count of 1 checked below.
    routes->set(ADA, {"Ada fresh",
                      {WireMatch{.match_id = 900, .hero_id = 7, .start_time = platform::unix_now() - 90},
                       WireMatch{.match_id = 901, .hero_id = 8, .won = false}},
                      "fresh"});

    struct Seen {
        LoadState::Value state;
        std::string name;
        int history_rows;
        int recent_form;
    };
    // Each entry copies what the window would show at the moment of a signal. The final state
    // could not reveal in which order the parts were written.
    std::vector<Seen> seen;
    QObject::connect(state(), &app::PlayerState::view_state_changed, [&] {
        seen.push_back({state()->view_state(), shown_name(), state()->history_rows()->rowCount(),
                        state()->recent_form()->rowCount()});
    });
    // The step from the cached to the fresh copy leaves the view state at Loaded, so a new name is
    // recorded from this signal too. An entry is added only when the name differs from the last
    // one, which keeps repeats of the same view out.
    QObject::connect(state(), &app::PlayerState::current_profile_changed, [&] {
        if (seen.empty() || seen.back().name != shown_name()) {
            seen.push_back({state()->view_state(), shown_name(), state()->history_rows()->rowCount(),
                            state()->recent_form()->rowCount()});
        }
    });

    open(ADA);
    EXPECT_EQ(state()->view_state(), LoadState::Loading);
    ASSERT_TRUE(loaded_with("Ada cached"));
    // Released only once the cached view has been seen; an earlier answer could overtake it.
    server.release("fresh");
    ASSERT_TRUE(loaded_with("Ada fresh"));

    // Loading; the cached copy drawn whole before "loaded"; then the fresh one.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].state, LoadState::Loading);
    // The first entry with Loaded must already have its name and rows. If the state were set
    // before the models were filled, the counts recorded here would not be 1.
    const auto cached_loaded = std::ranges::find_if(seen, [](const Seen& s) { return s.state == LoadState::Loaded; });
    ASSERT_NE(cached_loaded, seen.end());
    EXPECT_EQ(cached_loaded->name, "Ada cached");
    EXPECT_EQ(cached_loaded->history_rows, 1);
    EXPECT_EQ(cached_loaded->recent_form, 1);
    EXPECT_EQ(seen.back().name, "Ada fresh");

    // The pictures were loaded before the view was posted.
    const app::ProfileHeader header = state()->current_profile();
    EXPECT_TRUE(header.has_avatar);
    EXPECT_TRUE(header.has_rank_image);
    EXPECT_EQ(header.rank_text, "Eternus III");
    EXPECT_EQ(header.initial, "A");
    EXPECT_EQ(header.account_text, "42");
    EXPECT_TRUE(header.is_favourite);
    EXPECT_FALSE(header.is_me);
    const QAbstractItemModel* history = state()->history_rows();
    ASSERT_EQ(history->rowCount(), 2);
    EXPECT_EQ(model_value(history, 0, "match_id_text").toString(), "900");
    EXPECT_EQ(model_value(history, 0, "hero_name").toString(), "Haze");
    EXPECT_TRUE(model_value(history, 0, "has_hero_icon").toBool());
    EXPECT_EQ(model_value(history, 0, "started_ago_count").toInt(), 1);
    EXPECT_EQ(model_value(history, 0, "started_ago_unit").toInt(), 1);
    // Neither match sets its kills, deaths, assists or duration, so this line and the duration
    // below come from the defaults of WireMatch.
    EXPECT_EQ(model_value(history, 0, "kda_line").toString(), "5 / 2 / 7");
    EXPECT_EQ(model_value(history, 0, "duration_text").toString(), "30:00");
    EXPECT_EQ(model_value(history, 1, "won").toBool(), false);
    // Twelve months are listed although the player has only two matches.
    EXPECT_EQ(state()->activity_months()->rowCount(), 12);
    EXPECT_EQ(state()->matches_text(), "2");
    EXPECT_EQ(state()->hero_stats_rows()->rowCount(), 2);
    EXPECT_EQ(state()->stale_error(), UiErrorCode::None);
    EXPECT_FALSE(state()->refreshing());
}

TEST_F(PlayerFeatureTest, AFailedRefreshKeepsTheProfileUnderTheBannerAlsoWithoutItsCacheRow) {
    const struct {
        const char* name;
        bool delete_rows;
    } cases[] = {{"cache row kept", false}, {"cache row gone", true}};
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cut-off lies ten seconds ahead, so rows written in this very second count as older
        // and go too. This clears what the previous case left behind.
        ASSERT_TRUE(run(storage::cache::delete_older_than(*storage, platform::unix_now() + 10)));
        routes->set(ADA, {"Ada", {WireMatch{}}});
        open(ADA);
        ASSERT_TRUE(loaded_with("Ada"));
        ASSERT_TRUE(pump_until([&] { return !state()->refreshing() && requests_to("/v1/players/42/rank") > 0; }));
        // The first load has to be over before the routes change: a request of its own still to
        // come would meet the 503 meant for the refresh.
        ASSERT_TRUE(settle());  // the load's end

        routes->fail(ADA, 503);
        if (c.delete_rows) {
            ASSERT_TRUE(run(storage::cache::delete_older_than(*storage, platform::unix_now() + 10)));
        }
        Q_EMIT state()->refresh_player();
        // The flag goes up during the emit itself. The wait below therefore cannot pass on the
        // idle state from before the refresh.
        EXPECT_TRUE(state()->refreshing());
        ASSERT_TRUE(pump_until([&] { return !state()->refreshing(); }));
        EXPECT_EQ(state()->view_state(), LoadState::Loaded);
        // With a profile on screen, the failure goes to stale_error and the view state stays
        // Loaded. error_kind and the Failed state are for an open that has nothing to show.
        EXPECT_EQ(state()->stale_error(), UiErrorCode::ServiceUnavailable);
        EXPECT_EQ(shown_name(), "Ada");
        EXPECT_EQ(state()->history_rows()->rowCount(), 1);

        // A refresh that works again takes the banner away.
        routes->set(ADA, {"Ada again", {WireMatch{}}});
        // The new set() also lifts the failure that fail() put on the account.
        Q_EMIT state()->refresh_player();
        ASSERT_TRUE(pump_until([&] { return !state()->refreshing(); }));
        EXPECT_EQ(shown_name(), "Ada again");
        EXPECT_EQ(state()->stale_error(), UiErrorCode::None);
    }
}

TEST_F(PlayerFeatureTest, ARefreshShowsOnlyTheFreshCopyNotTheCachedOneOnScreen) {
    build();
    routes->set(ADA, {"Ada", {WireMatch{}}});
    open(ADA);
    ASSERT_TRUE(loaded_with("Ada"));
    ASSERT_TRUE(pump_until([&] { return !state()->refreshing() && requests_to("/v1/players/42/rank") > 0; }));
    ASSERT_TRUE(settle());

    routes->set(ADA, {"Ada fresh", {WireMatch{.match_id = 1}, WireMatch{.match_id = 2}}});
    // Counting starts after the first load has settled, so only writes made by the refresh are
    // seen. Drawing the cached copy before the fresh one would make it 2.
    int shown = 0;
    QObject::connect(state(), &app::PlayerState::history_rows_changed, [&] { ++shown; });
    Q_EMIT state()->refresh_player();
    ASSERT_TRUE(pump_until([&] { return !state()->refreshing(); }));
    // Gives a late second write time to arrive before the count is checked.
    ASSERT_TRUE(settle());
    EXPECT_EQ(shown, 1);  // the fresh copy alone
    EXPECT_EQ(shown_name(), "Ada fresh");
    EXPECT_EQ(state()->history_rows()->rowCount(), 2);
    EXPECT_EQ(state()->stale_error(), UiErrorCode::None);
}

TEST_F(PlayerFeatureTest, NothingCachedAndTheSourceDownEndsInTheErrorPanel) {
    build();
    routes->set(ADA, {"Ada", {}});
    // Comes after set(), because a set() makes the account answer normally again, as the retry
    // below relies on.
    routes->fail(ADA, 404);
    log::Capture capture;
    open(ADA);
    ASSERT_TRUE(pump_until([&] { return state()->view_state() == LoadState::Failed; }));
    EXPECT_EQ(state()->error_kind(), UiErrorCode::NotFound);
    bool logged = false;
    for (const auto& event : capture.events()) logged |= event.message == "load failed";
    EXPECT_TRUE(logged);

    // Retry opens afresh.
    routes->set(ADA, {"Ada", {}});
    Q_EMIT state()->retry_player();
    // Unlike a refresh, which keeps the view, a retry goes back to Loading at once.
    EXPECT_EQ(state()->view_state(), LoadState::Loading);
    ASSERT_TRUE(loaded_with("Ada"));
}

TEST_F(PlayerFeatureTest, ACatalogueThatCannotBeHadShowsItsCodeWithoutASnapshotRequest) {
    build_features();  // no catalogue cached, and the server has none: 404
    app::features::wiring::connect(*features, globals());
    run(app::bridge::refresh_catalog(bridge));
    // The player's own routes answer well, so the NotFound below can only stem from the catalogue.
    routes->set(ADA, {"Ada", {}});
    open(ADA);
    ASSERT_TRUE(pump_until([&] { return state()->view_state() == LoadState::Failed; }));
    EXPECT_EQ(state()->error_kind(), UiErrorCode::NotFound);
    // Shows that the load stops at the catalogue, before it asks for the player's matches.
    EXPECT_EQ(requests_to("/v1/players/42/match-history"), 0u);
}

TEST_F(PlayerFeatureTest, OnlyTheLatestOpenIsEverShown) {
    build();
    routes->set(1, {"Slow A", {WireMatch{}}, "slow a"});
    routes->set(2, {"Quick B", {WireMatch{}}});
    std::vector<std::string> accounts_shown;
    QObject::connect(state(), &app::PlayerState::current_profile_changed,
                     [&] { accounts_shown.push_back(shown_account()); });

    open(1);
    // Player 1's request must have reached the server before player 2 is opened. Otherwise the
    // test might only cover a load that never got under way.
    ASSERT_TRUE(pump_until([&] { return requests_to("/v1/players/1/match-history") == 1; }));
    open(2);
    ASSERT_TRUE(loaded_with("Quick B"));
    server.release("slow a");
    ASSERT_TRUE(settle());  // past A's answer
    EXPECT_EQ(shown_name(), "Quick B");
    // Checks each header written, not just the last, since a brief appearance of player 1 would be
    // gone by the end.
    for (const std::string& account : accounts_shown) EXPECT_NE(account, "1");
    EXPECT_EQ(features->player->account(), 2u);
}

TEST_F(PlayerFeatureTest, HistoryFilters) {
    build();
    // All six matches share one start time, so time plays no part in which rows a filter keeps.
    // Match 3 alone has match_mode 1 and match 4 alone game_mode 4, so queue filters 2 and 3 leave
    // one row each.
    const std::int64_t now = platform::unix_now();
    routes->set(ADA, {"Ada",
                      {
                          WireMatch{.match_id = 1, .hero_id = 7, .start_time = now, .won = true},
                          WireMatch{.match_id = 2, .hero_id = 8, .start_time = now, .won = false},
                          WireMatch{.match_id = 3, .hero_id = 7, .start_time = now, .match_mode = 1, .won = false},
                          WireMatch{.match_id = 4, .hero_id = 9, .start_time = now, .game_mode = 4, .won = true},
                          WireMatch{.match_id = 5, .hero_id = 8, .start_time = now, .match_mode = 2, .won = true},
                          WireMatch{.match_id = 6, .hero_id = 99, .start_time = now, .won = false},
                      }});
    QAbstractItemModelTester* tester = nullptr;
    // A tester watches only the model it was built with, so each write of the rows gets a new one.
    // In Fatal mode a model that breaks the Qt model rules aborts the test run. Deleting the
    // initial null pointer does nothing.
    QObject::connect(state(), &app::PlayerState::history_rows_changed, [&] {
        delete tester;
        tester = new QAbstractItemModelTester(state()->history_rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    });
    // Before any result, a filter change writes nothing.
    state()->set_history_result_filter(1);
    Q_EMIT state()->history_filters_changed();
    EXPECT_EQ(state()->history_total_count_text(), "");
    open(ADA);  // resets the filters
    ASSERT_TRUE(loaded_with("Ada"));
    EXPECT_EQ(state()->history_result_filter(), 0);

    // Result 0 keeps all, 1 the wins and 2 the losses; the hero text matches any part of the name.
    // The filters add up: for {2, 1, ""} the losses are 2, 3 and 6, and the ranked queue drops 3,
    // which leaves 2 and 6.
    const struct {
        int result;
        int queue;
        const char* hero;
        std::vector<std::string> ids;
    } cases[] = {
        {0, 0, "", {"1", "2", "3", "4", "5", "6"}},
        {1, 0, "", {"1", "4", "5"}},
        {2, 0, "", {"2", "3", "6"}},
        {2, 1, "", {"2", "6"}},      // lost ranked
        {0, 2, "", {"3"}},           // standard
        {0, 3, "", {"4"}},           // street brawl
        {0, 7, "", {"1", "2", "3", "4", "5", "6"}},  // out of range: every queue
        {0, 0, "AZ", {"1", "3"}},    // "Haze", any case
        {0, 0, "wr", {"2", "5"}},
        {0, 0, "?", {}},             // the unknown hero has no name to match
        {1, 1, "haze", {"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.result << "/" << c.queue << "/" << c.hero);
        state()->set_history_result_filter(c.result);
        state()->set_history_queue_filter(c.queue);
        state()->set_history_hero_filter(QString::fromUtf8(c.hero));
        // The signal carries no values; the handler reads the filters off the state, so all three
        // are set before the one emit.
        Q_EMIT state()->history_filters_changed();
        ASSERT_TRUE(settle());
        const QAbstractItemModel* rows = state()->history_rows();
        std::vector<std::string> ids;
        for (int i = 0; i < rows->rowCount(); ++i) ids.push_back(model_value(rows, i, "match_id_text").toString().toStdString());
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(state()->history_shown_count(), static_cast<int>(c.ids.size()));
        EXPECT_EQ(state()->history_shown_count_text().toStdString(), std::to_string(c.ids.size()));
        // The total counts the matches before filtering and stays 6 even when no row is shown.
        EXPECT_EQ(state()->history_total_count_text(), "6");
    }

    // A refresh keeps the filters on screen and applies them to the new rows.
    Q_EMIT state()->refresh_player();
    ASSERT_TRUE(pump_until([&] { return !state()->refreshing(); }));
    // The last case is still set: wins, ranked, "haze". Of the six matches only match 1 passes.
    EXPECT_EQ(state()->history_shown_count(), 1);
    delete tester;
}

TEST_F(PlayerFeatureTest, OnlyTheLastFilterChangesRowsLandOnScreen) {
    build();
    const std::int64_t now = platform::unix_now();
    routes->set(ADA, {"Ada",
                      {
                          WireMatch{.match_id = 1, .hero_id = 7, .start_time = now, .won = true},
                          WireMatch{.match_id = 2, .hero_id = 8, .start_time = now, .won = false},
                          WireMatch{.match_id = 3, .hero_id = 9, .start_time = now, .won = true},
                      }});
    open(ADA);
    ASSERT_TRUE(loaded_with("Ada"));
    ASSERT_TRUE(settle());

    std::vector<int> written;  // the shown count of every write of the rows
    QObject::connect(state(), &app::PlayerState::history_rows_changed,
                     [&] { written.push_back(state()->history_rows()->rowCount()); });
    // Wins, then losses, then every result again, before any pick has come back.
    for (const int result : {1, 2, 0, 2}) {
        state()->set_history_result_filter(result);
        Q_EMIT state()->history_filters_changed();
    }
    ASSERT_TRUE(settle());
    // One write with one row: only match 2 is a loss. A write for the wins would have added a 2,
    // and one for every result a 3.
    EXPECT_EQ(written, std::vector<int>{1});
    EXPECT_EQ(state()->history_shown_count(), 1);
    EXPECT_EQ(model_value(state()->history_rows(), 0, "match_id_text").toString(), "2");

    // A refresh asked while a change is under way ends with its own rows
    // under the filter on screen.
    routes->set(ADA, {"Ada",
                      {
                          WireMatch{.match_id = 1, .hero_id = 7, .start_time = now, .won = true},
                          WireMatch{.match_id = 2, .hero_id = 8, .start_time = now, .won = false},
                          WireMatch{.match_id = 3, .hero_id = 9, .start_time = now, .won = true},
                          WireMatch{.match_id = 4, .hero_id = 9, .start_time = now, .won = true},
                      }});
    written.clear();
    // The filter change and the refresh are sent back to back, without running the event loop
    // between them, so the refresh finds the change unfinished.
    state()->set_history_result_filter(1);
    Q_EMIT state()->history_filters_changed();
    Q_EMIT state()->refresh_player();
    ASSERT_TRUE(settle());
    ASSERT_FALSE(written.empty());
    // The wins among the new four matches are 1, 3 and 4. Rows picked from the old three would end
    // at 2. An extra write on the way is allowed; only the last one counts.
    EXPECT_EQ(written.back(), 3);
    EXPECT_EQ(state()->history_shown_count(), 3);
    EXPECT_EQ(state()->history_total_count_text(), "4");
}

TEST_F(PlayerFeatureTest, ThePerHeroTableSortsByTheColumnClicked) {
    build();
    routes->set(ADA, {"Ada",
                      {WireMatch{.match_id = 1, .hero_id = 8}, WireMatch{.match_id = 2, .hero_id = 8},
                       WireMatch{.match_id = 3, .hero_id = 7}, WireMatch{.match_id = 4, .hero_id = 9}}});
    // Sorting before any player is stored and used once one arrives.
    Q_EMIT state()->sort_hero_stats(1);
    open(ADA);
    ASSERT_TRUE(loaded_with("Ada"));
    const auto names = [&] {
        std::vector<std::string> shown;
        const QAbstractItemModel* rows = state()->hero_stats_rows();
        for (int i = 0; i < rows->rowCount(); ++i) shown.push_back(model_value(rows, i, "name").toString().toStdString());
        return shown;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Haze", "Lash", "Wraith"}));  // matches ascending: 1, 1, 2
    EXPECT_FALSE(state()->hero_stats_descending());

    // The clicks build on one another, so their order matters: a click on the current column flips
    // the direction, one on another column takes that column's starting direction. Haze (hero 7)
    // and Lash (hero 9) have one match each, and Haze stays ahead in both directions, so the tie
    // is not reversed with the rest.
    const struct {
        int column;
        std::vector<std::string> names;
        bool descending;
    } clicks[] = {
        {0, {"Haze", "Lash", "Wraith"}, false},  // names start A to Z
        {0, {"Wraith", "Lash", "Haze"}, true},
        {1, {"Wraith", "Haze", "Lash"}, true},   // numbers start largest first; ties by hero id
        {1, {"Haze", "Lash", "Wraith"}, false},
    };
    for (const auto& click : clicks) {
        Q_EMIT state()->sort_hero_stats(click.column);
        // Read without waiting, as the sort is done within the emit.
        EXPECT_EQ(names(), click.names) << click.column;
        EXPECT_EQ(state()->hero_stats_sort_column(), click.column);
        EXPECT_EQ(state()->hero_stats_descending(), click.descending);
    }
}

TEST_F(PlayerFeatureTest, OpenPlayerTakesOnlyAnAccountNumber) {
    build();
    routes->set(ADA, {"Ada", {}});
    // 4294967296 is 2^32, one more than an unsigned 32-bit account can hold. A lone sign, a minus,
    // a letter among the digits and a leading space are refused as well, while a plus before
    // digits is accepted below.
    for (const char* refused : {"", "+", "-42", "4a2", "4294967296", " 42"}) {
        Q_EMIT state()->open_player(QString::fromUtf8(refused));
        EXPECT_FALSE(features->player->account()) << refused;
    }
    Q_EMIT state()->open_player("+42");
    EXPECT_EQ(features->player->account(), ADA);
    ASSERT_TRUE(loaded_with("Ada"));
}

TEST_F(PlayerFeatureTest, TheOwnAccountIsOpenedAtStartAndMarked) {
    config::Settings settings;
    settings.account_id = ADA;
    build(settings);
    routes->set(ADA, {"Me", {}});
    // Gives the start a favourite it could open instead, so that the check at the end means
    // something.
    ASSERT_TRUE(run(storage::favorites::add(*storage, 7, 1)));
    app::features::start(*features, globals());
    // The own account is set within start() itself, whereas a favourite has to be read from
    // storage first and is opened later.
    EXPECT_EQ(features->player->account(), ADA);
    ASSERT_TRUE(loaded_with("Me"));
    EXPECT_TRUE(state()->current_profile().is_me);
    EXPECT_TRUE(globals().navigation()->my_profile_set());
    ASSERT_TRUE(settle());
    EXPECT_EQ(features->player->account(), ADA);  // no favourite replaced it
}

TEST_F(PlayerFeatureTest, WithoutAnOwnAccountTheEarliestFavouriteIsOpened) {
    // The first two cases add the expected account last, so the choice cannot come from the order
    // of insertion: 9 wins by its earlier time, 50 against 100, and 7 wins the tie at 50 by its
    // smaller number.
    const struct {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::int64_t>> favourites;
        std::optional<std::uint32_t> opened;
    } cases[] = {
        {"earliest added", {{7, 100}, {9, 50}}, 9},
        {"same time, smaller account", {{9, 50}, {7, 50}}, 7},
        {"no favourite", {}, std::nullopt},
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On the first pass neither favourite exists, so removing an absent one must also report
        // success.
        ASSERT_TRUE(run(storage::favorites::remove(*storage, 7)));
        ASSERT_TRUE(run(storage::favorites::remove(*storage, 9)));
        // Forgets the player opened by the previous case. A profile already open is kept over a
        // favourite, so the next start would otherwise open nothing.
        features->player->state.account.reset();
        for (const auto& [account, added_at] : c.favourites) {
            ASSERT_TRUE(run(storage::favorites::add(*storage, account, added_at)));
            routes->set(account, {"Friend", {}});
        }
        app::features::start(*features, globals());
        if (c.opened) {
            ASSERT_TRUE(pump_until([&] { return features->player->account().has_value(); }));
            EXPECT_EQ(features->player->account(), c.opened);
            ASSERT_TRUE(loaded_with("Friend"));
        } else {
            // That nothing was opened can only be told once the pending work has had time to
            // finish.
            ASSERT_TRUE(settle());
            EXPECT_FALSE(features->player->account());
        }
    }
}

TEST_F(PlayerFeatureTest, AProfileOpenedBeforeTheFavouritesArriveIsKept) {
    build();
    ASSERT_TRUE(run(storage::favorites::add(*storage, 7, 1)));
    routes->set(7, {"Friend", {}});
    routes->set(ADA, {"Ada", {}});
    // The friends refresh at start loads the favourite's snapshot too, so what
    // shows that it was never opened is the header, not the requests.
    std::vector<std::string> shown;
    // Connected before the start, so that even a short showing of the favourite's header would be
    // recorded.
    QObject::connect(state(), &app::PlayerState::current_profile_changed, [&] { shown.push_back(shown_name()); });
    app::features::start(*features, globals());
    open(ADA);  // before the event loop ran the favourite's continuation
    ASSERT_TRUE(loaded_with("Ada"));
    ASSERT_TRUE(settle());
    // The settle above let the favourite's continuation run; it must leave the account chosen in
    // the meantime alone.
    EXPECT_EQ(features->player->account(), ADA);
    EXPECT_EQ(std::ranges::count(shown, "Friend"), 0);
    EXPECT_EQ(shown_name(), "Ada");
}

}  // namespace
}  // namespace zendrift::testing_support
