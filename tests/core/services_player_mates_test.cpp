/*
 * Exercises the loading of a player's team mates against a scripted HTTP server and a real cache
 * row. A load first consults the stored row: a fresh one is sent alone, an old one is sent and
 * then followed by the fetched list, and an unreadable one counts as absent. The tests observe
 * this through the values received, the number of requests and the row left in storage.
 */
#include "core/services/player_mates.hpp"

#include <gtest/gtest.h>

#include "core/support/services_fixture.hpp"

namespace zendrift::services::player {
namespace {

using domain::MateStat;
using domain::Record;
using testing_support::Loaded;
using testing_support::ScriptedResponse;
using Mates = std::vector<MateStat>;

constexpr std::string_view MATES_PATH = "/v1/players/42/mate-stats";

class PlayerMatesTest : public testing_support::ServicesTest {
protected:
    // Runs one complete load for account 42. The sender is moved into the service, and the helper
    // gathers what comes through the channel together with the final result, so values sent before
    // a failure are visible too.
    Loaded<Mates> load() {
        return collect<Mates>([&](runtime::Sender<CachedValue<Mates>> sender) {
            return mates(42, api(), storage(), std::move(sender));
        });
    }
};

// The server's wins and matches_played end up in one record with matches first, so 1 win in 4
// becomes {4, 1}. The extra "matches" list is ignored and does not reach the cache, which uses its
// own shorter key names. Mate 9 stays ahead of mate 3 despite having fewer matches, so nothing is
// re-sorted.
TEST_F(PlayerMatesTest, AsksForTwoSharedMatchesKeepsTheAnswersOrderAndCachesItCompactly) {
    server.route(std::string(MATES_PATH), ScriptedResponse::json(R"([
        {"mate_id": 9, "wins": 1, "matches_played": 4, "matches": [1, 2]},
        {"mate_id": 3, "wins": 5, "matches_played": 7}])"));
    const Loaded<Mates> loaded = load();
    ASSERT_TRUE(loaded.result) << loaded.result.error().display();
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_EQ(loaded.values[0].value, (Mates{MateStat{9, Record{4, 1}}, MateStat{3, Record{7, 5}}}));
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/v1/players/42/mate-stats?min_matches_played=2");
    EXPECT_EQ(row("player/42/mates")->payload,
              R"([{"mate":9,"record":{"matches":4,"wins":1}},{"mate":3,"record":{"matches":7,"wins":5}}])");
}

// The limit is 300 seconds, exclusive for freshness: at 290 the row is served without a request,
// at 300 it is served and then refetched, giving two values.
TEST_F(PlayerMatesTest, FreshnessDecidesWhetherTheListIsFetched) {
    struct Case {
        const char* name;
        std::int64_t age;
        std::size_t values;
        std::size_t requests;
    };
    const Case cases[] = {{"younger than five minutes", 290, 1, 0}, {"five minutes old", 300, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_cache();
        // The server keeps counting across the cases, so each one compares the difference.
        const std::size_t before = server.request_count();
        server.route(std::string(MATES_PATH), ScriptedResponse::json("[]"));
        // The stored JSON has its keys in another order and carries unknown ones, and must still
        // decode; rows with additional fields therefore remain usable.
        put_row("player/42/mates", R"([{"record":{"wins":1,"matches":2,"extra":0},"mate":5,"unknown":"x"}])",
                now() - c.age);
        const Loaded<Mates> loaded = load();
        ASSERT_TRUE(loaded.result);
        ASSERT_EQ(loaded.values.size(), c.values);
        EXPECT_EQ(loaded.values[0].value, (Mates{MateStat{5, Record{2, 1}}}));
        EXPECT_EQ(server.request_count() - before, c.requests);
        // An empty answer is a valid list: it is sent as the second value and replaces the stored
        // mates.
        if (c.values == 2) {
            EXPECT_EQ(loaded.values[1].value, Mates{});
            EXPECT_EQ(row("player/42/mates")->payload, "[]");
        }
    }
}

// The row was stored just now, so only its missing record can cause the request. With no usable
// row and a 503, the load reports nothing to show; the count of one also shows that the failure is
// not retried within the load.
TEST_F(PlayerMatesTest, AnUndecodableRowIsAMissAndAFailedFetchThenHasNothingToShow) {
    put_row("player/42/mates", R"([{"mate":5}])", now());
    server.route(std::string(MATES_PATH), ScriptedResponse::status_only(503));
    const Loaded<Mates> loaded = load();
    ASSERT_FALSE(loaded.result);
    EXPECT_TRUE(loaded.result.error().is<swr::LoadFailure::NothingToShow>());
    EXPECT_TRUE(loaded.values.empty());
    EXPECT_EQ(server.request_count(), 1u);
}

}  // namespace
}  // namespace zendrift::services::player
