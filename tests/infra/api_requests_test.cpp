/*
 * Follows a request to the API from its parts to its outcome. The first tests need no network:
 * they check how values become query pairs, how the pairs are encoded into a URL, and which path
 * and pairs each request builder gives. The StatisticsApiTest cases then send requests through a
 * real HTTP client to a loopback server with scripted answers, and check both what reached the
 * server and what came back. Failures appear at two levels there, as InfraError from the fetching
 * functions and as ServiceError from the calls built on top of them.
 */
#include "infra/api/requests.hpp"

#include <limits>

#include <boost/asio/thread_pool.hpp>
#include <gtest/gtest.h>

#include "infra/api/assets.hpp"
#include "support/decode_expect.hpp"
#include "support/loopback_http_server.hpp"
#include "support/run_awaitable.hpp"
#include "support/runtime_support.hpp"

namespace zendrift::api {
namespace {

using namespace std::chrono_literals;
using testing_support::LoopbackHttpServer;
using testing_support::ScriptedResponse;
using testing_support::run_awaitable;

TEST(FormUrlencode, EncodesEveryByteButTheUnreservedFew) {
    struct Case {
        std::string_view text;
        std::string_view encoded;
    };
    // Encoding works on bytes, not characters: é is two bytes in UTF-8 and gives two escapes, and
    // a lone FF byte, which is not valid UTF-8, is escaped as well. A space becomes a plus sign,
    // so a real plus must become %2B to stay distinct. The tilde is escaped, while the asterisk is
    // left alone.
    const Case cases[] = {
        {"", ""},
        {"AZaz09*-._", "AZaz09*-._"},
        {"a b", "a+b"},
        {"é", "%C3%A9"},
        {"7,12", "7%2C12"},
        {"~!'()", "%7E%21%27%28%29"},
        {"&=+%/?#", "%26%3D%2B%25%2F%3F%23"},
        {"\n\x7F\xFF", "%0A%7F%FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(form_urlencode(c.text), c.encoded) << c.text;
}

TEST(PushQuery, AppendsDisplayTextsInOrder) {
    // Each call takes the request over and hands it back with one more pair, so the result has to
    // be assigned again before the next call.
    ApiRequest request{"/v1/x", {}};
    request = push_query(std::move(request), "negative", -5);
    request = push_query(std::move(request), "large", std::numeric_limits<std::uint64_t>::max());
    // In C++ a string literal converts to bool more readily than to a string class, so texts and
    // booleans are both tried here.
    request = push_query(std::move(request), "yes", true);
    request = push_query(std::move(request), "no", false);
    // A string literal must stay a text, not turn into a boolean.
    request = push_query(std::move(request), "literal", "Haze Main");
    request = push_query(std::move(request), "owned", std::string("7,12"));
    const QueryPairs expected = {{"negative", "-5"}, {"large", "18446744073709551615"},
                                 {"yes", "true"},    {"no", "false"},
                                 {"literal", "Haze Main"}, {"owned", "7,12"}};
    EXPECT_EQ(request.query, expected);
    EXPECT_EQ(request.path, "/v1/x");
}

TEST(BuildUrl, AppendsTheEncodedQueryOnlyWhenThereIsOne) {
    // With no pairs the URL must not end in a question mark.
    const auto bare = build_url("https://api.deadlock-api.com", "/v1/assets/ranks", {});
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->buffer(), "https://api.deadlock-api.com/v1/assets/ranks");

    const auto searched =
        build_url("https://api.deadlock-api.com", "/v1/players/steam-search", {{"search_query", "Zoë the Bébé"}, {"limit", "8"}});
    ASSERT_TRUE(searched.has_value());
    EXPECT_EQ(searched->buffer(),
              "https://api.deadlock-api.com/v1/players/steam-search?search_query=Zo%C3%AB+the+B%C3%A9b%C3%A9&limit=8");
    // The label drops the scheme and the query, so what the user searched for does not appear in
    // it.
    EXPECT_EQ(http::endpoint_label(*searched), "api.deadlock-api.com/v1/players/steam-search");
}

TEST(BuildUrl, RefusesWhatIsNoAbsoluteAddress) {
    struct Case {
        std::string_view base;
        std::string_view path;
    };
    // In turn: no scheme, no host, a space inside the host, and a path alone.
    const Case cases[] = {{"api.deadlock-api.com", "/v1/x"}, {"https://", ""}, {"https://exa mple.com", "/v1"},
                          {"", "/v1/builds"}};
    for (const auto& c : cases) {
        const auto url = build_url(c.base, c.path, {{"key", "SECRET"}});
        ASSERT_FALSE(url.has_value()) << c.base << c.path;
        const auto* invalid = url.error().get_if<InfraError::InvalidUrl>();
        ASSERT_NE(invalid, nullptr);
        // The endpoint is the base and path just as given, without the query, so the value of the
        // key pair is not in it.
        EXPECT_EQ(invalid->endpoint, std::string(c.base) + std::string(c.path));
        EXPECT_FALSE(invalid->reason.empty());
        EXPECT_TRUE(url.error().display().starts_with(fmt::format("invalid URL for {}{}: ", c.base, c.path)));
    }
}

TEST(RequestBuilders, SendTheirPairsInWireOrder) {
    // The builders need only the language from the client, so it can do without an HTTP client.
    const ApiClient french{"french", nullptr};
    const BadgeBounds bracket{40, 66};
    // The repeated 7 must be sent again: the list is joined as given, giving 7,12,7.
    const std::uint32_t ids[] = {7, 12, 7};
    struct Case {
        ApiRequest request;
        std::string_view path;
        QueryPairs query;
    };
    // Without a bracket both badge pairs are absent; with {40, 66} they come last, lower bound
    // first. The item statistics name the hero in hero_id but the build statistics use hero_ids.
    // The match identifier 31415926535 does not fit 32 bits, so narrowing it would change the
    // path.
    const Case cases[] = {
        {steam_profiles_request(ids), "/v1/players/steam", {{"account_ids", "7,12,7"}}},
        {steam_search_request("Haze Main"), "/v1/players/steam-search", {{"search_query", "Haze Main"}, {"limit", "8"}}},
        {rank_request(42), "/v1/players/42/rank", {}},
        {match_history_request(42), "/v1/players/42/match-history", {}},
        {mate_stats_request(42), "/v1/players/42/mate-stats", {{"min_matches_played", "2"}}},
        {player_hero_stats_request(42), "/v1/players/hero-stats", {{"account_ids", "42"}}},
        {player_item_stats_request(3, 42),
         "/v1/analytics/item-stats",
         {{"hero_id", "3"}, {"account_id", "42"}, {"min_matches", "1"}, {"min_unix_timestamp", "0"}}},
        {player_build_stats_request(3, 42),
         "/v1/analytics/hero-build-stats",
         {{"hero_ids", "3"}, {"account_id", "42"}, {"min_matches", "1"}, {"min_unix_timestamp", "0"}}},
        {match_metadata_request(31415926535ull), "/v1/matches/31415926535/metadata", {}},
        {hero_assets_request(french), "/v1/assets/heroes", {{"only_active", "true"}, {"language", "french"}}},
        {item_assets_request(french), "/v1/assets/items/by-type/upgrade", {{"language", "french"}}},
        {rank_assets_request(french), "/v1/assets/ranks", {{"language", "french"}}},
        {hero_stats_request(1700000000, std::nullopt), "/v1/analytics/hero-stats", {{"min_unix_timestamp", "1700000000"}}},
        {hero_ban_stats_request(1700000000, bracket),
         "/v1/analytics/hero-ban-stats",
         {{"min_unix_timestamp", "1700000000"}, {"min_average_badge", "40"}, {"max_average_badge", "66"}}},
        {hero_counter_stats_request(1700000000, bracket),
         "/v1/analytics/hero-counter-stats",
         {{"same_lane_filter", "false"},
          {"min_unix_timestamp", "1700000000"},
          {"min_average_badge", "40"},
          {"max_average_badge", "66"}}},
        {hero_synergy_stats_request(1700000000, std::nullopt),
         "/v1/analytics/hero-synergy-stats",
         {{"same_lane_filter", "false"}, {"min_unix_timestamp", "1700000000"}}},
        {hero_item_stats_request(3, 1700000000, bracket),
         "/v1/analytics/item-stats",
         {{"hero_id", "3"}, {"min_unix_timestamp", "1700000000"}, {"min_average_badge", "40"}, {"max_average_badge", "66"}}},
        {hero_build_stats_request(3, 1700000000, std::nullopt),
         "/v1/analytics/hero-build-stats",
         {{"hero_ids", "3"}, {"min_unix_timestamp", "1700000000"}}},
        {build_request(5), "/v1/builds", {{"build_id", "5"}, {"only_latest", "true"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.request.path, c.path);
        EXPECT_EQ(c.request.query, c.query) << c.path;
    }
}

TEST(UpdateSource, ParsesTheManifestAddress) {
    // Creating the source only parses the address and keeps the folder, so no HTTP client is
    // needed yet.
    const auto source = UpdateSource::create(nullptr, DEFAULT_MANIFEST_URL, "/tmp/zendrift/updates");
    ASSERT_TRUE(source.has_value()) << source.error().debug();
    EXPECT_EQ(source->manifest_url.buffer(), DEFAULT_MANIFEST_URL);
    EXPECT_EQ(source->updates_dir, std::filesystem::path("/tmp/zendrift/updates"));

    const auto refused = UpdateSource::create(nullptr, "updates at home", "/tmp/zendrift/updates");
    ASSERT_FALSE(refused.has_value());
    const auto* invalid = refused.error().get_if<InfraError::InvalidUrl>();
    ASSERT_NE(invalid, nullptr);
    // The refused text comes back whole as the endpoint, so the message can show what was
    // configured.
    EXPECT_EQ(invalid->endpoint, "updates at home");
}

// Gives each test its own runtime, loopback server and client, so request counts start at zero.
// The order of the members matters: api is built from runtime and server and must follow them, and
// shut_down_first stands last because members are destroyed in reverse order, which makes it go
// before the others.
class StatisticsApiTest : public ::testing::Test {
protected:
    // Test bodies are plain functions and cannot await, so the coroutine is run on the runtime's
    // executor and its result returned.
    template <class T>
    T run(boost::asio::awaitable<T> task) {
        return run_awaitable(runtime->executor(), std::move(task));
    }

    std::shared_ptr<runtime::Runtime> runtime = testing_support::make_runtime({.worker_threads = 2});
    LoopbackHttpServer server;
    // value() throws if the client cannot be created, which fails the test before its body runs.
    ApiClient api{"english", http::Client::create(runtime).value(), server.base_url()};
    testing_support::ShutDownFirst shut_down_first{runtime};
};

TEST_F(StatisticsApiTest, PlayersSteamSendsOneRequestForAllIdentifiers) {
    server.route("/v1/players/steam", ScriptedResponse::json(testing_support::api_fixture("steam_profiles_with_blank_names.json")));

    // An empty list of identifiers is answered with an empty result and no request, as the count
    // of zero shows.
    const auto none = run(players_steam(api, {}));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(server.request_count(), 0u);

    const std::uint32_t ids[] = {7, 12};
    const auto profiles = run(players_steam(api, ids));
    ASSERT_TRUE(profiles.has_value());
    // The scripted answer does not depend on the identifiers asked for, so two of them can bring
    // five profiles.
    ASSERT_EQ(profiles->size(), 5u);
    EXPECT_EQ(profiles->front().account_id, 12345u);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Both identifiers travel in one parameter, with the comma escaped as %2C.
    EXPECT_EQ(requests[0].target, "/v1/players/steam?account_ids=7%2C12");
}

TEST_F(StatisticsApiTest, SteamProfilesTreatNotFoundAsNoProfile) {
    server.route("/v1/players/steam", ScriptedResponse::text("unknown accounts", 404));
    const std::uint32_t ids[] = {7};
    const auto profiles = run(players_steam(api, ids));
    // Status 404 is a successful, empty result here, unlike for fetch_build, where it is an error.
    ASSERT_TRUE(profiles.has_value());
    EXPECT_TRUE(profiles->empty());

    // A new route for the same path takes the place of the earlier one.
    server.route("/v1/players/steam", ScriptedResponse::text("oops", 500));
    const ApiRequest request = steam_profiles_request(ids);
    // The lower level keeps the status code and the endpoint, while players_steam below turns the
    // same answer into UnexpectedResponse.
    const auto failed = run(fetch_steam_profiles(api, request));
    ASSERT_FALSE(failed.has_value());
    const auto* status = failed.error().get_if<InfraError::Status>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->status, 500);
    EXPECT_EQ(status->endpoint, "127.0.0.1/v1/players/steam");

    const auto mapped = run(players_steam(api, ids));
    ASSERT_FALSE(mapped.has_value());
    EXPECT_TRUE(mapped.error().is<ServiceError::UnexpectedResponse>());
}

TEST_F(StatisticsApiTest, FetchBuildAsksForTheLatestVersionAndMapsFailures) {
    server.route("/v1/builds", ScriptedResponse::json("[]"));
    // An empty list means there is no such build: the call succeeds and holds no value. The outer
    // has_value() tells success, the inner one whether a build was found.
    const auto empty = run(fetch_build(api, 5));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, std::nullopt);
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_EQ(server.requests()[0].query(), "build_id=5&only_latest=true");

    server.route("/v1/builds", ScriptedResponse::json(testing_support::api_fixture("build_with_sections.json")));
    const auto found = run(fetch_build(api, 5));
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->has_value());

    server.route("/v1/builds", ScriptedResponse::status_only(404));
    const auto missing = run(fetch_build(api, 5));
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(missing.error().is<ServiceError::NotFound>());

    // A Retry-After of 30 must reach the caller as 30 seconds, so that it knows how long to wait.
    server.route("/v1/builds", ScriptedResponse::status_only(429).with_header("Retry-After", "30"));
    const auto limited = run(fetch_build(api, 5));
    ASSERT_FALSE(limited.has_value());
    ASSERT_TRUE(limited.error().is<ServiceError::QuotaExhausted>());
    EXPECT_EQ(limited.error().get_if<ServiceError::QuotaExhausted>()->retry_after, std::optional(30s));
}

TEST_F(StatisticsApiTest, GetJsonDecodesTheBodyOrNamesTheDecoder) {
    // The body is valid JSON but an object where a list is expected, so the failure has to carry
    // the decoder's label.
    server.route("/v1/assets/heroes", ScriptedResponse::json("{\"not\":\"a list\"}").gzipped());
    const ApiRequest request = hero_assets_request(api);
    const auto heroes = run(get_json(api, request, decode_hero_assets));
    EXPECT_TRUE(testing_support::is_decode_failure(heroes, "hero assets"));
    EXPECT_EQ(server.requests().at(0).query(), "only_active=true&language=english");

    // Shares the working HTTP client and differs only in its base, so the failure can come only
    // from building the URL. The request count staying at 1 shows that nothing was sent.
    const ApiClient broken{"english", api.http, "not a base"};
    const auto invalid = run(get_json(broken, request, decode_hero_assets));
    ASSERT_FALSE(invalid.has_value());
    EXPECT_TRUE(invalid.error().is<InfraError::InvalidUrl>());
    EXPECT_EQ(server.request_count(), 1u);
}

}  // namespace
}  // namespace zendrift::api
