#pragma once
// A real HTTP/1.1 server on 127.0.0.1 (ephemeral port) on its own thread,
// scripted per test, that records every request it receives.
//
//   LoopbackHttpServer server;
//   server.route("/v1/builds", ScriptedResponse::text(R"([])"));
//   server.route("/slow", ScriptedResponse::text("late").held("slow"));
//   ... request server.url("/v1/builds?build_id=5") ...
//   EXPECT_EQ(server.requests().at(0).query(), "build_id=5");
//   server.release("slow");  // the held answer goes out now
//
// Paths without a route answer 404. Answers are written byte for byte as
// scripted, so headers may repeat, hold any byte, or lie about the length.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zendrift::testing_support {

struct RecordedRequest {
    std::string method;
    // As sent: path and query.
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;

    std::string_view path() const;
    // Without the "?"; empty when there is none.
    std::string_view query() const;
    // The first header of that name (any case); none when absent.
    std::optional<std::string> header(std::string_view name) const;
};

struct ScriptedResponse {
    std::uint16_t status = 200;
    // Written in order after the status line; Content-Length is added unless given.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Sends the body gzip-compressed with Content-Encoding: gzip.
    bool gzip = false;
    std::chrono::milliseconds delay_before_headers{0};
    // Sends the first half of the body, waits, then the rest.
    std::chrono::milliseconds delay_mid_body{0};
    // Closes the connection after this many body bytes; Content-Length still
    // announces the whole body.
    std::optional<std::size_t> drop_after;
    // Caps the kernel's send buffer on this connection (it grows to megabytes
    // on loopback otherwise), so that what the server manages to write stays
    // close to what the client has read.
    std::optional<int> send_buffer;
    // Waits before its headers until the server's hold of this name is
    // released (see LoopbackHttpServer::release); empty: no hold.
    std::string hold;
    // Sends the first half of the body, then waits for the release of this
    // hold before the rest.
    std::string hold_mid_body;

    static ScriptedResponse text(std::string body, std::uint16_t status = 200);
    static ScriptedResponse json(std::string body, std::uint16_t status = 200);
    static ScriptedResponse status_only(std::uint16_t status);
    static ScriptedResponse redirect(std::string location, std::uint16_t status = 302);

    ScriptedResponse with_header(std::string name, std::string value) &&;
    ScriptedResponse gzipped() &&;
    ScriptedResponse after(std::chrono::milliseconds delay) &&;
    ScriptedResponse pausing_mid_body(std::chrono::milliseconds delay) &&;
    ScriptedResponse dropped_after(std::size_t bytes) &&;
    ScriptedResponse with_send_buffer(int bytes) &&;
    ScriptedResponse held(std::string hold_name) &&;
    ScriptedResponse held_mid_body(std::string hold_name) &&;
};

// How much of an answer's body the server wrote before it was done with it:
// less than the whole when the client went away first.
struct SentAnswer {
    std::string path;
    // As on the wire: after gzip when the server compressed it.
    std::size_t body_size = 0;
    std::size_t body_sent = 0;
};

using RequestHandler = std::function<ScriptedResponse(const RecordedRequest&)>;

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t port() const;
    // "http://127.0.0.1:PORT", with no trailing slash.
    std::string base_url() const;
    // base_url() followed by the target.
    std::string url(std::string_view target) const;

    // Exact path match (the query is not part of it); a later route replaces an earlier one.
    void route(std::string path, ScriptedResponse response);
    void route(std::string path, RequestHandler handler);
    // Every path beginning with the prefix, unless an exact route matches.
    void route_prefix(std::string prefix, RequestHandler handler);

    std::vector<RecordedRequest> requests() const;
    std::size_t request_count() const;
    // Connections accepted so far: shows whether the client reused them.
    std::size_t connection_count() const;
    // Answers in the order the server finished writing them.
    std::vector<SentAnswer> answers() const;
    // False when fewer than `count` answers have finished within the time-out.
    bool wait_for_answers(std::size_t count, std::chrono::milliseconds timeout) const;

    // Lets every answer held under `hold_name` go, and those held under it
    // later go at once. An answer held under a name never released waits
    // until the server goes.
    void release(const std::string& hold_name);
    // Answers waiting on the hold of that name now.
    std::size_t held(std::string_view hold_name) const;
    // The targets of the requests received whose answer has not started
    // going out (held, delayed, or being made), in the order they came.
    std::vector<std::string> in_flight() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// A loopback port where nothing listens, so a connection is refused.
std::uint16_t refused_loopback_port();

// The gzip form of the bytes, as a server would send them.
std::string gzip_compress(std::string_view bytes);
// The gzip form of `count` zero bytes (about a thousandth of that in size),
// made without ever holding the zeros whole: a decompression bomb.
std::string gzip_zeros(std::size_t count);

}  // namespace zendrift::testing_support
