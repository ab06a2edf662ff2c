/*
 * Tests the player snapshot, which combines the Steam profile, the rank and the match history of
 * one account into a single cached value. The three answers are fetched separately, and each
 * endpoint has its own rules for which statuses still count as usable. The fixture installs good
 * answers for all three, and a test then replaces the route it cares about or plants a cache row
 * before loading. Results are judged by the values sent, their stale flag, the kind of error and
 * the stored row.
 */
#include "core/services/player_snapshot.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/support/services_fixture.hpp"

namespace zendrift::services::player {
namespace {

using namespace std::chrono_literals;
using domain::Badge;
using domain::Kda;
using domain::MatchKind;
using domain::MatchSummary;
using domain::Outcome;
using domain::PlayerProfile;
using domain::PlayerSnapshot;
using testing_support::Loaded;
using testing_support::ScriptedResponse;

// The account number is also written out in the paths below and in the "player/42" cache key, so
// all of them have to change together.
constexpr std::uint32_t ACCOUNT = 42;
constexpr std::string_view STEAM_PATH = "/v1/players/steam";
constexpr std::string_view RANK_PATH = "/v1/players/42/rank";
constexpr std::string_view HISTORY_PATH = "/v1/players/42/match-history";

// Both matches have result 1, but the player is on team 1 in the first and team 0 in the second,
// so the first is a win and the second a loss. They also share match_mode 4 and differ in
// game_mode, which is what separates the ranked match from the street brawl.
const std::string HISTORY = R"([
    {"match_id": 900, "hero_id": 7, "start_time": 1718000000, "game_mode": 1, "match_mode": 4, "player_team": 1,
     "player_kills": 10, "player_deaths": 2, "player_assists": 15, "net_worth": 45000, "match_duration_s": 2100,
     "match_result": 1},
    {"match_id": 800, "hero_id": 8, "start_time": 1717000000, "game_mode": 4, "match_mode": 4, "player_team": 0,
     "player_kills": 1, "player_deaths": 5, "player_assists": 3, "net_worth": 12000, "match_duration_s": 900,
     "match_result": 1}])";

// The decoded form of the history above, in the same order; an edit to one needs the matching edit
// in the other.
const std::vector<MatchSummary> MATCHES = {
    MatchSummary{900, 7, MatchKind::Ranked, Outcome::Win, Kda{10, 2, 15}, 45000, 2100, 1718000000},
    MatchSummary{800, 8, MatchKind::StreetBrawl, Outcome::Loss, Kda{1, 5, 3}, 12000, 900, 1717000000},
};

class PlayerSnapshotTest : public testing_support::ServicesTest {
protected:
    // The base class is set up first, since the routes are registered on the server it provides.
    void SetUp() override {
        ServicesTest::SetUp();
        route_defaults();
    }

    // Kept apart from SetUp so that a table test can restore the good answers between cases;
    // setting a route again replaces the earlier answer.
    void route_defaults() {
        // Another account first, then two profiles of the account: the first of those counts.
        server.route(std::string(STEAM_PATH), ScriptedResponse::json(R"([
            {"account_id": 7, "personaname": "Someone else", "avatarfull": "https://a.example/7.png"},
            {"account_id": 42, "personaname": "Ada", "avatarfull": "https://a.example/ada.png"},
            {"account_id": 42, "personaname": "Ada later", "avatarfull": null}])"));
        // The number 116 splits into tier 11 and subtier 6, the badge that expected() carries.
        server.route(std::string(RANK_PATH), ScriptedResponse::json(R"({"badge": 116})"));
        server.route(std::string(HISTORY_PATH), ScriptedResponse::json(HISTORY));
    }

    // Collects everything one load sends along with its final result. With force set, a fresh
    // cache row no longer prevents the fetch.
    Loaded<PlayerSnapshot> load(bool force = false) {
        return collect<PlayerSnapshot>([&](runtime::Sender<CachedValue<PlayerSnapshot>> sender) {
            return snapshot(ACCOUNT, force, api(), storage(), std::move(sender));
        });
    }

    static PlayerSnapshot expected() {
        return PlayerSnapshot{PlayerProfile{ACCOUNT, "Ada", "https://a.example/ada.png"}, Badge{11, 6}, MATCHES};
    }
    // Differs from expected() in name, avatar, badge and matches, so a test can tell the cached
    // snapshot from the fetched one.
    static PlayerSnapshot older() { return PlayerSnapshot{PlayerProfile{ACCOUNT, "Old name", {}}, Badge{3, 2}, {}}; }
};

TEST_F(PlayerSnapshotTest, BuildsTheSnapshotFromTheThreeAnswersAndStoresIt) {
    const Loaded<PlayerSnapshot> loaded = load();
    ASSERT_TRUE(loaded.result) << loaded.result.error().display();
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_EQ(loaded.values[0].value, expected());
    EXPECT_FALSE(loaded.values[0].stale);
    EXPECT_EQ(row("player/42")->payload, domain::write_json(expected()));

    // The three requests may arrive in any order, so the targets are sorted before the comparison.
    // The Steam path takes the account as a query parameter, while the other two have it in the
    // path.
    std::vector<std::string> targets;
    for (const auto& request : server.requests()) targets.push_back(request.target);
    std::ranges::sort(targets);
    EXPECT_EQ(targets, (std::vector<std::string>{"/v1/players/42/match-history", "/v1/players/42/rank",
                                                 "/v1/players/steam?account_ids=42"}));
}

// The same status means different things per endpoint: 403 on the rank is a player without a
// badge, while 403 on the history is an error. A 429 on the history is accepted if its body is a
// proper history, and becomes a quota error otherwise.
TEST_F(PlayerSnapshotTest, SpecialAndFailingStatuses) {
    using Kind = ServiceError::Variant;
    struct Case {
        const char* name;
        std::string_view path;
        ScriptedResponse response;
        // Without an error: the snapshot's badge and match count.
        std::optional<std::size_t> error_kind;
        // The defaults describe the undisturbed answers, so a success case names only what its
        // replaced route changes.
        std::optional<Badge> badge = Badge{11, 6};
        std::size_t matches = 2;
        std::optional<std::chrono::seconds> retry_after = std::nullopt;
    };
    // Errors are compared by variant index, which ignores what they carry. The NoDataDirectory
    // inside the unexpected response is only there to construct one.
    const std::size_t not_found = Kind(ServiceError::NotFound{}).index();
    const std::size_t quota = Kind(ServiceError::QuotaExhausted{}).index();
    const std::size_t unexpected = Kind(ServiceError::UnexpectedResponse{InfraError::NoDataDirectory{}}).index();
    // A badge number of 2560 would mean tier 256; it gives a snapshot without a badge, not a
    // failure. A numeric Retry-After of 7 arrives as seven seconds, and the Steam 429 without that
    // header must leave the delay empty.
    const Case cases[] = {
        {"rank 403 is no badge", RANK_PATH, ScriptedResponse::text("forbidden", 403), std::nullopt, std::nullopt},
        {"rank number outside the tiers", RANK_PATH, ScriptedResponse::json(R"({"badge": 2560})"), std::nullopt,
         std::nullopt},
        {"history 429 that still is a history", HISTORY_PATH, ScriptedResponse::json(HISTORY, 429), std::nullopt},
        {"history 429 without a history", HISTORY_PATH,
         ScriptedResponse::json(R"({"error": "slow down"})", 429).with_header("Retry-After", "7"), quota,
         std::nullopt, 0, 7s},
        {"empty history", HISTORY_PATH, ScriptedResponse::json("[]"), std::nullopt, Badge{11, 6}, 0},
        {"rank 404", RANK_PATH, ScriptedResponse::status_only(404), not_found},
        {"history 403 is not special", HISTORY_PATH, ScriptedResponse::status_only(403), unexpected},
        {"rank without a badge number", RANK_PATH, ScriptedResponse::json(R"({"rank": 5})"), unexpected},
        {"history that is no list", HISTORY_PATH, ScriptedResponse::json(R"({"matches": []})"), unexpected},
        {"Steam profiles 500", STEAM_PATH, ScriptedResponse::status_only(500), unexpected},
        {"Steam profiles 429", STEAM_PATH, ScriptedResponse::status_only(429), quota},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Order matters here: the defaults undo the previous case's route, and the cleared cache
        // stops an earlier snapshot from being served, before this case's answer is put in place.
        route_defaults();
        clear_cache();
        server.route(std::string(c.path), ScriptedResponse(c.response));
        const Loaded<PlayerSnapshot> loaded = load();
        if (c.error_kind) {
            ASSERT_FALSE(loaded.result);
            EXPECT_TRUE(loaded.result.error().is<swr::LoadFailure::NothingToShow>());
            EXPECT_EQ(loaded.result.error().error().value().index(), *c.error_kind)
                << loaded.result.error().display();
            // Only the quota error carries a delay, so it is checked for that kind alone.
            if (const auto* quota_error = loaded.result.error().error().get_if<ServiceError::QuotaExhausted>()) {
                EXPECT_EQ(quota_error->retry_after, c.retry_after);
            }
            EXPECT_TRUE(loaded.values.empty());
            // A failed load must not store a partial snapshot, even when the other two answers
            // were good.
            EXPECT_FALSE(row("player/42"));
        } else {
            ASSERT_TRUE(loaded.result) << loaded.result.error().display();
            ASSERT_EQ(loaded.values.size(), 1u);
            EXPECT_EQ(loaded.values[0].value.badge, c.badge);
            EXPECT_EQ(loaded.values[0].value.matches.size(), c.matches);
            EXPECT_EQ(row("player/42")->payload, domain::write_json(loaded.values[0].value));
        }
    }
}

// A profile list without the account is not an error. The account id comes from the request, and
// another player's name is never used in its place.
TEST_F(PlayerSnapshotTest, NoProfileOfTheAccountLeavesNameAndAvatarEmpty) {
    server.route(std::string(STEAM_PATH),
                 ScriptedResponse::json(R"([{"account_id": 7, "personaname": "Someone else", "avatarfull": "x"}])"));
    const Loaded<PlayerSnapshot> loaded = load();
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_EQ(loaded.values[0].value.profile, (PlayerProfile{ACCOUNT, std::nullopt, std::nullopt}));
}

// The row is ten seconds old, so the plain load answers from it without a request. The forced load
// sends the same row marked stale, because a newer one is on its way, and then the fetched
// snapshot; the three requests counted at the end all belong to it.
TEST_F(PlayerSnapshotTest, ForceRefreshesAFreshSnapshotAfterSendingItStale) {
    put_row("player/42", domain::write_json(older()), now() - 10);

    const Loaded<PlayerSnapshot> unforced = load(false);
    ASSERT_TRUE(unforced.result);
    ASSERT_EQ(unforced.values.size(), 1u);
    EXPECT_EQ(unforced.values[0].value, older());
    EXPECT_FALSE(unforced.values[0].stale);
    EXPECT_EQ(server.request_count(), 0u);

    const Loaded<PlayerSnapshot> forced = load(true);
    ASSERT_TRUE(forced.result);
    ASSERT_EQ(forced.values.size(), 2u);
    EXPECT_EQ(forced.values[0].value, older());
    EXPECT_TRUE(forced.values[0].stale);
    EXPECT_EQ(forced.values[1].value, expected());
    EXPECT_EQ(server.request_count(), 3u);
}

// At 300 seconds the row is due for a refresh. When that fails, the old snapshot has already been
// sent as stale and the error says the cached value was kept. The stored time must stay unchanged,
// or the old data would pass for fresh on the next load.
TEST_F(PlayerSnapshotTest, FailedRefreshKeepsTheStoredSnapshot) {
    const std::int64_t stored_at = now() - 300;
    put_row("player/42", domain::write_json(older()), stored_at);
    server.route(std::string(HISTORY_PATH), ScriptedResponse::text("<html>busy</html>", 429));
    const Loaded<PlayerSnapshot> loaded = load();
    ASSERT_FALSE(loaded.result);
    EXPECT_TRUE(loaded.result.error().is<swr::LoadFailure::CachedKept>());
    EXPECT_TRUE(loaded.result.error().error().is<ServiceError::QuotaExhausted>());
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_TRUE(loaded.values[0].stale);
    EXPECT_EQ(row("player/42")->stored_at, stored_at);
}

// The rank's 404 has to end the load by itself. An implementation that waited for all three
// answers would hang on the two held routes; the five-second limit is generous, to tolerate slow
// machines.
TEST_F(PlayerSnapshotTest, FirstFailureEndsTheFetchWithoutWaitingForTheOthers) {
    // These two never answer.
    server.route(std::string(STEAM_PATH), ScriptedResponse::json("[]").held("never"));
    server.route(std::string(HISTORY_PATH), ScriptedResponse::json(HISTORY).held("never"));
    server.route(std::string(RANK_PATH), ScriptedResponse::status_only(404));
    const auto started = std::chrono::steady_clock::now();
    const Loaded<PlayerSnapshot> loaded = load();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    ASSERT_FALSE(loaded.result);
    EXPECT_TRUE(loaded.result.error().error().is<ServiceError::NotFound>());
}

// Covers a caller that goes away while the requests are under way: dropping the task must also
// drop its sender, so the receiver sees the end of the channel instead of waiting forever.
TEST_F(PlayerSnapshotTest, AbortedLoadDropsItsRequestsAndEndsTheChannel) {
    for (const std::string_view path : {STEAM_PATH, RANK_PATH, HISTORY_PATH}) {
        server.route(std::string(path), ScriptedResponse::json("[]").held("never"));
    }
    auto channel = swr::channel<PlayerSnapshot>(runtime->executor());
    auto task = runtime->spawn(snapshot(ACCOUNT, false, api(), storage(), std::move(channel.first)));
    // Waits until all three requests have reached the server, so the abort hits a load that is
    // truly in progress and not one that has yet to start.
    ASSERT_TRUE(testing_support::eventually([&] { return server.request_count() == 3; }));
    task.abort();
    // Aborting only asks the task to stop, so its end is polled for.
    EXPECT_TRUE(testing_support::eventually([&] { return task.is_finished(); }, 5s));
    // An empty result means the channel closed without a value: nothing was cached to send, and no
    // answer ever came.
    EXPECT_EQ(run(channel.second.receive()), std::nullopt);
    EXPECT_FALSE(row("player/42"));
}

}  // namespace
}  // namespace zendrift::services::player
