// The match detail as the history page drives it: opened, shown from the
// cache or the statistics API over loopback, failed, superseded, left and
// retried, with what `MatchDetailState` holds at each step.

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/features/matches.hpp"
#include "app/features/wiring.hpp"
#include "app/globals/picture_provider.hpp"
#include "app/support/app_fixture.hpp"
#include "infra/support/runtime_support.hpp"
#include "app/support/model_values.hpp"
#include "core/services/catalog_service.hpp"
#include "domain/cache_json.hpp"
#include "platform/clock.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;
namespace UiErrorCode = app::UiErrorCode;

// The tests compare the shown identifier with literal text such as "31000123", so changing either
// number means changing those strings too.
constexpr std::uint64_t MATCH = 31000123;
constexpr std::uint64_t OTHER_MATCH = 31000999;
// In seconds, because cache ages are subtracted from Unix times: 30 * DAY is 2,592,000.
constexpr std::int64_t DAY = 86'400;

// Binary mode keeps the PNG bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than a failure here.
std::string read_image(const char* name) {
    std::ifstream file(std::string(ZENDRIFT_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Routing and request counting both build the path here, so a count cannot miss requests because
// of a differently spelled path.
std::string metadata_path(std::uint64_t match) { return fmt::format("/v1/matches/{}/metadata", match); }

// Hidden King: 11 and 12 with equal souls, 12 on a hero the catalogue lacks,
// both owning item 2. Archmother, the winner: 14 (item 3 has no icon) and 15
// with more souls.
std::string metadata(std::uint64_t match, std::int64_t start) {
    // The doubled braces are fmt escapes for literal JSON braces; only the two single pairs take
    // the match and its start. Account 15 deliberately has no kills, deaths, assists or items, so
    // the row for absent fields is covered too.
    return fmt::format(R"({{"match_info": {{
        "match_id": {}, "start_time": {}, "duration_s": 1985, "winning_team": 1, "game_mode": 1, "match_mode": 1,
        "players": [
          {{"account_id": 11, "team": 0, "hero_id": 7, "kills": 5, "deaths": 3, "assists": 9, "net_worth": 30000,
            "level": 28, "items": [{{"item_id": 1}}, {{"item_id": 2, "sold_time_s": 0}}]}},
          {{"account_id": 14, "team": 1, "hero_id": 8, "kills": 2, "net_worth": 25000, "level": 20,
            "items": [{{"item_id": 3}}, {{"item_id": 4}}]}},
          {{"account_id": 12, "team": 0, "hero_id": 99, "kills": 1, "net_worth": 30000, "level": 22,
            "items": [{{"item_id": 2}}]}},
          {{"account_id": 15, "team": 1, "hero_id": 7, "net_worth": 26000, "level": 21}}
        ]}}}})",
                       match, start);
}

// Runs the match feature against a scripted loopback server, with real cache storage and a
// catalogue published by hand. Tests act through open() or the state's signals, let the event loop
// run, then read the state's models back.
class MatchDetailTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The features must exist before they are wired, since connect() is given the dereferenced
        // pointer.
        build_features();
        app::features::wiring::connect(*features, globals());
        publish_catalog();
        const std::string png = read_image("grey16_200x120.png");
        for (const char* icon : {"/icons/hero7.png", "/icons/item1.png", "/icons/item2.png", "/icons/item4.png"}) {
            server.route(icon, ScriptedResponse::text(png));
        }
        // Hero 8 is in the catalogue with an address, but its picture cannot be fetched. This
        // differs from item 3, which has no address at all.
        server.route("/icons/hero8.png", ScriptedResponse::status_only(404));
        // Account 15 is left out of the answer, so its row has to appear with an empty name.
        server.route("/v1/players/steam", ScriptedResponse::json(R"([
            {"account_id": 11, "personaname": "Eleven"}, {"account_id": 12, "personaname": "Twelve"},
            {"account_id": 14, "personaname": "Fourteen"}])"));
    }

    void publish_catalog() {
        domain::CatalogData catalog;
        // Hero 99, which account 12 plays in the served match, is missing here on purpose.
        catalog.heroes = {{7, "Haze", server.url("/icons/hero7.png")}, {8, "Seven", server.url("/icons/hero8.png")}};
        for (std::uint32_t id : {1u, 2u, 3u, 4u}) {
            domain::Item item;
            item.id = id;
            item.name = fmt::format("Item {}", id);
            // Item 3 stays without an address; the row of its owner, account 14, is expected to
            // show one item instead of two.
            if (id != 3) item.icon_url = server.url(fmt::format("/icons/item{}.png", id));
            catalog.items.push_back(item);
        }
        bridge->catalog.publish(services::catalog::Ready{std::make_shared<const domain::CatalogData>(catalog)});
    }

    // The answer waits for server.release(hold) when there is one.
    void serve_match(std::uint64_t match, std::string hold = {}) {
        // The start is two hours before the current clock, so the expected relative time does not
        // depend on the day the test runs.
        server.route(metadata_path(match),
                     ScriptedResponse::json(metadata(match, platform::unix_now() - 2 * 3600)).held(std::move(hold)));
    }

    // Stores a detail as if it had been fetched `age` seconds ago. Its single player is account 11
    // under a name of the caller's choice; the statistics server calls the same account "Eleven",
    // so the name on screen tells which source was shown.
    void put_cached(std::uint64_t match, std::int64_t age, std::string name) {
        domain::MatchDetail cached;
        cached.match_id = match;
        cached.players.push_back(domain::MatchPlayer{11, std::move(name), domain::Team::HiddenKing, 7, {}, 10, 1, {}});
        // The key has to be the one the feature looks up, for example "match/31000999". A failed
        // assertion only leaves this helper, and the calling test goes on.
        ASSERT_TRUE(run(storage::cache::put(*storage, fmt::format("match/{}", match), domain::write_json(cached),
                                            platform::unix_now() - age)));
    }

    app::MatchDetailState* state() { return globals().match_detail_state(); }

    // Without an account, no row is expected to be marked as the viewed player.
    void open(std::uint64_t match, std::optional<std::uint32_t> account = std::nullopt) {
        app::features::matches::open(features->match, globals(), match, account);
    }

    // Can be used again after a second open(), because opening puts the state back to Loading
    // before it returns; an earlier Loaded is not mistaken for the new one.
    bool loaded() {
        return pump_until([&] { return state()->match_state() == LoadState::Loaded; });
    }

    // Until the match task ended and everything it posted has run.
    void settle() {
        // An idle slot is not enough on its own: the task may have ended while its posts still
        // wait in the event queue. The base class's settle() then lets those run, so the order of
        // the two waits matters.
        ASSERT_TRUE(pump_until([&] { return features->match->slot.idle(); }));
        ASSERT_TRUE(AppTest::settle());
    }

    // Whether the picture provider ends up answering the address with pixels.
    bool picture_came(const QString& address) {
        app::PictureProvider provider;
        // The provider expects the identifier without the scheme and host, so the prefix is cut
        // off. The caller owns the returned response, hence the unique_ptr.
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(address.mid(QStringLiteral("image://pictures/").size()), {}));
        bool finished = false;
        QObject::connect(response.get(), &QQuickImageResponse::finished, [&finished] { finished = true; });
        EXPECT_TRUE(pump_until([&] { return finished; }));
        // A finished response without a texture factory means there is no picture, as with a 404.
        // The factory belongs to the caller as well.
        const std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
        return texture != nullptr;
    }

    // Counts exact path matches over everything the server has recorded since the test began.
    // Tests that reuse a path must compare with an earlier count.
    std::size_t requests_to(std::string_view path) const {
        std::size_t count = 0;
        for (const RecordedRequest& request : server.requests()) count += request.path() == path ? 1 : 0;
        return count;
    }

    // Proves that a load has really reached the server, so what follows happens in the middle of a
    // request and not before it.
    bool requested(std::string_view path) {
        return pump_until([&] { return requests_to(path) > 0; });
    }

    // Whether the server finished writing an answer to `path`, read or not.
    bool answered(std::string_view path) {
        return pump_until([&] {
            // Each poll takes a fresh copy of the list, so an answer sent between two polls is
            // found by the next one.
            const std::vector<SentAnswer> answers = server.answers();
            return std::ranges::any_of(answers, [&](const SentAnswer& answer) { return answer.path == path; });
        });
    }

    // The name of the first Hidden King player shown, or "" without one.
    std::string first_name() {
        // The teams are empty right after opening and after a failure, so both levels are checked
        // before row 0 is read.
        QAbstractItemModel* teams = state()->teams();
        if (teams->rowCount() == 0) return {};
        QAbstractItemModel* players = nested_model(teams, 0, "players");
        if (players == nullptr || players->rowCount() == 0) return {};
        return model_value(players, 0, "name").toString().toStdString();
    }
};

TEST_F(MatchDetailTest, OpeningShowsTheIdentifierAtOnceThenBothTeamsWithTheirPictures) {
    // Routes the icon again, this time with a hold, so that its request is still open while the
    // rows are checked.
    server.route("/icons/hero8.png", ScriptedResponse::status_only(404).held("hero8"));
    serve_match(MATCH);
    open(MATCH, 11u);
    // These checks run before any events are pumped, so they see only what open() itself wrote.
    EXPECT_EQ(state()->match_id_text(), "31000123");
    EXPECT_EQ(state()->teams()->rowCount(), 0);
    EXPECT_EQ(state()->match_state(), LoadState::Loading);
    EXPECT_TRUE(state()->detail_open());
    ASSERT_TRUE(loaded());

    EXPECT_EQ(state()->queue_kind(), 1);  // Standard
    EXPECT_EQ(state()->duration_text(), "33:05");
    EXPECT_EQ(state()->started_ago(), (app::RelativeTime{2, app::RelativeTimeUnit::Hours}));
    QAbstractItemModel* teams = state()->teams();
    // Checks the model's own consistency from here on, including the reset when the second match
    // is opened, and aborts on the first violation.
    QAbstractItemModelTester teams_tester(teams, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(teams->rowCount(), 2);

    struct TeamCase {
        int team;
        bool won;
        const char* kills;
        const char* souls;
        std::vector<const char*> accounts;
    };
    // Kills and souls are sums over the team: 5 + 1 and 30000 + 30000 for team 0, 2 + 0 and 25000
    // + 26000 for team 1. Players go by souls, highest first, so 15 precedes 14 although the
    // answer lists 14 first; 11 and 12 are equal and keep the answer's order. Thousands are split
    // by a no-break space.
    const TeamCase team_cases[] = {
        {0, false, "6", "60\u00A0000", {"11", "12"}},
        {1, true, "2", "51\u00A0000", {"15", "14"}},
    };
    for (int t = 0; t < 2; ++t) {
        const TeamCase& expected = team_cases[t];
        EXPECT_EQ(model_value(teams, t, "team").toInt(), expected.team);
        EXPECT_EQ(model_value(teams, t, "won").toBool(), expected.won) << t;
        EXPECT_EQ(model_value(teams, t, "kills_text").toString(), expected.kills) << t;
        EXPECT_EQ(model_value(teams, t, "souls_text").toString(), expected.souls) << t;
        QAbstractItemModel* players = nested_model(teams, t, "players");
        ASSERT_NE(players, nullptr);
        QAbstractItemModelTester players_tester(players, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Has to stop the test on a mismatch, because the loop below uses the row number as an
        // index into expected.accounts.
        ASSERT_EQ(players->rowCount(), static_cast<int>(expected.accounts.size()));
        for (int p = 0; p < players->rowCount(); ++p) {
            EXPECT_EQ(model_value(players, p, "account_text").toString(), expected.accounts[p]) << t << "/" << p;
        }
    }

    // One row in full, then what differs in the others.
    QAbstractItemModel* hidden_king = nested_model(teams, 0, "players");
    EXPECT_EQ(model_value(hidden_king, 0, "name").toString(), "Eleven");
    EXPECT_EQ(model_value(hidden_king, 0, "hero_name").toString(), "Haze");
    EXPECT_EQ(model_value(hidden_king, 0, "kda_text").toString(), "5 / 3 / 9");
    EXPECT_EQ(model_value(hidden_king, 0, "souls_text").toString(), "30\u00A0000");
    EXPECT_EQ(model_value(hidden_king, 0, "level_text").toString(), "28");
    EXPECT_TRUE(model_value(hidden_king, 0, "viewed_player").toBool());
    EXPECT_TRUE(model_value(hidden_king, 0, "hero_icon").toString().startsWith("image://pictures/"));
    QAbstractItemModel* items = nested_model(hidden_king, 0, "items");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->rowCount(), 2);
    EXPECT_TRUE(model_value(items, 0, "icon").toString().startsWith("image://pictures/"));
    EXPECT_TRUE(model_value(items, 1, "icon").toString().startsWith("image://pictures/"));

    // Account 12 plays hero 99. A hero the catalogue lacks leaves the name and icon empty, but the
    // row and its item are still shown.
    EXPECT_FALSE(model_value(hidden_king, 1, "viewed_player").toBool());
    EXPECT_EQ(model_value(hidden_king, 1, "hero_name").toString(), "");
    EXPECT_EQ(model_value(hidden_king, 1, "hero_icon").toString(), "");
    EXPECT_EQ(nested_model(hidden_king, 1, "items")->rowCount(), 1);

    QAbstractItemModel* archmother = nested_model(teams, 1, "players");
    // Account 15, which the player lookup did not name.
    EXPECT_EQ(model_value(archmother, 0, "name").toString(), "");
    EXPECT_EQ(model_value(archmother, 1, "hero_name").toString(), "Seven");
    // Its icon is still coming when the rows are drawn; the 404 ends it as no picture.
    const QString seven_icon = model_value(archmother, 1, "hero_icon").toString();
    EXPECT_TRUE(seven_icon.startsWith("image://pictures/"));
    // Until this release the picture request cannot finish, and picture_came() would wait in vain.
    server.release("hero8");
    EXPECT_FALSE(picture_came(seven_icon));
    EXPECT_EQ(nested_model(archmother, 0, "items")->rowCount(), 0);
    EXPECT_EQ(nested_model(archmother, 1, "items")->rowCount(), 1);  // item 3 has no icon

    // The counts are read only once everything has settled, so a late second request for the same
    // icon would still be noticed.
    settle();
    EXPECT_EQ(requests_to("/icons/item2.png"), 1u);  // owned by two players
    EXPECT_EQ(requests_to("/icons/item4.png"), 1u);

    // A second match: its identifier at once, no teams, the last detail's
    // queue and times until its own arrive.
    serve_match(OTHER_MATCH, "other");
    open(OTHER_MATCH);
    EXPECT_EQ(state()->match_id_text(), "31000999");
    EXPECT_EQ(state()->teams()->rowCount(), 0);
    EXPECT_EQ(state()->match_state(), LoadState::Loading);
    EXPECT_EQ(state()->duration_text(), "33:05");
    EXPECT_EQ(state()->queue_kind(), 1);
    server.release("other");
    ASSERT_TRUE(loaded());
    // The same account 11 was the viewed player of the first match; this open() named nobody, so
    // the mark must not carry over.
    EXPECT_FALSE(model_value(nested_model(state()->teams(), 0, "players"), 0, "viewed_player").toBool());
}

TEST_F(MatchDetailTest, ACachedCopyIsShownAndFetchedAgainOnlyFromThirtyDaysOn) {
    // `shows` counts the writes of the teams model after the opening's empty one, and `requests`
    // the metadata requests. At 29 days the copy is shown once and nothing is fetched; at exactly
    // 30 days it is shown and then replaced, which makes two.
    struct Case {
        std::int64_t age;
        std::uint16_t status;  // of the metadata answer
        int shows;
        std::size_t requests;
        std::string shown_name;
    };
    const Case cases[] = {
        {29 * DAY, 200, 1, 0, "Cached"},
        {30 * DAY, 200, 2, 1, "Eleven"},
        // The cached copy stays, without an error.
        {30 * DAY, 503, 1, 1, "Cached"},
    };
    // Each case gets its own match, 1001 to 1003, so neither the cached copy nor the request count
    // of one case reaches the next.
    std::uint64_t match = 1000;
    for (const Case& c : cases) {
        ++match;
        SCOPED_TRACE(fmt::format("age {} s, answer {}", c.age, c.status));
        put_cached(match, c.age, "Cached");
        if (c.status == 200) {
            serve_match(match);
        } else {
            server.route(metadata_path(match), ScriptedResponse::status_only(c.status));
        }
        // Has to be attached before open(), since the subtraction below relies on the opening's
        // write being counted.
        QSignalSpy teams_written(state(), &app::MatchDetailState::teams_changed);
        open(match);
        settle();
        EXPECT_EQ(teams_written.count() - 1, c.shows);  // the first write is the opening's empty model
        EXPECT_EQ(requests_to(metadata_path(match)), c.requests);
        EXPECT_EQ(state()->match_state(), LoadState::Loaded);
        EXPECT_EQ(state()->match_error(), UiErrorCode::None);
        EXPECT_EQ(first_name(), c.shown_name);
    }
}

TEST_F(MatchDetailTest, WithNothingToShowTheFailureCodeIsShown) {
    // `arrange` runs inside the loop, not when the table is built, so the second case breaks the
    // catalogue only after the first has used it.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        UiErrorCode::Value code;
        std::size_t metadata_requests;
    };
    const Case cases[] = {
        {"unknown match", [&] { server.route(metadata_path(MATCH), ScriptedResponse::status_only(404)); },
         UiErrorCode::NotFound, 1},
        {"no catalogue",
         [&] {
             // The failed cell is loaded again first, and fails again.
             bridge->catalog.publish(services::catalog::Failed{view::UiErrorCode::NoConnection});
             // The published failure says NoConnection while the reload gets a 500. Expecting
             // ServiceUnavailable therefore shows that the code comes from the new attempt, not
             // from the old failure.
             server.route_prefix("/v1/assets/", [](const RecordedRequest&) {
                 return ScriptedResponse::status_only(500);
             });
             // The match itself could be served, so zero metadata requests means the load gave up
             // at the catalogue.
             serve_match(MATCH);
         },
         UiErrorCode::ServiceUnavailable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Both cases use the same match: the second starts with one request already recorded, and
        // only the difference counts.
        const std::size_t before = requests_to(metadata_path(MATCH));
        open(MATCH);
        ASSERT_TRUE(pump_until([&] { return state()->match_state() == LoadState::Failed; }));
        EXPECT_EQ(state()->match_error(), c.code);
        EXPECT_EQ(state()->teams()->rowCount(), 0);
        EXPECT_TRUE(state()->detail_open());
        settle();
        EXPECT_EQ(requests_to(metadata_path(MATCH)) - before, c.metadata_requests);
    }
}

TEST_F(MatchDetailTest, OpeningASecondMatchBeforeTheFirstArrivedDropsTheFirst) {
    serve_match(MATCH, "first");
    // A copy one day old is shown without a request, so the second match can load while the first
    // is still held.
    put_cached(OTHER_MATCH, DAY, "Second");
    open(MATCH);
    // Without this wait the second open() could come before the first load had sent anything, and
    // there would be no late answer to drop.
    ASSERT_TRUE(requested(metadata_path(MATCH)));
    open(OTHER_MATCH);
    ASSERT_TRUE(loaded());
    // Attached after the second match is on screen, so any further write could only be an unwanted
    // one.
    QSignalSpy teams_written(state(), &app::MatchDetailState::teams_changed);
    // The first match's answer went out; nothing of it reaches the screen.
    server.release("first");
    // Waiting for the answer to leave the server comes first; otherwise settling could end before
    // there was anything to drop.
    ASSERT_TRUE(answered(metadata_path(MATCH)));
    // A fatal assertion inside settle() only returns from settle(). The macro makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(teams_written.count(), 0);
    EXPECT_EQ(state()->match_id_text(), "31000999");
    EXPECT_EQ(first_name(), "Second");
}

TEST_F(MatchDetailTest, BackToTheHistoryDropsWhatTheLoadStillSends) {
    // A load still waiting for its answer, and one whose results were
    // already queued for the interface when the user went back.
    struct Case {
        const char* what;
        bool queued_before_back;
    };
    // The order matters: the queued case leaves a day-old copy in the cache, and a waiting case
    // after it would be answered from there without any request.
    const Case cases[] = {{"waiting", false}, {"queued", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.queued_before_back) {
            put_cached(MATCH, DAY, "Cached");
        } else {
            serve_match(MATCH, "waiting");
        }
        open(MATCH);
        if (!c.queued_before_back) {
            ASSERT_TRUE(requested(metadata_path(MATCH)));
        }
        if (c.queued_before_back) {
            // The task ends without the event loop running: its posts wait in the queue.
            ASSERT_TRUE(eventually([&] { return features->match->slot.idle(); }));
        }
        // In the queued case no events have been pumped since open(), so the finished load's
        // results are still undelivered when the signal goes out.
        Q_EMIT state()->back_to_history();
        EXPECT_FALSE(state()->detail_open());
        if (!c.queued_before_back) {
            server.release("waiting");
            ASSERT_TRUE(answered(metadata_path(MATCH)));
        }
        ASSERT_TRUE(AppTest::settle());
        // Loading is what open() wrote. Had a dropped result got through, this would be Loaded and
        // the teams would have rows.
        EXPECT_EQ(state()->match_state(), LoadState::Loading);
        EXPECT_EQ(state()->teams()->rowCount(), 0);
        EXPECT_FALSE(state()->detail_open());
        EXPECT_EQ(state()->match_id_text(), "31000123");  // the detail keeps its content
    }
}

TEST_F(MatchDetailTest, RetryOpensTheSameMatchForTheSamePlayerAgain) {
    // Nothing is cached for this match, so the 503 has no copy to fall back on and the load ends
    // as Failed.
    server.route(metadata_path(MATCH), ScriptedResponse::status_only(503));
    open(MATCH, 12u);
    ASSERT_TRUE(pump_until([&] { return state()->match_state() == LoadState::Failed; }));

    serve_match(MATCH);
    // The signal carries neither match nor account; both have to be remembered from the open()
    // above.
    Q_EMIT state()->retry_match();
    EXPECT_EQ(state()->match_state(), LoadState::Loading);
    EXPECT_TRUE(state()->detail_open());
    EXPECT_EQ(state()->match_id_text(), "31000123");
    ASSERT_TRUE(loaded());
    QAbstractItemModel* hidden_king = nested_model(state()->teams(), 0, "players");
    // Rows 0 and 1 are accounts 11 and 12. The mark on row 1 shows that the retry kept the player
    // as well as the match.
    EXPECT_FALSE(model_value(hidden_king, 0, "viewed_player").toBool());
    EXPECT_TRUE(model_value(hidden_king, 1, "viewed_player").toBool());  // account 12
    // One request for the failed attempt and one for the retry.
    EXPECT_EQ(requests_to(metadata_path(MATCH)), 2u);
}

TEST_F(MatchDetailTest, RetryBeforeAnyMatchWasOpenedDoesNothing) {
    // The spy catches a brief change to another state and back, which the final state check alone
    // would miss.
    QSignalSpy states(state(), &app::MatchDetailState::match_state_changed);
    Q_EMIT state()->retry_match();
    ASSERT_TRUE(AppTest::settle());
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(state()->match_state(), LoadState::NothingRequested);
    EXPECT_FALSE(state()->detail_open());
    // Counts requests to any path, so a stray catalogue or icon request would fail the test too.
    EXPECT_EQ(server.request_count(), 0u);
}

}  // namespace
}  // namespace zendrift::testing_support
