#pragma once
// The statistics API and the Steam Web API as one loopback fake, answering
// from the files of tests/fixtures/api/e2e (its README gives the layout and
// the players), with switches per path for failing and held answers.
//
//   LoopbackHttpServer server;
//   FakeServices fake(server);
//   ... ApiClient{"french", http, fake.base_url()} ...
//   fake.fail("/v1/players/1001/*", 503);
//   fake.hold("/v1/players/steam-search");
//   ... start the search; wait until fake.in_flight("/v1/players/steam-search") == 1 ...
//   ... check what shows while it is unanswered ...
//   fake.release("/v1/players/steam-search");
//   fake.answer("/v1/players/1001/rank", edited(fake.fixture_body("/v1/players/1001/rank")));
//   EXPECT_EQ(fake.count("/v1/players/steam-search"), 1u);
//   EXPECT_EQ(fake.count("/probe"), 0u);
//
// A pattern is a path, or a prefix ending in "*" ("*" alone is every path).
// Of several switches for one path, the exact path wins, then the longest prefix.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "infra/support/loopback_http_server.hpp"

namespace zendrift::testing_support {

class FakeServices {
public:
    // The instant the fixtures' times are written against (2025-06-15 12:00:00 UTC).
    static constexpr std::int64_t FIXTURE_NOW = 1'749'988'800;

    static std::filesystem::path default_folder();

    // Routes every path of `server` to the fake; the server must outlive it.
    // The addresses its answers hold point at `public_base` when it is given
    // (a TLS front of the server), else at the server itself.
    explicit FakeServices(LoopbackHttpServer& server, std::filesystem::path folder = default_folder(),
                          std::string public_base = {});
    ~FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    // "http://127.0.0.1:PORT": the base of both services and of the pictures.
    std::string base_url() const;
    std::string url(std::string_view target) const;
    const std::filesystem::path& folder() const;

    // A fixture time as served: moved by the seconds from FIXTURE_NOW to the
    // moment the fake was made.
    std::int64_t served_time(std::int64_t fixture_time) const;
    std::int64_t shift() const;

    // The answers of `pattern` wait `delay` before their headers.
    void slow(std::string pattern, std::chrono::milliseconds delay);
    // The answers of `pattern` wait before their headers until release(pattern),
    // so that a test holds them exactly as long as it needs them unanswered.
    // Of several holds for one path, the one chosen as for the switches holds it.
    void hold(std::string pattern);
    // Lets the answers held by hold(pattern) go; later ones pass.
    void release(const std::string& pattern);
    // Requests whose path matches `pattern` that came and whose answer has
    // not started going out.
    std::size_t in_flight(std::string_view pattern) const;
    // The answers of `pattern` are this status, body and headers instead of the fixture.
    void fail(std::string pattern, std::uint16_t status, std::string body = {},
              std::vector<std::pair<std::string, std::string>> headers = {});
    // The answers of `pattern` are this JSON body instead of the fixture: the
    // world as it changed since (a new match, other figures), built from
    // fixture_body().
    void answer(std::string pattern, std::string body);
    // The body the fixtures answer `target` with, as served.
    std::string fixture_body(std::string_view target) const;
    // Both switches of `pattern` off (its hold stays until released).
    void normal(const std::string& pattern);
    void all_normal();

    // Requests received so far whose path matches `pattern`.
    std::size_t count(std::string_view pattern) const;
    std::vector<std::string> targets(std::string_view pattern) const;
    std::vector<RecordedRequest> requests() const;

    // One request target for every answer file of the folder (pictures
    // aside), and one per record of the files that several answers are picked
    // from: what a test needs to fetch every fixture once.
    std::vector<std::string> fixture_targets() const;

    struct State;

private:
    LoopbackHttpServer& server_;
    std::shared_ptr<State> state_;
};

// Whether a request path falls under a pattern of the kind above.
bool path_matches(std::string_view pattern, std::string_view path);

}  // namespace zendrift::testing_support
