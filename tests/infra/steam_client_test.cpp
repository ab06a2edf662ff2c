/*
 * Checks how a vanity name becomes a 32-bit account number, first on the decoded answer alone and
 * then over HTTP against a loopback server. The fixture builds a client aimed at that server, runs
 * the lookup coroutine to its end on a real runtime, and lets the tests inspect the recorded
 * requests. Answers are scripted per route, so each status or body can be matched to the error it
 * must produce. Several tests follow the API key: when it is trimmed, when it is read, and where
 * it must not appear.
 */
#include "infra/steam/steam_client.hpp"

#include <boost/asio/thread_pool.hpp>
#include <gtest/gtest.h>

#include "support/loopback_http_server.hpp"
#include "support/loopback_tls_front.hpp"
#include "support/run_awaitable.hpp"
#include "support/runtime_support.hpp"

namespace zendrift::steam {
namespace {

using namespace std::chrono_literals;
using testing_support::LoopbackHttpServer;
using testing_support::ScriptedResponse;
using testing_support::run_awaitable;

constexpr std::string_view RESOLVE_PATH = "/ISteamUser/ResolveVanityURL/v1/";

// Doubled braces come out as single ones in fmt. The id is sent as a JSON string and the result
// code as a number.
std::string resolved_as(std::string_view steamid) {
    return fmt::format(R"({{"response":{{"steamid":"{}","success":1}}}})", steamid);
}

// The Invalid that an UnexpectedResponse carries, for its reason.
std::string invalid_reason(const ServiceError& error) {
    // A wrong error kind comes back as text instead of stopping the test, so the caller's
    // comparison fails and prints what was really there.
    if (!error.is<ServiceError::UnexpectedResponse>()) return "not UnexpectedResponse: " + error.display();
    const auto* invalid = error.cause()->get_if<InfraError::Invalid>();
    if (invalid == nullptr) return "not Invalid: " + error.cause()->debug();
    EXPECT_EQ(invalid->what.view(), "vanity URL resolution");
    return invalid->reason;
}

TEST(ResolveResult, AcceptsOnlyIndividualAccounts) {
    struct Case {
        std::uint32_t success;
        std::optional<std::string> steamid;
        std::optional<std::uint32_t> account;
        std::string_view reason;
    };
    // The account is the id minus 76561197960265728: 76561197960278073 gives 12345, and
    // 76561202255233023 gives the 32-bit maximum, so the next id up is refused. One leading plus
    // sign is accepted, but two, or a space, are not. 184467440737095516160 does not fit in 64
    // bits and must be refused, not wrapped around. In the last row the result code 2 outweighs a
    // valid id.
    const Case cases[] = {
        {1, "76561197960278073", 12345, ""},
        {1, "76561197960265728", 0, ""},
        {1, "+76561197960265729", 1, ""},
        {1, "76561202255233023", 0xFFFFFFFFu, ""},
        {1, "76561202255233024", std::nullopt, "`76561202255233024` is not an individual SteamID64"},
        {1, "103582791429521412", std::nullopt, "`103582791429521412` is not an individual SteamID64"},
        {1, " 76561197960278073", std::nullopt, "` 76561197960278073` is not an individual SteamID64"},
        {1, "++76561197960278073", std::nullopt, "`++76561197960278073` is not an individual SteamID64"},
        {1, "", std::nullopt, "`` is not an individual SteamID64"},
        {1, "184467440737095516160", std::nullopt, "`184467440737095516160` is not an individual SteamID64"},
        {1, std::nullopt, std::nullopt, "success without a SteamID"},
        {2, "76561197960278073", std::nullopt, "unexpected result code 2"},
    };
    for (const auto& c : cases) {
        const auto result = resolve_result(api::Resolution{c.success, c.steamid});
        const std::string label = c.steamid.value_or("<none>");
        if (c.account) {
            ASSERT_TRUE(result.has_value()) << label;
            EXPECT_EQ(*result, *c.account) << label;
        } else {
            ASSERT_FALSE(result.has_value()) << label;
            EXPECT_EQ(invalid_reason(result.error()), c.reason) << label;
        }
    }
    // Code 42 is the answer for a name nobody has, so it gives NotFound, while code 2 above is an
    // unexpected response.
    const auto absent = resolve_result(api::Resolution{42, std::nullopt});
    ASSERT_FALSE(absent.has_value());
    EXPECT_TRUE(absent.error().is<ServiceError::NotFound>());
}

class SteamClientTest : public ::testing::Test {
protected:
    std::shared_ptr<SteamClient> steam_with(std::optional<std::string_view> key) {
        return SteamClient::create(http, key, server.base_url());
    }
    // Blocks the test thread until the coroutine has finished on the runtime's executor, so `name`
    // needs to live only as long as this call.
    std::expected<std::uint32_t, ServiceError> resolve(const SteamClient& steam, std::string_view name) {
        return run_awaitable(runtime->executor(), steam.resolve_vanity(name));
    }

    // Members are built from top to bottom and destroyed in reverse. The client needs the runtime
    // first, and `shut_down_first` stands last so that it is destroyed before the client, the
    // server and this pointer.
    std::shared_ptr<runtime::Runtime> runtime = testing_support::make_runtime({.worker_threads = 2});
    LoopbackHttpServer server;
    std::shared_ptr<http::Client> http = http::Client::create(runtime).value();
    testing_support::ShutDownFirst shut_down_first{runtime};
};

TEST_F(SteamClientTest, NoKeyMeansNoRequest) {
    // The server would answer with a valid account, so a request sent by mistake would turn the
    // expected error into a success.
    server.route(std::string(RESOLVE_PATH), ScriptedResponse::json(resolved_as("76561197960278073")));
    for (const std::optional<std::string_view> key : {std::optional<std::string_view>(), std::optional<std::string_view>(" \t\u3000")}) {
        const auto steam = steam_with(key);
        const auto result = resolve(*steam, "hazemain");
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(result.error().is<ServiceError::SteamKeyRequired>());
    }
    const auto steam = steam_with("ABCDEF");
    // A client created with a good key loses it here: a blank key given later counts as none, just
    // as it does at creation.
    steam->set_key("   ");
    EXPECT_TRUE(resolve(*steam, "hazemain").error().is<ServiceError::SteamKeyRequired>());
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(SteamClientTest, SendsTheTrimmedKeyAndTheEncodedName) {
    server.route(std::string(RESOLVE_PATH), ScriptedResponse::json(resolved_as("76561197960278073")));
    const auto steam = steam_with("  ABC123DEF  ");
    const auto result = resolve(*steam, "Zoë & Haze main");
    ASSERT_TRUE(result.has_value()) << result.error().display();
    EXPECT_EQ(*result, 12345u);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The key has lost its outer spaces. In the name a space becomes "+", "&" becomes %26 so that
    // it cannot start a new parameter, and "ë" becomes its two UTF-8 bytes, %C3%AB.
    EXPECT_EQ(requests[0].target,
              "/ISteamUser/ResolveVanityURL/v1/?key=ABC123DEF&vanityurl=Zo%C3%AB+%26+Haze+main");
}

TEST_F(SteamClientTest, MapsTheAnswers) {
    struct Case {
        std::string name;
        ScriptedResponse response;
        bool (*expected)(const ServiceError&);
    };
    // The body names a valid account but is sent with status 403, so the test passes only if the
    // status is judged before the body.
    const std::string refused_but_valid = resolved_as("76561197960278073");
    std::vector<Case> cases;
    cases.push_back({"rejected", ScriptedResponse::json(refused_but_valid, 403),
                     [](const ServiceError& e) { return e.is<ServiceError::SteamKeyRejected>(); }});
    cases.push_back({"unknown", ScriptedResponse::json(R"({"response":{"success":42,"message":"No match"}})"),
                     [](const ServiceError& e) { return e.is<ServiceError::NotFound>(); }});
    cases.push_back({"missing", ScriptedResponse::status_only(404),
                     [](const ServiceError& e) { return e.is<ServiceError::NotFound>(); }});
    cases.push_back({"no-id", ScriptedResponse::json(R"({"response":{"success":1}})"),
                     [](const ServiceError& e) { return e.is<ServiceError::UnexpectedResponse>(); }});
    // Unlike the "no-id" case, whose JSON is well formed, this body cannot be parsed, so the cause
    // must be a Decode error.
    cases.push_back({"garbled", ScriptedResponse::json("<html>"), [](const ServiceError& e) {
                         return e.is<ServiceError::UnexpectedResponse>() && e.cause()->is<InfraError::Decode>();
                     }});
    // The Retry-After value of 10 has to reach the caller as ten seconds.
    cases.push_back({"quota", ScriptedResponse::status_only(429).with_header("Retry-After", "10"),
                     [](const ServiceError& e) {
                         const auto* quota = e.get_if<ServiceError::QuotaExhausted>();
                         return quota != nullptr && quota->retry_after == std::optional(10s);
                     }});
    cases.push_back({"broken", ScriptedResponse::status_only(500),
                     [](const ServiceError& e) { return e.is<ServiceError::UnexpectedResponse>(); }});

    const auto steam = steam_with("KEY");
    for (auto& c : cases) {
        // Each round sets a new answer on the same path, and the client is shared, so an error
        // from one case must not affect the next.
        server.route(std::string(RESOLVE_PATH), std::move(c.response));
        const auto result = resolve(*steam, c.name);
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_TRUE(c.expected(result.error())) << c.name << ": " << result.error().display();
    }
}

TEST_F(SteamClientTest, ARefusedConnectionIsUnreachableWithoutTheKey) {
    const auto port = testing_support::refused_loopback_port();
    const auto steam = SteamClient::create(http, "SECRETKEY", fmt::format("http://127.0.0.1:{}", port));
    const auto result = resolve(*steam, "hazemain");
    ASSERT_FALSE(result.has_value());
    ASSERT_TRUE(result.error().is<ServiceError::Unreachable>());
    // The key is part of the request's query, so an error that quoted the full address would put
    // it into logs.
    EXPECT_EQ(result.error().cause()->debug().find("SECRETKEY"), std::string::npos);
    // The displayed text keeps host and path but leaves out the port and the query.
    EXPECT_EQ(result.error().cause()->display(), "request to 127.0.0.1/ISteamUser/ResolveVanityURL/v1/ failed");
}

TEST_F(SteamClientTest, TheKeyIsNeverSentInClearAfterARedirect) {
    // `server` stands for a plain http host; the Steam side answers over TLS.
    LoopbackHttpServer secure;
    const testing_support::LoopbackTlsFront front(secure.port());
    // The front's certificate has to be trusted explicitly, or the lookup would fail at the TLS
    // handshake and never meet the redirect.
    const auto trusting = http::Client::create(runtime,
                                               http::ClientOptions{.trusted_certificates_pem = front.certificate_pem()});
    server.route(std::string(RESOLVE_PATH), ScriptedResponse::json(resolved_as("76561197960278073")));
    secure.route(std::string(RESOLVE_PATH), [this](const testing_support::RecordedRequest& request) {
        // The redirect repeats the full target, key included, on a plain http address, so
        // following it would send the key unencrypted.
        return ScriptedResponse::redirect(server.url(request.target), 301);
    });

    const auto steam = SteamClient::create(trusting.value(), "SECRETKEY", front.base_url());
    const auto result = resolve(*steam, "hazemain");
    ASSERT_FALSE(result.has_value());
    ASSERT_TRUE(result.error().is<ServiceError::UnexpectedResponse>()) << result.error().display();
    EXPECT_EQ(result.error().cause()->debug().find("SECRETKEY"), std::string::npos);
    ASSERT_EQ(secure.request_count(), 1u);
    // Proves that the key did go out over TLS, so the zero count on the plain server comes from
    // refusing the redirect and not from a request that was never made.
    EXPECT_EQ(secure.requests()[0].query(), "key=SECRETKEY&vanityurl=hazemain");
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(SteamClientTest, AResolutionKeepsTheKeyItStartedWith) {
    server.route(std::string(RESOLVE_PATH), ScriptedResponse::json(resolved_as("76561197960278073")));
    const auto steam = steam_with("OLD");
    // The coroutine is created here but first run after set_key. An awaitable does not start until
    // it is awaited, so the key has to be taken during this call and not when the body begins to
    // run.
    auto started = steam->resolve_vanity("first");
    steam->set_key(" NEW ");
    const auto first = run_awaitable(runtime->executor(), std::move(started));
    ASSERT_TRUE(first.has_value()) << first.error().display();
    const auto second = resolve(*steam, "second");
    ASSERT_TRUE(second.has_value()) << second.error().display();

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query(), "key=OLD&vanityurl=first");
    // The later lookup uses the new key, trimmed by set_key as it is at creation.
    EXPECT_EQ(requests[1].query(), "key=NEW&vanityurl=second");
}

}  // namespace
}  // namespace zendrift::steam
