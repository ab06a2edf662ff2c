#include "infra/http/request.hpp"

#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <future>
#include <limits>
#include <mutex>
#include <thread>

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/url/url.hpp>
#include <gtest/gtest.h>

#include "support/loopback_http_server.hpp"
#include "support/loopback_tls_front.hpp"
#include "support/run_awaitable.hpp"
#include "support/runtime_support.hpp"
#include "platform/log.hpp"

// Name lookups of this program go through here (libcurl's resolver thread
// included): the one name below waits until the test lets it go, then
// resolves to 127.0.0.1; every other name is looked up as usual.
namespace held_lookup {
constexpr const char* name = "held-lookup.test";
std::mutex mutex;
std::condition_variable changed;
bool held = false;
int started = 0;
int finished = 0;

void hold() {
    std::lock_guard lock(mutex);
    held = true;
    started = 0;
    finished = 0;
}

void release() {
    {
        std::lock_guard lock(mutex);
        held = false;
    }
    changed.notify_all();
}
}  // namespace held_lookup

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
    using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node == nullptr || std::strcmp(node, held_lookup::name) != 0) return real(node, service, hints, result);
    std::unique_lock lock(held_lookup::mutex);
    ++held_lookup::started;
    held_lookup::changed.notify_all();
    held_lookup::changed.wait_for(lock, std::chrono::seconds(30), [] { return !held_lookup::held; });
    const int code = real("127.0.0.1", service, hints, result);
    ++held_lookup::finished;
    held_lookup::changed.notify_all();
    return code;
}

namespace zendrift::http {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using testing_support::LoopbackHttpServer;
using testing_support::LoopbackTlsFront;
using testing_support::ScriptedResponse;
using testing_support::run_awaitable;

std::string text_of(const std::vector<std::byte>& body) { return std::string(body_text(body)); }

class HttpRequestTest : public ::testing::Test {
protected:
    void use_options(ClientOptions options) { client = Client::create(runtime, std::move(options)).value(); }

    SendResult send_to(const std::string& address, SendOptions options = {}) {
        const boost::urls::url url(address);
        return run_awaitable(runtime->executor(), send(client, url, std::move(options)));
    }
    SendResult send_path(std::string_view target, SendOptions options = {}) {
        return send_to(server.url(target), std::move(options));
    }
    std::expected<std::vector<std::byte>, InfraError> get_path(std::string_view target) {
        const boost::urls::url url(server.url(target));
        return run_awaitable(runtime->executor(), get(client, url));
    }
    std::expected<std::vector<std::byte>, InfraError> get_path(std::string_view target, std::size_t body_limit) {
        const boost::urls::url url(server.url(target));
        return run_awaitable(runtime->executor(), get(client, url, body_limit));
    }

    std::shared_ptr<runtime::Runtime> runtime = testing_support::make_runtime({.worker_threads = 4});
    LoopbackHttpServer server;
    std::shared_ptr<Client> client = Client::create(runtime).value();
    testing_support::ShutDownFirst shut_down_first{runtime};
};

TEST(CheckStatus, AcceptsExactlyTwoHundredToTwoNinetyNine) {
    struct Case {
        std::uint16_t status;
        bool success;
    };
    const Case cases[] = {{199, false}, {200, true}, {204, true}, {299, true}, {300, false},
                          {304, false}, {404, false}, {500, false}, {503, false}};
    for (const auto& c : cases) {
        RawResponse response{"api.example.com/v1/x", {std::byte{'o'}, std::byte{'k'}}, 60s, c.status};
        const auto checked = check_status(std::move(response));
        ASSERT_EQ(checked.has_value(), c.success) << c.status;
        if (c.success) {
            EXPECT_EQ(text_of(*checked), "ok");
        } else {
            const auto* status = checked.error().get_if<InfraError::Status>();
            ASSERT_NE(status, nullptr);
            EXPECT_EQ(status->endpoint, "api.example.com/v1/x");
            EXPECT_EQ(status->status, c.status);
            EXPECT_EQ(status->retry_after, std::optional(60s));
        }
    }
}

TEST(ParseRetryAfter, ReadsOnlyPlainWholeSeconds) {
    constexpr auto longest = std::chrono::seconds::max();
    struct Case {
        std::string_view value;
        std::optional<std::chrono::seconds> delay;
    };
    const Case cases[] = {
        {"120", 120s},
        {"  120  ", 120s},
        {"\t5\t", 5s},
        {"0", 0s},
        {"+30", 30s},
        {"007", 7s},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"++1", std::nullopt},
        {"1 2", std::nullopt},
        {"30s", std::nullopt},
        {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
        // Beyond what the delay can hold it saturates; beyond 64 bits it is no number.
        {"9223372036854775807", longest},
        {"18446744073709551615", longest},
        {"18446744073709551616", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_retry_after(c.value), c.delay) << '"' << c.value << '"';
}

TEST(EndpointLabel, IsHostThenPathOnly) {
    struct Case {
        std::string_view address;
        std::string_view label;
    };
    const Case cases[] = {
        {"https://api.deadlock-api.com/v1/players/steam?account_ids=7", "api.deadlock-api.com/v1/players/steam"},
        {"https://user:secret@api.example.com:8443/v1/x?key=SECRET#part", "api.example.com/v1/x"},
        {"https://api.steampowered.com", "api.steampowered.com"},
        {"http://[::1]:80/a", "[::1]/a"},
        {"file:/tmp/x", "/tmp/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(endpoint_label(boost::urls::url_view(c.address)), c.label) << c.address;
    }
}

TEST_F(HttpRequestTest, SendsTheClientHeadersAndReturnsTheAnswer) {
    server.route("/v1/x", ScriptedResponse::text("hello", 299));
    const auto response = send_path("/v1/x?account_ids=7%2C12");
    ASSERT_TRUE(response.has_value()) << response.error().debug();
    EXPECT_EQ(response->status, 299);
    EXPECT_EQ(text_of(response->body), "hello");
    EXPECT_EQ(response->endpoint, "127.0.0.1/v1/x");
    EXPECT_EQ(response->retry_after, std::nullopt);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/v1/x?account_ids=7%2C12");
    EXPECT_EQ(requests[0].header("User-Agent"), "zendrift/0.4.0");
    EXPECT_EQ(requests[0].header("Accept"), "*/*");
    EXPECT_EQ(requests[0].header("Accept-Encoding"), "gzip");
}

TEST_F(HttpRequestTest, GetChecksTheStatus) {
    server.route("/empty", ScriptedResponse::status_only(200));
    server.route("/edge", ScriptedResponse::text("fine", 299));
    server.route("/multiple", ScriptedResponse::text("choose", 300));
    server.route("/gone", ScriptedResponse::text("nothing here", 404));

    const auto empty = get_path("/empty");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    const auto edge = get_path("/edge");
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(text_of(*edge), "fine");

    const auto multiple = get_path("/multiple");
    ASSERT_FALSE(multiple.has_value());
    ASSERT_TRUE(multiple.error().is<InfraError::Status>());
    EXPECT_EQ(multiple.error().display(), "127.0.0.1/multiple answered with status 300");

    auto gone = get_path("/gone");
    ASSERT_FALSE(gone.has_value());
    EXPECT_TRUE(error::map_infra_error(std::move(gone.error())).is<ServiceError::NotFound>());
}

TEST_F(HttpRequestTest, DecodesAGzipBody) {
    std::string body;
    for (int i = 0; i < 2000; ++i) body += fmt::format("{{\"hero_id\":{}}},", i);
    server.route("/zipped", ScriptedResponse::json(body).gzipped());
    const auto response = send_path("/zipped");
    ASSERT_TRUE(response.has_value()) << response.error().debug();
    EXPECT_EQ(text_of(response->body), body);
}

TEST_F(HttpRequestTest, FollowsAtMostTenRedirects) {
    // /hop/N redirects to /hop/N+1 until N reaches the scripted end.
    server.route_prefix("/hop/", [](const testing_support::RecordedRequest& request) {
        const int hop = std::stoi(std::string(request.path().substr(5)));
        const int end = std::stoi(std::string(request.query().substr(4)));
        if (hop == end) return ScriptedResponse::text(fmt::format("arrived after {}", hop));
        return ScriptedResponse::redirect(fmt::format("/hop/{}?end={}", hop + 1, end));
    });

    const auto ten = send_path("/hop/0?end=10");
    ASSERT_TRUE(ten.has_value()) << ten.error().debug();
    EXPECT_EQ(ten->status, 200);
    EXPECT_EQ(text_of(ten->body), "arrived after 10");
    EXPECT_EQ(ten->endpoint, "127.0.0.1/hop/0");

    auto eleven = send_path("/hop/0?end=11");
    ASSERT_FALSE(eleven.has_value());
    ASSERT_TRUE(eleven.error().is<InfraError::Transport>());
    EXPECT_EQ(eleven.error().display(), "request to 127.0.0.1/hop/0 failed");
    EXPECT_TRUE(error::map_infra_error(std::move(eleven.error())).is<ServiceError::UnexpectedResponse>());
    EXPECT_EQ(server.request_count(), 11u + 11u);
}

TEST_F(HttpRequestTest, RefusesRedirectsOutsideTheWeb) {
    // Curl would follow ftp by default; refused here before any connection is tried.
    const auto port = testing_support::refused_loopback_port();
    server.route("/to-ftp", ScriptedResponse::redirect(fmt::format("ftp://127.0.0.1:{}/file", port)));
    server.route("/to-file", ScriptedResponse::redirect("file:///etc/hostname"));
    server.route("/to-http", ScriptedResponse::redirect(server.url("/plain")));
    server.route("/plain", ScriptedResponse::text("plain http"));

    for (const std::string_view path : {"/to-ftp", "/to-file"}) {
        const auto refused = send_path(path);
        ASSERT_FALSE(refused.has_value()) << path;
        ASSERT_TRUE(refused.error().is<InfraError::Transport>()) << path;
        EXPECT_FALSE(refused.error().source()->chain_has_connect_failure()) << path;
    }

    SendOptions https_only;
    https_only.https_redirects_only = true;
    const auto downgraded = send_path("/to-http", std::move(https_only));
    ASSERT_FALSE(downgraded.has_value());
    EXPECT_TRUE(downgraded.error().is<InfraError::Transport>());
    for (const auto& request : server.requests()) EXPECT_NE(request.path(), "/plain");

    const auto followed = send_path("/to-http");
    ASSERT_TRUE(followed.has_value()) << followed.error().debug();
    EXPECT_EQ(text_of(followed->body), "plain http");
}

TEST_F(HttpRequestTest, ARedirectMayNotTakeAnHttpsRequestToHttp) {
    // `server` is the plain http side; `secure` is reached through the TLS front.
    LoopbackHttpServer secure;
    const LoopbackTlsFront front(secure.port());
    use_options(ClientOptions{.trusted_certificates_pem = front.certificate_pem()});
    const std::string in_clear = server.url("/ISteamUser/ResolveVanityURL/v1/?key=SECRET&vanityurl=someone");
    server.route("/ISteamUser/ResolveVanityURL/v1/", ScriptedResponse::text("caught in clear"));
    server.route("/plain", ScriptedResponse::text("plain target"));
    server.route("/to-plain", ScriptedResponse::redirect("/plain"));
    server.route("/to-https", ScriptedResponse::redirect(front.url("/target")));
    secure.route("/target", ScriptedResponse::text("secure target"));
    secure.route("/moved", ScriptedResponse::redirect("/target"));
    secure.route("/to-http", ScriptedResponse::redirect(in_clear));

    struct Case {
        std::string from;
        // The body arrived at, or none when the redirect is refused.
        std::optional<std::string> arrived;
    };
    const Case cases[] = {
        {front.url("/moved"), "secure target"},
        {front.url("/to-http?key=SECRET&vanityurl=someone"), std::nullopt},
        {server.url("/to-https"), "secure target"},
        {server.url("/to-plain"), "plain target"},
    };
    for (const auto& c : cases) {
        auto result = send_to(c.from);
        if (c.arrived) {
            ASSERT_TRUE(result.has_value()) << c.from << ": " << result.error().debug();
            EXPECT_EQ(result->status, 200) << c.from;
            EXPECT_EQ(text_of(result->body), *c.arrived) << c.from;
            continue;
        }
        ASSERT_FALSE(result.has_value()) << c.from;
        ASSERT_TRUE(result.error().is<InfraError::Transport>()) << c.from;
        EXPECT_EQ(result.error().display(), "request to 127.0.0.1/to-http failed");
        EXPECT_FALSE(result.error().source()->chain_has_connect_failure()) << c.from;
        EXPECT_EQ(result.error().debug().find("SECRET"), std::string::npos) << result.error().debug();
        EXPECT_TRUE(error::map_infra_error(std::move(result.error())).is<ServiceError::UnexpectedResponse>());
    }
    // The TLS front really carried the https side, and the key never reached plain http.
    EXPECT_GE(front.handshake_count(), 1u);
    EXPECT_EQ(secure.request_count(), 4u);
    for (const auto& request : server.requests()) EXPECT_NE(request.path(), "/ISteamUser/ResolveVanityURL/v1/");
}

TEST_F(HttpRequestTest, AnAnswerLargerThanItsLimitIsRefusedAsItArrives) {
    constexpr std::size_t limit = 256 * 1024;
    struct Case {
        std::string path;
        ScriptedResponse answer;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"/plain-at-limit", ScriptedResponse::text(std::string(limit, 'a')), true},
        {"/plain-over", ScriptedResponse::text(std::string(limit + 1, 'a')), false},
        // The limit is on the decoded body: a few hundred bytes on the wire may not pass it.
        {"/gzip-at-limit", ScriptedResponse::text(std::string(limit, 'a')).gzipped(), true},
        {"/gzip-over", ScriptedResponse::text(std::string(limit + 1, 'a')).gzipped(), false},
        // A failed answer's body is held too until the status check drops it.
        {"/error-over", ScriptedResponse::text(std::string(limit + 1, 'a'), 500), false},
    };
    for (const auto& c : cases) {
        server.route(c.path, c.answer);
        SendOptions options;
        options.body_limit = limit;
        log::Capture capture;
        auto result = send_path(c.path, std::move(options));
        std::vector<log::Event> stopped;
        for (const log::Event& event : capture.events()) {
            if (event.message == "answer larger than its limit, transfer stopped") stopped.push_back(event);
        }
        ASSERT_EQ(stopped.size(), c.fits ? 0u : 1u) << c.path;
        if (!c.fits) {
            EXPECT_EQ(stopped[0].level, log::Level::Warn);
            ASSERT_NE(stopped[0].field("url"), nullptr);
            EXPECT_EQ(stopped[0].field("url")->value, fmt::format("127.0.0.1{}", c.path));
        }
        if (c.fits) {
            ASSERT_TRUE(result.has_value()) << c.path << ": " << result.error().debug();
            EXPECT_EQ(result->body.size(), limit) << c.path;
            continue;
        }
        ASSERT_FALSE(result.has_value()) << c.path;
        ASSERT_TRUE(result.error().is<InfraError::Transport>()) << c.path;
        EXPECT_EQ(result.error().display(), fmt::format("request to 127.0.0.1{} failed", c.path));
        EXPECT_EQ(result.error().source()->message,
                  fmt::format("the answer from 127.0.0.1{} is larger than 262144 bytes", c.path));
        EXPECT_TRUE(error::map_infra_error(std::move(result.error())).is<ServiceError::UnexpectedResponse>()) << c.path;
    }
}

TEST_F(HttpRequestTest, AGzipBombStopsAtTheLimitOfItsKind) {
    // About 1 MB on the wire that would inflate to 1 GiB.
    const std::string bomb = testing_support::gzip_zeros(std::size_t{1} << 30);
    ASSERT_LT(bomb.size(), std::size_t{2} << 20);
    const ScriptedResponse bombing =
        ScriptedResponse::text(bomb).with_header("Content-Encoding", "gzip").with_send_buffer(16 * 1024);
    server.route("/v1/analytics/item-stats", bombing);
    server.route("/avatar.jpg", bombing);
    server.route("/json-at-limit", ScriptedResponse::text(testing_support::gzip_zeros(JSON_BODY_LIMIT))
                                       .with_header("Content-Encoding", "gzip"));

    // The default limit is the one for JSON answers.
    const auto at_limit = get_path("/json-at-limit");
    ASSERT_TRUE(at_limit.has_value()) << at_limit.error().debug();
    EXPECT_EQ(at_limit->size(), JSON_BODY_LIMIT);

    struct Case {
        std::string path;
        // Passed to get; none for its default.
        std::optional<std::size_t> passed;
        std::size_t limit;
    };
    const Case cases[] = {
        {"/v1/analytics/item-stats", std::nullopt, 33554432},
        {"/avatar.jpg", PICTURE_BODY_LIMIT, 16777216},
    };
    for (const auto& c : cases) {
        const auto result = c.passed ? get_path(c.path, *c.passed) : get_path(c.path);
        ASSERT_FALSE(result.has_value()) << c.path;
        ASSERT_TRUE(result.error().is<InfraError::Transport>()) << c.path;
        EXPECT_EQ(result.error().source()->message,
                  fmt::format("the answer from 127.0.0.1{} is larger than {} bytes", c.path, c.limit));
    }
    // The client hung up as soon as the limit was passed: the server could
    // not hand over the rest of the compressed body.
    ASSERT_TRUE(server.wait_for_answers(3, 10s));
    for (const auto& answer : server.answers()) {
        if (answer.path == "/json-at-limit") continue;
        EXPECT_EQ(answer.body_size, bomb.size()) << answer.path;
        EXPECT_LT(answer.body_sent, bomb.size() / 2) << answer.path;
    }
}

TEST_F(HttpRequestTest, TakesTheFirstUsableRetryAfterOfTheFinalAnswer) {
    struct Case {
        std::string name;
        std::vector<std::string> values;
        std::optional<std::chrono::seconds> delay;
    };
    const std::vector<Case> cases = {
        {"spaced", {"  120  "}, 120s},
        {"two", {"7", "9"}, 7s},
        {"first-unusable", {"soon", "5"}, std::nullopt},
        // A no-break space is Unicode white space, but no visible ASCII byte.
        {"no-break-space", {"30\xC2\xA0"}, std::nullopt},
        {"latin", {"\xE9"}, std::nullopt},
        {"tab", {"\t45"}, 45s},
    };
    for (const auto& c : cases) {
        ScriptedResponse response = ScriptedResponse::text("busy", 503);
        for (const auto& value : c.values) response.headers.emplace_back("Retry-After", value);
        server.route("/" + c.name, std::move(response));
        const auto answer = send_path("/" + c.name);
        ASSERT_TRUE(answer.has_value()) << c.name << ": " << answer.error().debug();
        EXPECT_EQ(answer->status, 503) << c.name;
        EXPECT_EQ(answer->retry_after, c.delay) << c.name;
    }

    // A redirect's own Retry-After is not the answer's.
    server.route("/moved", ScriptedResponse::redirect("/target").with_header("Retry-After", "99"));
    server.route("/target", ScriptedResponse::text("here"));
    const auto moved = send_path("/moved");
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->retry_after, std::nullopt);
}

TEST_F(HttpRequestTest, QuotaAnswersCarryTheirDelay) {
    server.route("/busy", ScriptedResponse::text("later", 503).with_header("Retry-After", "60"));
    server.route("/limited", ScriptedResponse::text("slow down", 429).with_header("Retry-After", "30"));
    server.route("/limited-bare", ScriptedResponse::status_only(429));
    server.route("/down", ScriptedResponse::status_only(503));

    auto busy = get_path("/busy");
    ASSERT_FALSE(busy.has_value());
    const auto* status = busy.error().get_if<InfraError::Status>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->status, 503);
    EXPECT_EQ(status->retry_after, std::optional(60s));
    const ServiceError quota = error::map_infra_error(std::move(busy.error()));
    ASSERT_TRUE(quota.is<ServiceError::QuotaExhausted>());
    EXPECT_EQ(quota.get_if<ServiceError::QuotaExhausted>()->retry_after, std::optional(60s));

    const ServiceError limited = error::map_infra_error(get_path("/limited").error());
    ASSERT_TRUE(limited.is<ServiceError::QuotaExhausted>());
    EXPECT_EQ(limited.get_if<ServiceError::QuotaExhausted>()->retry_after, std::optional(30s));

    const ServiceError bare = error::map_infra_error(get_path("/limited-bare").error());
    ASSERT_TRUE(bare.is<ServiceError::QuotaExhausted>());
    EXPECT_EQ(bare.get_if<ServiceError::QuotaExhausted>()->retry_after, std::nullopt);

    EXPECT_TRUE(error::map_infra_error(get_path("/down").error()).is<ServiceError::UnexpectedResponse>());
}

TEST_F(HttpRequestTest, ARefusedConnectionIsUnreachable) {
    const auto port = testing_support::refused_loopback_port();
    auto refused = send_to(fmt::format("http://127.0.0.1:{}/v1/players/steam?key=SECRET", port));
    ASSERT_FALSE(refused.has_value());
    const auto* transport = refused.error().get_if<InfraError::Transport>();
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->endpoint, "127.0.0.1/v1/players/steam");
    EXPECT_TRUE(transport->source.chain_has_connect_failure());
    EXPECT_EQ(refused.error().debug().find("SECRET"), std::string::npos) << refused.error().debug();
    EXPECT_TRUE(error::map_infra_error(std::move(refused.error())).is<ServiceError::Unreachable>());
}

TEST_F(HttpRequestTest, TimeOutsAreUnreachableAndNeverATruncatedBody) {
    use_options(ClientOptions{.request_timeout = 300ms});
    // Never released: the rest would only come after the client gave up.
    server.route("/silent", ScriptedResponse::text("too late").held("silent"));
    server.route("/stalling", ScriptedResponse::text(std::string(4096, 'x')).held_mid_body("stalling"));

    for (const std::string_view path : {"/silent", "/stalling"}) {
        const auto started = std::chrono::steady_clock::now();
        auto result = send_path(path);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << path;
        ASSERT_FALSE(result.has_value()) << path;
        const auto* transport = result.error().get_if<InfraError::Transport>();
        ASSERT_NE(transport, nullptr) << path;
        EXPECT_TRUE(transport->source.chain_has_timeout()) << path;
        EXPECT_TRUE(error::map_infra_error(std::move(result.error())).is<ServiceError::Unreachable>()) << path;
    }
}

TEST_F(HttpRequestTest, APerRequestTimeOutReplacesTheWholeRequestOne) {
    server.route("/slow", ScriptedResponse::text("done").held("slow"));
    SendOptions patient;
    patient.timeout = 200ms;
    const auto short_wait = send_path("/slow", std::move(patient));
    ASSERT_FALSE(short_wait.has_value());
    EXPECT_TRUE(short_wait.error().source()->chain_has_timeout());

    use_options(ClientOptions{.request_timeout = 200ms});
    SendOptions longer;
    longer.timeout = 10s;
    const boost::urls::url url(server.url("/slow"));
    auto long_wait = asio::co_spawn(runtime->executor(), send(client, url, std::move(longer)), asio::use_future);
    // The first request's answer is still held, though nobody waits for it.
    ASSERT_TRUE(testing_support::eventually([&] { return server.held("slow") == 2; }));
    // Checks that the client's own 200 ms do not cut the request within a bound well past them.
    EXPECT_EQ(long_wait.wait_for(600ms), std::future_status::timeout);
    server.release("slow");
    ASSERT_EQ(long_wait.wait_for(20s), std::future_status::ready);
    const auto answer = long_wait.get();
    ASSERT_TRUE(answer.has_value()) << answer.error().debug();
    EXPECT_EQ(text_of(answer->body), "done");
}

TEST_F(HttpRequestTest, ABrokenBodyIsAnUnexpectedResponse) {
    server.route("/cut", ScriptedResponse::json(std::string(1000, 'a')).dropped_after(100));
    server.route("/not-gzip", ScriptedResponse::text("plain bytes").with_header("Content-Encoding", "gzip"));
    for (const std::string_view path : {"/cut", "/not-gzip"}) {
        auto result = send_path(path);
        ASSERT_FALSE(result.has_value()) << path;
        ASSERT_TRUE(result.error().is<InfraError::Transport>()) << path;
        EXPECT_TRUE(error::map_infra_error(std::move(result.error())).is<ServiceError::UnexpectedResponse>()) << path;
    }
}

TEST_F(HttpRequestTest, ABodySinkReceivesTheBodyAndMayStopIt) {
    const std::string body(200000, 'z');
    server.route("/installer", ScriptedResponse::text(body));

    std::string received;
    SendOptions collecting;
    // A sink bounds the body itself (the installer by its announced size).
    collecting.body_limit = 1000;
    collecting.body_sink = [&received](std::span<const std::byte> piece) {
        received.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        return true;
    };
    const auto collected = send_path("/installer", std::move(collecting));
    ASSERT_TRUE(collected.has_value()) << collected.error().debug();
    EXPECT_TRUE(collected->body.empty());
    EXPECT_EQ(received, body);

    SendOptions refusing;
    refusing.body_sink = [](std::span<const std::byte>) { return false; };
    const auto stopped = send_path("/installer", std::move(refusing));
    ASSERT_FALSE(stopped.has_value());
    ASSERT_TRUE(stopped.error().is<InfraError::Transport>());
    EXPECT_EQ(stopped.error().source()->message, "the body receiver stopped the transfer");
}

TEST_F(HttpRequestTest, ReusesItsConnection) {
    server.route("/again", ScriptedResponse::text("same"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(send_path("/again").has_value());
    EXPECT_EQ(server.connection_count(), 1u);
}

TEST_F(HttpRequestTest, ResumesTheAwaitingTaskOnItsOwnExecutor) {
    server.route("/where", ScriptedResponse::text("here"));
    auto strand = asio::make_strand(runtime->executor());
    const boost::urls::url url(server.url("/where"));
    auto task = [](std::shared_ptr<Client> client, boost::urls::url url,
                   asio::strand<asio::thread_pool::executor_type> strand) -> asio::awaitable<bool> {
        auto sending = send(client, url);
        auto response = co_await std::move(sending);
        co_return response.has_value() && strand.running_in_this_thread();
    };
    EXPECT_TRUE(run_awaitable(strand, task(client, url, strand)));
}

TEST_F(HttpRequestTest, AbortingTheTaskDropsTheRequestAtOnce) {
    server.route("/slow", ScriptedResponse::text("never").held("never"));
    server.route("/fast", ScriptedResponse::text("quick"));

    auto strand = asio::make_strand(runtime->executor());
    asio::cancellation_signal abort;
    std::promise<std::exception_ptr> ended;
    const boost::urls::url url(server.url("/slow"));
    auto task = [](std::shared_ptr<Client> client, boost::urls::url url) -> asio::awaitable<void> {
        auto sending = send(client, url);
        co_await std::move(sending);
    };
    asio::co_spawn(strand, task(client, url),
                   asio::bind_cancellation_slot(abort.slot(), [&ended](std::exception_ptr error) {
                       ended.set_value(error);
                   }));

    ASSERT_TRUE(testing_support::eventually([&] { return server.held("never") == 1; }));
    ASSERT_EQ(server.request_count(), 1u);
    const auto aborted_at = std::chrono::steady_clock::now();
    asio::post(strand, [&abort] { abort.emit(asio::cancellation_type::terminal); });

    auto outcome = ended.get_future();
    ASSERT_EQ(outcome.wait_for(5s), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - aborted_at, 1s);
    const std::exception_ptr error = outcome.get();
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const boost::system::system_error& e) {
        EXPECT_EQ(e.code(), asio::error::operation_aborted);
    }

    const auto next = send_path("/fast");
    ASSERT_TRUE(next.has_value()) << next.error().debug();
    EXPECT_EQ(text_of(next->body), "quick");
}

// A transfer cancelled while its name is looked up must not wait for the
// lookup: with other requests in flight beside it, the aborted group ends
// while the lookup is still held.
TEST_F(HttpRequestTest, AnAbortEndsTheTransfersAtOnceEvenDuringANameLookup) {
    held_lookup::hold();
    server.route("/slow", ScriptedResponse::text("never").held("never"));
    auto strand = asio::make_strand(runtime->executor());
    asio::cancellation_signal abort;
    std::promise<std::exception_ptr> ended;
    const boost::urls::url slow(server.url("/slow"));
    const boost::urls::url held(fmt::format("http://{}:{}/held", held_lookup::name, server.port()));
    auto task = [](std::shared_ptr<Client> client, boost::urls::url slow,
                   boost::urls::url held) -> asio::awaitable<void> {
        auto executor = co_await asio::this_coro::executor;
        auto group = asio::experimental::make_parallel_group(asio::co_spawn(executor, send(client, slow), asio::deferred),
                                                             asio::co_spawn(executor, send(client, slow), asio::deferred),
                                                             asio::co_spawn(executor, send(client, held), asio::deferred));
        auto waiting = group.async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
        co_await std::move(waiting);
    };
    asio::co_spawn(strand, task(client, slow, held),
                   asio::bind_cancellation_slot(abort.slot(), [&ended](std::exception_ptr error) {
                       ended.set_value(error);
                   }));
    {
        std::unique_lock lock(held_lookup::mutex);
        ASSERT_TRUE(held_lookup::changed.wait_for(lock, 10s, [] { return held_lookup::started == 1; }));
    }
    ASSERT_TRUE(testing_support::eventually([&] { return server.held("never") == 2; }));
    ASSERT_EQ(server.request_count(), 2u);

    asio::post(strand, [&abort] { abort.emit(asio::cancellation_type::terminal); });
    auto outcome = ended.get_future();
    const bool ended_in_time = outcome.wait_for(10s) == std::future_status::ready;
    bool lookup_still_held = false;
    {
        std::lock_guard lock(held_lookup::mutex);
        lookup_still_held = held_lookup::finished == 0;
    }
    held_lookup::release();
    EXPECT_TRUE(ended_in_time);
    EXPECT_TRUE(lookup_still_held) << "the abort waited for the name lookup";
    {
        std::unique_lock lock(held_lookup::mutex);
        ASSERT_TRUE(held_lookup::changed.wait_for(lock, 10s, [] { return held_lookup::finished == 1; }));
    }
    ASSERT_EQ(outcome.wait_for(10s), std::future_status::ready);

    // The client goes on serving.
    server.route("/fast", ScriptedResponse::text("quick"));
    const auto next = send_path("/fast");
    ASSERT_TRUE(next.has_value()) << next.error().debug();
}

// The client holds its runtime: let go of first by its owner, the runtime
// stays until the last client goes, and only then shuts down (the client's
// timer and strand would otherwise touch a freed runtime).
TEST(HttpClientLifetime, TheRuntimeOutlivesItsLastClient) {
    LoopbackHttpServer server;
    server.route("/alive", ScriptedResponse::text("yes"));
    auto runtime = testing_support::make_runtime();
    const std::weak_ptr<runtime::Runtime> watched = runtime;
    auto client = Client::create(runtime).value();
    const auto executor = runtime->executor();
    runtime.reset();
    ASSERT_FALSE(watched.expired());
    const boost::urls::url url(server.url("/alive"));
    const auto answer = run_awaitable(executor, send(client, url));
    ASSERT_TRUE(answer.has_value()) << answer.error().debug();
    EXPECT_EQ(text_of(answer->body), "yes");
    // The worker that started the request may still be letting go of its copy.
    ASSERT_TRUE(testing_support::eventually([&] { return client.use_count() == 1; }));
    client.reset();
    EXPECT_TRUE(watched.expired());
}

TEST_F(HttpRequestTest, FiftyConcurrentRequestsAllComplete) {
    server.route_prefix("/item/", [](const testing_support::RecordedRequest& request) {
        return ScriptedResponse::text(fmt::format("body of {}", request.path().substr(6)));
    });
    std::vector<std::future<SendResult>> pending;
    std::vector<boost::urls::url> urls;
    for (int i = 0; i < 50; ++i) urls.emplace_back(server.url(fmt::format("/item/{}", i)));
    for (const auto& url : urls) {
        pending.push_back(asio::co_spawn(runtime->executor(), send(client, url), asio::use_future));
    }
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(pending[i].wait_for(20s), std::future_status::ready) << i;
        const auto response = pending[i].get();
        ASSERT_TRUE(response.has_value()) << i << ": " << response.error().debug();
        EXPECT_EQ(text_of(response->body), fmt::format("body of {}", i));
        EXPECT_EQ(response->endpoint, fmt::format("127.0.0.1/item/{}", i));
    }
}

}  // namespace
}  // namespace zendrift::http
