/*
 * Runs a scripted HTTP/1.1 server on 127.0.0.1. One thread runs the io_context, where the accept
 * loop starts a coroutine for each connection; that coroutine reads a request, records it, gets a
 * ScriptedResponse from the matching handler and plays it out with its delays, holds and cuts,
 * then reads the next one while the connection is kept alive. The test's thread sets routes and
 * reads the records under the mutex that the sessions also take. Holds are opened by work posted
 * to the server thread. Routes have to be in place before the client asks, as an unmatched path
 * gets a 404.
 */
#include "loopback_http_server.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <list>
#include <map>
#include <set>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>
#include <fmt/format.h>
#include <zlib.h>

namespace zendrift::testing_support {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

namespace {

// Makes an awaited operation return its error code as the first tuple element instead of throwing,
// so a closed socket or a cancelled timer is an ordinary result here.
constexpr auto no_throw = asio::as_tuple(asio::use_awaitable);

// HTTP header names ignore case. The sizes are compared first because std::equal would otherwise
// read past a shorter `b`; the casts are there because tolower is undefined for negative chars.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// With no '?', find gives npos and substr keeps everything. The view points into `target`, so it
// must not outlive the request.
std::string_view RecordedRequest::path() const {
    const std::string_view whole(target);
    return whole.substr(0, whole.find('?'));
}

// Splits at the first '?': "/a?x=1?y" gives "x=1?y". Both "/a" and "/a?" give an empty view.
std::string_view RecordedRequest::query() const {
    const std::string_view whole(target);
    const size_t mark = whole.find('?');
    return mark == std::string_view::npos ? std::string_view() : whole.substr(mark + 1);
}

// The first match wins when a header is repeated. A header sent with an empty value gives an empty
// string, not nullopt.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (same_name(key, name)) return value;
    }
    return std::nullopt;
}

// The base of the other factories. It sets no Content-Type.
ScriptedResponse ScriptedResponse::text(std::string body, std::uint16_t status) {
    ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

ScriptedResponse ScriptedResponse::json(std::string body, std::uint16_t status) {
    return text(std::move(body), status).with_header("Content-Type", "application/json");
}

ScriptedResponse ScriptedResponse::status_only(std::uint16_t status) { return text("", status); }

ScriptedResponse ScriptedResponse::redirect(std::string location, std::uint16_t status) {
    return status_only(status).with_header("Location", std::move(location));
}

// Callable on temporaries only, and returned by value, so calls chain without leaving a reference
// to a dead object. A repeated name is added again, and both lines are sent.
ScriptedResponse ScriptedResponse::with_header(std::string name, std::string value) && {
    headers.emplace_back(std::move(name), std::move(value));
    return std::move(*this);
}

// Only sets a flag: `body` stays plain and is compressed when the answer is sent.
ScriptedResponse ScriptedResponse::gzipped() && {
    gzip = true;
    return std::move(*this);
}

ScriptedResponse ScriptedResponse::after(std::chrono::milliseconds delay) && {
    delay_before_headers = delay;
    return std::move(*this);
}

ScriptedResponse ScriptedResponse::pausing_mid_body(std::chrono::milliseconds delay) && {
    delay_mid_body = delay;
    return std::move(*this);
}

// Counts body bytes; the head still goes out whole. A 10-byte body dropped after 4 announces 10
// unless a Content-Length is scripted, so the client sees it end early.
ScriptedResponse ScriptedResponse::dropped_after(std::size_t bytes) && {
    drop_after = bytes;
    return std::move(*this);
}

// Applied to the socket just before the head and not reset, so it also holds for later answers on
// the same connection.
ScriptedResponse ScriptedResponse::with_send_buffer(int bytes) && {
    send_buffer = bytes;
    return std::move(*this);
}

// The answer waits, before its head, until release() is called with this name. An empty name means
// no hold.
ScriptedResponse ScriptedResponse::held(std::string hold_name) && {
    hold = std::move(hold_name);
    return std::move(*this);
}

ScriptedResponse ScriptedResponse::held_mid_body(std::string hold_name) && {
    hold_mid_body = std::move(hold_name);
    return std::move(*this);
}

// Compresses in a single call: deflateBound gives enough room for Z_FINISH to end the stream at
// once, and any other result throws. Adding 16 to the window bits selects the gzip wrapper.
std::string gzip_compress(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Comes before the check so that the throw does not leak zlib's state. total_out is a plain
    // field and stays readable.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(stream.total_out);
    return out;
}

// Feeds the same 1 MiB block of zeros again and again, so only the compressed output grows with
// `count`. For 2.5 MiB the turns take 1, 1 and 0.5 MiB, the last one finishing the stream. A count
// of 0 still runs one turn and gives a valid gzip of nothing.
std::string gzip_zeros(std::size_t count) {
    z_stream stream{};
    // Run-length matching finds the same matches on zeros as the default, in half the time.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_RLE) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    const std::vector<Bytef> zeros(std::size_t{1} << 20, 0);
    std::vector<Bytef> piece(std::size_t{1} << 16);
    std::string out;
    std::size_t left = count;
    int result = Z_OK;
    do {
        const std::size_t now = std::min(left, zeros.size());
        left -= now;
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(now);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A full piece may leave output waiting inside zlib, so the same input step repeats until
        // a piece has room left.
        do {
            stream.next_out = piece.data();
            stream.avail_out = static_cast<uInt>(piece.size());
            result = deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(piece.data()), piece.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (left > 0);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

// What the server thread and the test's thread share. Members declared below the context are
// destroyed before it, so the sessions it destroys may touch only those above it in their
// destructors.
struct LoopbackHttpServer::State {
    // Declared before the context: the sessions it destroys as it goes still
    // sign off from the lists of held and unanswered requests.
    mutable std::mutex lock;
    // Lives in the waiting coroutine's frame, and so does its timer. The list below only borrows
    // it, so it must be taken off before the frame ends.
    struct Held {
        std::string name;
        asio::steady_timer* gate;
    };
    std::vector<Held*> held;              // guarded by lock; on the server thread
    // Names stay here for good: a request that reaches its hold after the release does not wait.
    std::set<std::string, std::less<>> released;  // guarded by lock
    // A list, because each entry is erased through its own iterator, which must survive other
    // requests coming and going.
    std::list<std::string> unanswered;    // guarded by lock

    asio::io_context context;
    tcp::acceptor acceptor{context};
    std::thread thread;

    // Exact paths, looked up before the prefixes; std::less<> allows the lookup by string_view.
    // Routes, prefixes, received requests and sent answers are all used under the lock.
    std::map<std::string, RequestHandler, std::less<>> routes;
    std::vector<std::pair<std::string, RequestHandler>> prefix_routes;
    std::vector<RecordedRequest> received;
    std::vector<SentAnswer> sent;
    mutable std::condition_variable answered;
    // Atomic because the server thread counts and the test's thread reads without taking the lock.
    std::atomic<std::size_t> connections{0};

    // A request from its arrival until its answer starts going out.
    class Unanswered {
    public:
        Unanswered(State& state, std::string target) : state_(state) {
            const std::lock_guard guard(state_.lock);
            entry_ = state_.unanswered.insert(state_.unanswered.end(), std::move(target));
        }
        Unanswered(const Unanswered&) = delete;
        Unanswered& operator=(const Unanswered&) = delete;
        ~Unanswered() { done(); }
        // May run twice: the end iterator marks an entry already taken off. The session calls it
        // before answering, and the destructor covers a session that ends earlier. It takes the
        // lock itself, so the caller must not hold it.
        void done() {
            const std::lock_guard guard(state_.lock);
            if (entry_ == state_.unanswered.end()) return;
            state_.unanswered.erase(entry_);
            entry_ = state_.unanswered.end();
        }

    private:
        State& state_;
        std::list<std::string>::iterator entry_;
    };

    // Until the hold of `name` is released; at once when it already was.
    asio::awaitable<void> wait_released(const std::string& name) {
        // Set to a time that never comes, so the wait ends by cancelling and not by expiry.
        asio::steady_timer gate(context, asio::steady_timer::time_point::max());
        Held entry{name, &gate};
        {
            const std::lock_guard guard(lock);
            if (released.contains(name)) co_return;
            // Looking up the name and listing the entry share one lock, and release() stores the
            // name before it posts open_hold. So either the name is seen above or open_hold finds
            // this entry. That call cannot slip in before the wait begins, as the one server
            // thread is busy here until the coroutine suspends; a cancel before the wait would
            // have no effect.
            held.push_back(&entry);
        }
        // Runs when the wait ends and also when the context destroys a waiting session. Without it
        // `held` would keep a pointer into a dead frame.
        struct SignOff {
            State& state;
            Held* entry;
            ~SignOff() {
                const std::lock_guard guard(state.lock);
                std::erase(state.held, entry);
            }
        } sign_off{*this, &entry};
        // Ended by release() cancelling the timer.
        co_await gate.async_wait(no_throw);
    }

    // On the server thread, where the timers live.
    void open_hold(const std::string& name) {
        const std::lock_guard guard(lock);
        for (Held* entry : held) {
            // Wakes every request waiting on that name. cancel() only queues the wake-up, so no
            // SignOff changes `held` or asks for the lock during this loop.
            if (entry->name == name) entry->gate->cancel();
        }
    }

    void record_sent(SentAnswer answer) {
        {
            const std::lock_guard guard(lock);
            sent.push_back(std::move(answer));
        }
        // Notified after the lock is given up, so a woken waiter does not run straight into it.
        answered.notify_all();
    }

    // Returns a copy so that the handler runs without the lock and may itself call the server, for
    // example to add a route. Among prefixes the first registered wins: "/a" added before "/a/b"
    // also answers "/a/b/c".
    RequestHandler handler_for(std::string_view path) const {
        const std::lock_guard guard(lock);
        if (auto found = routes.find(path); found != routes.end()) return found->second;
        for (const auto& [prefix, handler] : prefix_routes) {
            if (path.starts_with(prefix)) return handler;
        }
        return [](const RecordedRequest&) { return ScriptedResponse::text("no route", 404); };
    }

    asio::awaitable<void> accept_loop() {
        for (;;) {
            auto [ec, socket] = co_await acceptor.async_accept(no_throw);
            if (ec) co_return;
            ++connections;
            // Head and body go out in separate writes: without this, delayed
            // acknowledgements hold every answer back by tens of milliseconds.
            boost::system::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            // Each connection gets its own coroutine, so one that is delayed or held does not stop
            // the others or the accept loop.
            asio::co_spawn(context, serve(std::move(socket)), asio::detached);
        }
    }

    asio::awaitable<void> pause(std::chrono::milliseconds delay) {
        if (delay.count() <= 0) co_return;
        asio::steady_timer timer(context, delay);
        co_await timer.async_wait(no_throw);
    }

    // Adds what was written, also when the write fails part-way.
    asio::awaitable<bool> write(tcp::socket& socket, std::string_view bytes, std::size_t& total) {
        auto [ec, written] = co_await asio::async_write(socket, asio::buffer(bytes.data(), bytes.size()), no_throw);
        total += written;
        co_return !ec;
    }

    asio::awaitable<bool> write(tcp::socket& socket, std::string_view bytes) {
        std::size_t ignored = 0;
        co_return co_await write(socket, bytes, ignored);
    }

    asio::awaitable<void> serve(tcp::socket socket) {
        // Kept across requests, because a read may already take in bytes of the next one.
        beast::flat_buffer buffer;
        for (;;) {
            beast::http::request<beast::http::string_body> request;
            auto [ec, read] = co_await beast::http::async_read(socket, buffer, request, no_throw);
            // Reached when the client closes and also when a request cannot be parsed; the
            // connection then ends without an answer.
            if (ec) co_return;

            RecordedRequest recorded;
            recorded.method = std::string(request.method_string());
            recorded.target = std::string(request.target());
            for (const auto& field : request) {
                recorded.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
            }
            // Listed before the request is recorded, so a request seen in requests() has already
            // been entered in in_flight().
            Unanswered unanswered(*this, recorded.target);
            {
                const std::lock_guard guard(lock);
                received.push_back(recorded);
            }
            // Runs on the server thread, so a handler that blocks stalls every connection. The
            // response is fixed here: changing the route during a delay or hold does not alter it.
            const ScriptedResponse response = handler_for(recorded.path())(recorded);

            co_await pause(response.delay_before_headers);
            // The hold comes after the delay, so held() does not count the request until the delay
            // has passed.
            if (!response.hold.empty()) co_await wait_released(response.hold);
            const std::string body = response.gzip ? gzip_compress(response.body) : response.body;
            std::string head = fmt::format("HTTP/1.1 {} {}\r\n", response.status,
                                           std::string_view(beast::http::obsolete_reason(
                                               static_cast<beast::http::status>(response.status))));
            bool has_length = false;
            for (const auto& [name, value] : response.headers) {
                // A scripted Content-Length replaces the computed one, even when it disagrees with
                // the body.
                has_length = has_length || same_name(name, "Content-Length");
                head += fmt::format("{}: {}\r\n", name, value);
            }
            if (response.gzip) head += "Content-Encoding: gzip\r\n";
            // Counts the bytes that go out, so after compression it is the gzip size.
            if (!has_length) head += fmt::format("Content-Length: {}\r\n", body.size());
            head += "\r\n";
            if (response.send_buffer) {
                boost::system::error_code ignored;
                socket.set_option(tcp::socket::send_buffer_size(*response.send_buffer), ignored);
            }
            // Keeps the path without its query and the full body size. The last field starts at 0
            // and grows with the bytes written, so a cut answer shows fewer sent than its size.
            SentAnswer answer{std::string(recorded.path()), body.size(), 0};
            // Before the first byte: the client cannot have it and ask again while this still counts.
            unanswered.done();
            if (!co_await write(socket, head)) {
                record_sent(std::move(answer));
                co_return;
            }

            if (response.drop_after) {
                // substr stops at the end, so a limit beyond the body sends all of it.
                const std::string_view part = std::string_view(body).substr(0, *response.drop_after);
                co_await write(socket, part, answer.body_sent);
                // Recorded before the pause, so wait_for_answers() can return while this
                // connection is still open. A mid-body hold has no effect on this path.
                record_sent(std::move(answer));
                co_await pause(response.delay_mid_body);
                boost::system::error_code ignored;
                socket.shutdown(tcp::socket::shutdown_both, ignored);
                socket.close(ignored);
                co_return;
            }
            bool written = true;
            if (response.delay_mid_body.count() > 0 || !response.hold_mid_body.empty()) {
                const std::string_view whole(body);
                // Halves round down: a 5-byte body goes out as 2 bytes, the wait, then 3.
                written = co_await write(socket, whole.substr(0, whole.size() / 2), answer.body_sent);
                if (written) {
                    co_await pause(response.delay_mid_body);
                    if (!response.hold_mid_body.empty()) co_await wait_released(response.hold_mid_body);
                    written = co_await write(socket, whole.substr(whole.size() / 2), answer.body_sent);
                }
            } else {
                written = co_await write(socket, body, answer.body_sent);
            }
            record_sent(std::move(answer));
            // Leaving destroys the socket, which closes the connection. Otherwise the loop reads
            // the next request on it.
            if (!written || !request.keep_alive()) co_return;
        }
    }
};

LoopbackHttpServer::LoopbackHttpServer() : state_(std::make_shared<State>()) {
    // Port 0 lets the system choose a free one. Binding happens in the constructor, so port()
    // works as soon as the server exists.
    const tcp::endpoint loopback(asio::ip::make_address_v4("127.0.0.1"), 0);
    state_->acceptor.open(loopback.protocol());
    state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    state_->acceptor.bind(loopback);
    state_->acceptor.listen();
    // Spawned before the thread starts, because run() returns at once when the context has no
    // work.
    asio::co_spawn(state_->context, state_->accept_loop(), asio::detached);
    state_->thread = std::thread([state = state_.get()] { state->context.run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Stopping drops answers still waiting on a delay; their sockets close
    // when the context destroys the sessions.
    state_->context.stop();
    // The thread uses State through a plain pointer, so it has to end before `state_` is let go.
    state_->thread.join();
}

std::uint16_t LoopbackHttpServer::port() const { return state_->acceptor.local_endpoint().port(); }

std::string LoopbackHttpServer::base_url() const { return fmt::format("http://127.0.0.1:{}", port()); }

// `target` is appended as it stands, so it should start with a slash.
std::string LoopbackHttpServer::url(std::string_view target) const { return base_url() + std::string(target); }

void LoopbackHttpServer::route(std::string path, ScriptedResponse response) {
    // The lambda keeps the response and returns a copy for each request, so the route can answer
    // repeatedly.
    route(std::move(path), [response = std::move(response)](const RecordedRequest&) { return response; });
}

// Matches the path without its query. Registering a path again replaces its handler for requests
// looked up from then on.
void LoopbackHttpServer::route(std::string path, RequestHandler handler) {
    const std::lock_guard guard(state_->lock);
    state_->routes.insert_or_assign(std::move(path), std::move(handler));
}

// Adds without replacing: if the same prefix is registered twice, the first handler keeps
// answering.
void LoopbackHttpServer::route_prefix(std::string prefix, RequestHandler handler) {
    const std::lock_guard guard(state_->lock);
    state_->prefix_routes.emplace_back(std::move(prefix), std::move(handler));
}

// A copy made under the lock, so it does not change while the test reads it.
std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
    const std::lock_guard guard(state_->lock);
    return state_->received;
}

std::size_t LoopbackHttpServer::request_count() const {
    const std::lock_guard guard(state_->lock);
    return state_->received.size();
}

// Counts accepted connections, not requests: two requests over one kept-alive connection count
// once.
std::size_t LoopbackHttpServer::connection_count() const { return state_->connections.load(); }

std::vector<SentAnswer> LoopbackHttpServer::answers() const {
    const std::lock_guard guard(state_->lock);
    return state_->sent;
}

// `count` is the total since the server started, not since this call. Returns at once if it is
// already reached and false on timeout. The wait gives up the lock, which record_sent needs to add
// an answer.
bool LoopbackHttpServer::wait_for_answers(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock guard(state_->lock);
    return state_->answered.wait_for(guard, timeout, [&] { return state_->sent.size() >= count; });
}

void LoopbackHttpServer::release(const std::string& hold_name) {
    {
        const std::lock_guard guard(state_->lock);
        state_->released.insert(hold_name);
    }
    // Posted because the timers belong to the server thread and must not be cancelled from this
    // one.
    asio::post(state_->context, [state = state_.get(), hold_name] { state->open_hold(hold_name); });
}

// Stays 0 until a request reaches the hold, so a test can poll it to know that the server is
// waiting.
std::size_t LoopbackHttpServer::held(std::string_view hold_name) const {
    const std::lock_guard guard(state_->lock);
    return static_cast<std::size_t>(
        std::ranges::count_if(state_->held, [&](const State::Held* entry) { return entry->name == hold_name; }));
}

// Targets with their queries, in order of arrival. A request leaves the list just before its head
// is written, so a body still going out does not count.
std::vector<std::string> LoopbackHttpServer::in_flight() const {
    const std::lock_guard guard(state_->lock);
    return {state_->unanswered.begin(), state_->unanswered.end()};
}

// Binds to a free port, closes it again and returns its number. Connecting there is refused as
// long as no other socket takes the port, which nothing reserves.
std::uint16_t refused_loopback_port() {
    asio::io_context context;
    tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
    const std::uint16_t port = acceptor.local_endpoint().port();
    acceptor.close();
    return port;
}

}  // namespace zendrift::testing_support
