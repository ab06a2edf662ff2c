/*
 * Runs search() against a loopback HTTP server and checks how the text picks the route: a numeric
 * identifier is resolved locally, a custom profile address goes to the Steam resolver, and other
 * text becomes a player name search. The fixture points the statistics client and the Steam client
 * at the same server, so one request count covers both services. Tests script a route first, then
 * run the search to its end and compare both the result and the query that reached the server.
 */
#include "core/services/search.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "infra/support/loopback_http_server.hpp"
#include "infra/support/runtime_support.hpp"

namespace zendrift::services::search {
namespace {

using namespace std::chrono_literals;
using domain::PlayerProfile;
using testing_support::LoopbackHttpServer;
using testing_support::ScriptedResponse;

constexpr std::string_view RESOLVE_PATH = "/ISteamUser/ResolveVanityURL/v1/";
constexpr std::string_view SEARCH_PATH = "/v1/players/steam-search";

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime_); }
    void TearDown() override {
        // This has to come before shutdown(), because it judges the runtime as the test left it. A
        // request that outlives its search fails the test here.
        EXPECT_TRUE(testing_support::leaves_no_work(*runtime_));
        runtime_->shutdown();
    }

    // Passing std::nullopt builds a service without a Steam key, which is a different case from a
    // wrong key such as "wrong".
    SearchService service(std::optional<std::string_view> key = "secret") {
        return SearchService{api::ApiClient{"english", http_, server_.base_url()},
                             steam::SteamClient::create(http_, key, server_.base_url())};
    }

    // Blocks the test thread until the search coroutine has finished, so requests can be counted
    // right after it returns.
    SearchResult run_search(std::string_view text, const SearchService& with) {
        return runtime::block_on(*runtime_, search(text, with));
    }

    // Declaration order matters: the HTTP client is built from the runtime, so runtime_ must be
    // initialised first, and it is destroyed after the other two.
    std::shared_ptr<runtime::Runtime> runtime_ = testing_support::make_runtime();
    std::shared_ptr<http::Client> http_ = http::Client::create(runtime_).value();
    LoopbackHttpServer server_;
};

TEST_F(SearchTest, IdentifiersResolveWithoutARequest) {
    // The last address carries the 64-bit form: 76561197960278073 minus 76561197960265728 gives
    // account 12345. Blanks around an identifier, and the slash and query after it, do not matter.
    const struct {
        std::string_view text;
        std::uint32_t account;
    } cases[] = {
        {"1000", 1000},
        {"76561197960266728", 1000},  // 0x01100001 in the upper half, 1000 in the lower
        {" [U:1:22] ", 22},
        {"https://steamcommunity.com/profiles/76561197960278073/?tab=all", 12345},
    };
    const SearchService with = service();
    for (const auto& c : cases) {
        const SearchResult result = run_search(c.text, with);
        ASSERT_TRUE(result.has_value()) << c.text << ": " << result.error().display();
        EXPECT_EQ(*result, SearchOutcome(SearchOutcome::Resolved{c.account})) << c.text;
    }
    // Checked once after the loop, so a request caused by one of the inputs above would show.
    EXPECT_EQ(server_.request_count(), 0u);
}

TEST_F(SearchTest, InvalidInputIsRefusedWithoutARequest) {
    // Blanks are trimmed before the length is judged, so three spaces count as empty and not as a
    // short name. Twenty nines exceed the largest 64-bit value, 18446744073709551615, and are
    // reported as a bad identifier instead of being searched as a name.
    const struct {
        std::string_view text;
        std::string_view message;
    } cases[] = {
        {"   ", "the search is empty"},
        {"ab", "a player name needs at least 3 characters"},
        {"99999999999999999999", "`99999999999999999999` is not a valid Steam identifier"},
        {"https://steamcommunity.com/market/", "this Steam URL does not point to a player profile"},
    };
    const SearchService with = service();
    for (const auto& c : cases) {
        const SearchResult result = run_search(c.text, with);
        ASSERT_FALSE(result.has_value()) << c.text;
        EXPECT_TRUE(result.error().is<ServiceError::InvalidQuery>()) << c.text;
        EXPECT_EQ(result.error().display(), c.message) << c.text;
    }
    EXPECT_EQ(server_.request_count(), 0u);
}

TEST_F(SearchTest, CustomAddressIsResolvedWithTheKey) {
    // The resolver gives the identifier as a JSON string in its 64-bit form, which the search must
    // reduce to account 12345.
    server_.route(std::string(RESOLVE_PATH),
                  ScriptedResponse::json(R"({"response":{"steamid":"76561197960278073","success":1}})"));
    const SearchResult result = run_search("https://steamcommunity.com/id/Gabe Newell/", service("secret"));
    ASSERT_TRUE(result.has_value()) << result.error().display();
    EXPECT_EQ(*result, SearchOutcome(SearchOutcome::Resolved{12345}));
    ASSERT_EQ(server_.request_count(), 1u);
    // Compares the whole query, so parameter order counts as well as the encoding: the raw space
    // in the address must arrive as a plus sign.
    EXPECT_EQ(server_.requests()[0].query(), "key=secret&vanityurl=Gabe+Newell");
}

TEST_F(SearchTest, CustomAddressFailures) {
    // No key: nothing is sent.
    const SearchResult keyless = run_search("steamcommunity.com/id/gabe", service(std::nullopt));
    ASSERT_FALSE(keyless.has_value());
    EXPECT_TRUE(keyless.error().is<ServiceError::SteamKeyRequired>());
    EXPECT_EQ(server_.request_count(), 0u);

    // The body would be a good answer; with status 403 it must still end as a rejected key, so the
    // status is judged before the body.
    server_.route(std::string(RESOLVE_PATH),
                  ScriptedResponse::json(R"({"response":{"steamid":"76561197960278073","success":1}})", 403));
    const SearchResult refused = run_search("steamcommunity.com/id/gabe", service("wrong"));
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().is<ServiceError::SteamKeyRejected>());

    // An answer with status 200 can still mean failure: success is not 1 and there is no steamid,
    // which must become NotFound and not a decoding error.
    server_.route(std::string(RESOLVE_PATH), ScriptedResponse::json(R"({"response":{"success":42}})"));
    const SearchResult unknown = run_search("steamcommunity.com/id/nobody", service());
    ASSERT_FALSE(unknown.has_value());
    EXPECT_TRUE(unknown.error().is<ServiceError::NotFound>());
}

TEST_F(SearchTest, NamesAreSearchedThroughTheStatisticsApi) {
    server_.route(std::string(SEARCH_PATH), ScriptedResponse::json(R"([
        {"account_id": 30, "personaname": "Haze Main", "avatarfull": "https://avatars.example.com/30.jpg"},
        {"account_id": 4, "personaname": "haze"},
        {"account_id": 30, "personaname": "Haze Main", "avatarfull": "https://avatars.example.com/30.jpg"}
    ])"));
    const SearchResult result = run_search("  Haze Main  ", service());
    ASSERT_TRUE(result.has_value()) << result.error().display();
    // Exactly as answered: no sorting, no de-duplication.
    const std::vector<PlayerProfile> expected{{30, "Haze Main", "https://avatars.example.com/30.jpg"},
                                              {4, "haze", std::nullopt},
                                              {30, "Haze Main", "https://avatars.example.com/30.jpg"}};
    EXPECT_EQ(*result, SearchOutcome(SearchOutcome::Players{expected}));
    ASSERT_EQ(server_.request_count(), 1u);
    // The blanks around the name are gone, the inner one is sent as a plus sign, and the search
    // asks for at most 8 players.
    EXPECT_EQ(server_.requests()[0].query(), "search_query=Haze+Main&limit=8");
}

TEST_F(SearchTest, NameSearchAnswers) {
    const SearchService with = service();

    // A 404 from the name search means that nobody matched, so it is a success with an empty list,
    // unlike the custom address that resolves to NotFound.
    server_.route(std::string(SEARCH_PATH), ScriptedResponse::status_only(404));
    const SearchResult nobody = run_search("nobody at all", with);
    ASSERT_TRUE(nobody.has_value()) << nobody.error().display();
    EXPECT_EQ(*nobody, SearchOutcome(SearchOutcome::Players{}));

    server_.route(std::string(SEARCH_PATH), ScriptedResponse::status_only(429).with_header("Retry-After", "7"));
    const SearchResult quota = run_search("busy", with);
    ASSERT_FALSE(quota.has_value());
    // Must be an ASSERT, since the next line dereferences the pointer that get_if returns for this
    // same alternative.
    ASSERT_TRUE(quota.error().is<ServiceError::QuotaExhausted>());
    EXPECT_EQ(quota.error().get_if<ServiceError::QuotaExhausted>()->retry_after, 7s);

    // Valid JSON of the wrong shape, an object where a list is expected, must be reported as an
    // error and not as an empty result.
    server_.route(std::string(SEARCH_PATH), ScriptedResponse::json(R"({"not": "a list"})"));
    const SearchResult garbled = run_search("garbled", with);
    ASSERT_FALSE(garbled.has_value());
    EXPECT_TRUE(garbled.error().is<ServiceError::UnexpectedResponse>());
}

TEST_F(SearchTest, AbortingTheTaskDropsTheRequest) {
    // Nothing releases this hold, so the search cannot finish by itself and only the abort can end
    // it.
    server_.route(std::string(SEARCH_PATH), ScriptedResponse::json("[]").held("never"));
    const SearchService with = service();
    auto task = runtime_->spawn(search("slow answer", with));
    // Waits until the request has reached the server; an earlier abort could stop the task before
    // there was a request to drop.
    ASSERT_TRUE(testing_support::eventually([&] { return server_.request_count() == 1; }));

    const auto aborted_at = std::chrono::steady_clock::now();
    task.abort();
    const auto outcome = task.wait();
    // The bound shows that wait() returns because of the abort and not after some long timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - aborted_at, 4s);
    // Aborted tasks end without a result of their own.
    EXPECT_FALSE(outcome.has_value());
}

}  // namespace
}  // namespace zendrift::services::search
