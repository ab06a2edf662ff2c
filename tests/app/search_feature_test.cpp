// The profile page's search field over loopback HTTP: quick typing sends one
// name search, identifiers open without a request, Enter opens the list's
// first player, and failures show only when the search was submitted.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bridge/shared_catalog.hpp"
#include "app/features/search.hpp"
#include "app/features/wiring.hpp"
#include "app/support/player_routes.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

namespace UiErrorCode = app::UiErrorCode;

// Raises the player state's edit and submit signals as the search field would, then reads the
// outcome from the result list, the error, the hint and the requests the loopback server recorded.
// Time moves by a test clock, so a typed search goes out once a test has passed the typing pause,
// while a submitted one needs no pause. Answers arrive asynchronously: tests pump until a state
// shows, and settle before claiming that something did not happen.
constexpr std::string_view SEARCH_PATH = "/v1/players/steam-search";

class SearchFeatureTest : public AppTest {
protected:
    // The order matters: the catalog must be in storage before refresh_catalog runs, and the
    // features must exist before they are connected to the globals. A fatal failure here makes
    // GoogleTest skip the test body.
    void SetUp() override {
        AppTest::SetUp();
        routes = std::make_unique<PlayerRoutes>(server);
        build_features();
        const std::string payload = domain::write_json(test_catalog(server));
        ASSERT_TRUE(run(storage::cache::put(*storage, "catalog/french", payload, platform::unix_now())));
        run(app::bridge::refresh_catalog(bridge));
        app::features::wiring::connect(*features, globals());
        routes->set(42, {"Ada", {}});
        routes->set(30, {"Haze Main", {}});
    }

    void answer_names(ScriptedResponse response) { server.route(std::string(SEARCH_PATH), std::move(response)); }

    // Keeps the order in which the server recorded the requests and skips other paths, so requests
    // made by opening a player do not disturb the counts.
    std::vector<std::string> search_queries() {
        std::vector<std::string> queries;
        for (const RecordedRequest& request : server.requests()) {
            if (request.path() == SEARCH_PATH) queries.emplace_back(request.query());
        }
        return queries;
    }

    // The length is passed along because a string_view need not end in a null character.
    void type(std::string_view text) { Q_EMIT state()->search_edited(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))); }
    void enter(std::string_view text) { Q_EMIT state()->search_submitted(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))); }

    app::PlayerState* state() { return globals().player_state(); }
    int listed() { return state()->search_results()->rowCount(); }

    std::unique_ptr<PlayerRoutes> routes;
};

// The second player has no avatar and a lower-case name, so the two rows differ in has_avatar.
const std::string TWO_PLAYERS = R"([
    {"account_id": 30, "personaname": "Haze Main", "avatarfull": "AVATAR"},
    {"account_id": 4, "personaname": "haze"}])";

// The avatar's address depends on the running server, so it is filled in here. The search for the
// placeholder is case-sensitive and so passes over the "avatarfull" key; without a placeholder,
// replace would throw.
std::string two_players(const LoopbackHttpServer& server) {
    std::string body = TWO_PLAYERS;
    body.replace(body.find("AVATAR"), 6, server.url("/avatars/30.png"));
    return body;
}

TEST_F(SearchFeatureTest, QuickTypingSendsOneSearchForTheLastText) {
    answer_names(ScriptedResponse::json(two_players(server)));
    for (const char* text : {"a", "ab", "abc", "abcd"}) {
        type(text);
        ASSERT_TRUE(resting()) << text;
        clock->advance(std::chrono::milliseconds(40));
    }
    // The loop already advanced 40 ms after the last edit, so this brings the total to
    // typing_pause - 40 + 39, one millisecond short of the pause. The single millisecond below
    // completes it.
    clock->advance(app::features::search::typing_pause - std::chrono::milliseconds(41));
    EXPECT_EQ(clock->sleepers(), 1u);  // still within the pause
    EXPECT_TRUE(search_queries().empty());
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(pump_until([&] { return listed() == 2; }));
    ASSERT_TRUE(settle());
    // Comparing the whole list proves both that "a", "ab" and "abc" were never sent and that the
    // request asks for at most 8 players.
    EXPECT_EQ(search_queries(), (std::vector<std::string>{"search_query=abcd&limit=8"}));

    const QAbstractItemModel* rows = state()->search_results();
    EXPECT_EQ(model_value(rows, 0, "account_text").toString(), "30");
    EXPECT_EQ(model_value(rows, 0, "name").toString(), "Haze Main");
    EXPECT_EQ(model_value(rows, 0, "initial").toString(), "H");
    EXPECT_TRUE(model_value(rows, 0, "has_avatar").toBool());
    EXPECT_FALSE(model_value(rows, 0, "avatar").toString().isEmpty());
    EXPECT_FALSE(model_value(rows, 1, "has_avatar").toBool());
    EXPECT_FALSE(state()->search_no_match());

    // Each edit clears the list at once.
    type("abcde");
    EXPECT_EQ(listed(), 0);
    ASSERT_TRUE(pass_next_pause());
}

TEST_F(SearchFeatureTest, IdentifiersOpenOnEnterWithoutARequest) {
    // Four spellings of account 42: a 64-bit Steam identifier is 76561197960265728 plus the
    // account number, here 76561197960265770.
    const char* inputs[] = {"42", "76561197960265770", "https://steamcommunity.com/profiles/76561197960265770",
                            "[U:1:42]"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        // Without the reset, the 42 opened by the previous input would satisfy the check for this
        // one.
        features->player->state.account.reset();
        type(input);  // typing an identifier starts nothing
        ASSERT_TRUE(settle());
        EXPECT_EQ(clock->sleepers(), 0u);
        EXPECT_FALSE(features->player->account());
        enter(input);
        // Classified on the spot: opened before any task could run.
        EXPECT_EQ(features->player->account(), 42u);
    }
    // Opening a player may send requests of its own, so only the name search and Steam's user
    // interface are ruled out.
    for (const RecordedRequest& request : server.requests()) {
        EXPECT_NE(request.path(), SEARCH_PATH);
        EXPECT_FALSE(request.path().starts_with("/ISteamUser"));
    }
}

TEST_F(SearchFeatureTest, EnterWithAListOpensItsFirstPlayer) {
    answer_names(ScriptedResponse::json(two_players(server)));
    type("haze");
    ASSERT_TRUE(pass_next_pause());
    ASSERT_TRUE(pump_until([&] { return listed() == 2; }));
    // The text differs from the one searched on purpose: were it used, a second search would be
    // recorded and account 30 would not open.
    enter("something else entirely");
    EXPECT_EQ(features->player->account(), 30u);
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(search_queries().size(), 1u);
}

TEST_F(SearchFeatureTest, ANameMatchingNobodyShowsTheHintUntilTheNextEdit) {
    answer_names(ScriptedResponse::json("[]"));
    // Submitted without an edit before it, so no typing pause has to pass.
    enter("nobody here");
    ASSERT_TRUE(pump_until([&] { return state()->search_no_match(); }));
    EXPECT_EQ(listed(), 0);
    type("nobody her");
    EXPECT_FALSE(state()->search_no_match());
    ASSERT_TRUE(pass_next_pause());
}

TEST_F(SearchFeatureTest, FailuresShowOnlyWhenSubmitted) {
    answer_names(ScriptedResponse::status_only(500));
    log::Capture capture;
    // Each comparison adds 1 or 0, so this counts the matching events captured so far.
    const auto failures_logged = [&] {
        int count = 0;
        for (const auto& event : capture.events()) count += event.message == "search failed";
        return count;
    };

    type("abcd");
    ASSERT_TRUE(pass_next_pause());
    ASSERT_TRUE(pump_until([&] { return search_queries().size() == 1; }));
    // The request being recorded does not mean its answer was handled; settling first keeps the
    // checks below from passing too early.
    ASSERT_TRUE(settle());
    EXPECT_EQ(state()->search_error(), UiErrorCode::None);
    EXPECT_EQ(failures_logged(), 0);

    // The same text and the same 500 answer as above; only the submission makes the failure
    // visible and logged.
    enter("abcd");
    ASSERT_TRUE(pump_until([&] { return state()->search_error() != UiErrorCode::None; }));
    EXPECT_EQ(state()->search_error(), UiErrorCode::ServiceUnavailable);
    EXPECT_EQ(failures_logged(), 1);

    // Invalid inputs report their kind; an empty one shows no error.
    const struct {
        // The second input has 20 digits and exceeds the largest 64-bit value,
        // 18446744073709551615, so it cannot be an identifier.
        const char* text;
        UiErrorCode::Value code;
    } invalid[] = {
        {"ab", UiErrorCode::SearchTooShort},
        {"99999999999999999999", UiErrorCode::InvalidSteamIdentifier},
        {"https://steamcommunity.com/market/", UiErrorCode::LinkNotRecognised},
        {"steamcommunity.com/id/gabe", UiErrorCode::SteamKeyRequired},  // no key stored
    };
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.text);
        // The edit clears the error of the previous case, so the wait below can only end on the
        // one this input causes.
        type(c.text);
        EXPECT_EQ(state()->search_error(), UiErrorCode::None);
        enter(c.text);
        ASSERT_TRUE(pump_until([&] { return state()->search_error() == c.code; }));
    }
    type("");
    enter("");
    ASSERT_TRUE(settle());
    EXPECT_EQ(state()->search_error(), UiErrorCode::None);
}

TEST_F(SearchFeatureTest, AnAnswerToAnEarlierEditIsDropped) {
    server.route(std::string(SEARCH_PATH), [this](const RecordedRequest& request) {
        // Matching on the first word avoids depending on how the space is encoded in the query.
        if (request.query().starts_with("search_query=slow")) {
            return ScriptedResponse::json(two_players(server)).held("slow");
        }
        return ScriptedResponse::json("[]");
    });
    enter("slow name");
    // The slow request must have reached the server before the next edit, or there would be no
    // late answer to drop.
    ASSERT_TRUE(pump_until([&] { return search_queries().size() == 1; }));
    type("quick name");
    ASSERT_TRUE(pass_next_pause());
    ASSERT_TRUE(pump_until([&] { return state()->search_no_match(); }));
    // The held answer lists two players. Had it been accepted, the list would hold 2 rows and the
    // hint would be gone.
    server.release("slow");
    ASSERT_TRUE(settle());
    EXPECT_EQ(listed(), 0);
    EXPECT_TRUE(state()->search_no_match());
}

}  // namespace
}  // namespace zendrift::testing_support
