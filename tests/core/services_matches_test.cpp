/*
 * Checks how the detail of one match is loaded: the metadata is fetched first, then the names of
 * its players, and the finished detail is cached under the requested match. The fixture scripts
 * good answers for both endpoints on a loopback server. A test replaces a route or plants a cached
 * row before it loads, then looks at the values sent, the final result, the requests that arrived
 * and the stored row.
 */
#include "core/services/match_detail.hpp"

#include <gtest/gtest.h>

#include "core/support/services_fixture.hpp"

namespace zendrift::services::matches {
namespace {

using namespace std::chrono_literals;
using domain::MatchDetail;
using testing_support::Loaded;
using testing_support::ScriptedResponse;

// Differs from the match_id 31000123 inside the answer, so the tests can tell which of the two
// names the cache row.
constexpr std::uint64_t MATCH = 555;
constexpr std::string_view METADATA_PATH = "/v1/matches/555/metadata";
constexpr std::string_view STEAM_PATH = "/v1/players/steam";

// Account 11 plays twice, 13 has no valid team, 14 has no Steam profile.
const std::string METADATA = R"({"match_info": {
    "match_id": 31000123, "start_time": 1718000000, "duration_s": 1985, "winning_team": 1,
    "game_mode": 1, "match_mode": 2,
    "players": [
      {"account_id": 11, "team": 0, "hero_id": 7, "kills": 5, "deaths": 3, "assists": 9, "net_worth": 30000,
       "level": 28, "items": [{"item_id": 7, "sold_time_s": 0}, {"item_id": 9, "sold_time_s": 620},
                              {"item_id": 7}, {"item_id": 3, "sold_time_s": null}]},
      {"account_id": 12, "team": 1, "hero_id": 8, "net_worth": 25000},
      {"account_id": 13, "team": 3, "hero_id": 9},
      {"account_id": 11, "team": 1, "hero_id": 10},
      {"account_id": 14, "team": 0, "hero_id": 11}
    ]}})";

class MatchDetailTest : public testing_support::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        route_defaults();
    }

    // Kept apart from SetUp so that a test which broke one route can put both good answers back.
    void route_defaults() {
        server.route(std::string(METADATA_PATH), ScriptedResponse::json(METADATA));
        // A later profile of one account replaces the earlier one.
        server.route(std::string(STEAM_PATH), ScriptedResponse::json(R"([
            {"account_id": 12, "personaname": "Old twelve"},
            {"account_id": 11, "personaname": "Eleven", "avatarfull": "https://a.example/11.png"},
            {"account_id": 12, "personaname": "Twelve"}])"));
    }

    Loaded<MatchDetail> load() {
        return collect<MatchDetail>([&](runtime::Sender<CachedValue<MatchDetail>> sender) {
            return detail(MATCH, api(), storage(), std::move(sender));
        });
    }

    static MatchDetail stored_detail() {
        MatchDetail stored;
        stored.match_id = 31000123;
        // The name "Cached" appears in no scripted answer, which tells this detail from a fetched
        // one.
        stored.players.push_back(domain::MatchPlayer{11, "Cached", domain::Team::Archmother, 7, {}, 0, 0, {}});
        return stored;
    }
};

TEST_F(MatchDetailTest, FillsEachPlayersNameFromTheSteamProfilesOnce) {
    const Loaded<MatchDetail> loaded = load();
    ASSERT_TRUE(loaded.result) << loaded.result.error().display();
    ASSERT_EQ(loaded.values.size(), 1u);
    const MatchDetail& detail = loaded.values[0].value;
    EXPECT_EQ(detail.match_id, 31000123u);
    EXPECT_EQ(detail.kind, domain::MatchKind::PrivateLobby);
    EXPECT_EQ(detail.winner, domain::Team::Archmother);

    std::vector<std::uint32_t> accounts;
    std::vector<std::optional<std::string>> names;
    for (const auto& player : detail.players) {
        accounts.push_back(player.account_id);
        names.push_back(player.persona_name);
    }
    // Account 13 is dropped because its team 3 is neither 0 nor 1. Both entries of 11 stay, in the
    // order of the answer.
    EXPECT_EQ(accounts, (std::vector<std::uint32_t>{11, 12, 11, 14}));
    // The name goes to the first entry of account 11 and not to its second. Account 14 has no
    // profile and stays without a name.
    EXPECT_EQ(names, (std::vector<std::optional<std::string>>{"Eleven", "Twelve", std::nullopt, std::nullopt}));
    // Item 9 has a sale time of 620 and is left out. A time of 0, null or none at all counts as
    // still owned, and the repeated 7 is listed once.
    EXPECT_EQ(detail.players[0].owned, (std::vector<std::uint32_t>{7, 3}));
    // The metadata gives account 12 no kills, deaths or assists; absent numbers become 0.
    EXPECT_EQ(detail.players[1].kda, (domain::Kda{0, 0, 0}));
    EXPECT_EQ(detail.players[1].souls, 25000u);

    // Stored under the requested identifier; the names request follows the metadata and asks for every player.
    EXPECT_EQ(row("match/555")->payload, domain::write_json(detail));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, METADATA_PATH);
    // %2C is an encoded comma. The list is the players left after 13 was dropped, with 11 still
    // named twice.
    EXPECT_EQ(requests[1].target, "/v1/players/steam?account_ids=11%2C12%2C11%2C14");
}

TEST_F(MatchDetailTest, MatchWithoutPlayersAsksForNoNames) {
    server.route(std::string(METADATA_PATH), ScriptedResponse::json(R"({"match_info": {"match_id": 555,
        "start_time": 1, "duration_s": 2, "game_mode": 4, "match_mode": 9, "winning_team": null, "players": []}})"));
    const Loaded<MatchDetail> loaded = load();
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_TRUE(loaded.values[0].value.players.empty());
    EXPECT_EQ(loaded.values[0].value.winner, std::nullopt);
    // The metadata request alone: with an empty player list the names request is skipped, yet the
    // detail is still stored.
    EXPECT_EQ(server.request_count(), 1u);
    EXPECT_TRUE(row("match/555"));
}

TEST_F(MatchDetailTest, StoredDetailServesForThirtyDays) {
    // Thirty days are 30 * 86400 = 2592000 seconds. This row is 1000 seconds short of that, which
    // leaves room for the clock to move during the test; below, a row of exactly that age is
    // already stale.
    put_row("match/555", domain::write_json(stored_detail()), now() - 2'591'000);
    const Loaded<MatchDetail> fresh = load();
    ASSERT_TRUE(fresh.result);
    ASSERT_EQ(fresh.values.size(), 1u);
    EXPECT_EQ(fresh.values[0].value, stored_detail());
    EXPECT_FALSE(fresh.values[0].stale);
    EXPECT_EQ(server.request_count(), 0u);

    put_row("match/555", domain::write_json(stored_detail()), now() - 2'592'000);
    const Loaded<MatchDetail> stale = load();
    ASSERT_TRUE(stale.result);
    // The stale copy is sent first, marked as such, and the fetched detail follows once both
    // requests are answered.
    ASSERT_EQ(stale.values.size(), 2u);
    EXPECT_TRUE(stale.values[0].stale);
    EXPECT_EQ(stale.values[1].value.match_id, 31000123u);
    EXPECT_EQ(server.request_count(), 2u);
}

TEST_F(MatchDetailTest, EitherRequestFailingFailsTheLoadAndWritesNothing) {
    using Kind = ServiceError::Variant;
    struct Case {
        const char* name;
        std::string_view path;
        ScriptedResponse response;
        // Position of the expected error in the variant, so that errors of different types fit one
        // column. The NoDataDirectory inside UnexpectedResponse below is a filler: the position is
        // compared, not the content.
        std::size_t kind;
    };
    const Case cases[] = {
        {"metadata 404", METADATA_PATH, ScriptedResponse::status_only(404), Kind(ServiceError::NotFound{}).index()},
        {"names 429", STEAM_PATH, ScriptedResponse::status_only(429), Kind(ServiceError::QuotaExhausted{}).index()},
        {"metadata without match_info", METADATA_PATH, ScriptedResponse::json(R"({"players": []})"),
         Kind(ServiceError::UnexpectedResponse{InfraError::NoDataDirectory{}}).index()},
        {"names that are no list", STEAM_PATH, ScriptedResponse::json(R"({"account_id": 11})"),
         Kind(ServiceError::UnexpectedResponse{InfraError::NoDataDirectory{}}).index()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the route broken by the case before, so that exactly one request fails in each
        // case.
        route_defaults();
        server.route(std::string(c.path), ScriptedResponse(c.response));
        const Loaded<MatchDetail> loaded = load();
        ASSERT_FALSE(loaded.result);
        EXPECT_TRUE(loaded.result.error().is<swr::LoadFailure::NothingToShow>());
        EXPECT_EQ(loaded.result.error().error().value().index(), c.kind) << loaded.result.error().display();
        // Holds for the names cases too, where the metadata had already arrived: half a detail is
        // not stored.
        EXPECT_FALSE(row("match/555"));
    }

    // With a stored detail the screen keeps it.
    put_row("match/555", domain::write_json(stored_detail()), now() - 2'592'000);
    // The last case left the metadata route good, so the names request is the one that fails here.
    server.route(std::string(STEAM_PATH), ScriptedResponse::status_only(429));
    const Loaded<MatchDetail> kept = load();
    ASSERT_FALSE(kept.result);
    EXPECT_TRUE(kept.result.error().is<swr::LoadFailure::CachedKept>());
    // The stale copy went out before the requests; the failure adds no second value and leaves the
    // row as it was.
    ASSERT_EQ(kept.values.size(), 1u);
    EXPECT_EQ(row("match/555")->payload, domain::write_json(stored_detail()));
}

}  // namespace
}  // namespace zendrift::services::matches
