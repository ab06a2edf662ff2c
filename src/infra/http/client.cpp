/*
 * Runs HTTP requests on curl's multi interface, driven by Asio waits instead of one thread per
 * request. start() posts begin() to a strand, which configures an easy handle and adds it to the
 * multi handle. Curl then reports through on_socket() and on_timer() what it waits for; when a
 * wait ends, act() drives curl and collect_finished() passes the results to finish(). A transfer
 * ends in complete(), reached through finish(), fail() or abort(). Apart from set-up and
 * destruction, the multi handle and both maps are touched on the strand alone, which is why there
 * are no locks.
 */
#include "infra/http/client.hpp"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/url/grammar/ci_string.hpp>
#include <curl/curl.h>
#include <fmt/format.h>

#include "infra/http/request.hpp"
#include "platform/log.hpp"

namespace zendrift::http {

namespace asio = boost::asio;

namespace {

constexpr std::string_view log_target = "zendrift_infra::http";

using Strand = asio::strand<asio::any_io_executor>;

// One socket that curl asked us to watch. Curl owns the descriptor: it is
// released, never closed, when curl lets go of it.
struct Watch {
    explicit Watch(const Strand& strand) : descriptor(strand) {}
    asio::posix::stream_descriptor descriptor;
    // The last CURL_POLL_* value from curl, tested as bits: CURL_POLL_INOUT contains both IN and
    // OUT.
    int wanted = 0;
    // True while a wait in that direction is pending, so that arm() does not start a second one.
    bool reading = false;
    bool writing = false;
    // Cleared when curl drops the socket. A handler that is already queued still holds the Watch
    // and must check this before using the descriptor.
    bool active = true;
};

// Moves forward only. begin() acts on Queued alone, so a request aborted early is not started;
// abort() ignores Done, so the completion does not run twice.
enum class TransferState { Queued, Running, Done };

// The state of one request. Curl's callbacks hold a raw pointer to it, so it must outlive its easy
// handle: `running` owns it meanwhile, and finish() and abort() free the handle while their caller
// still holds a reference.
struct Transfer {
    // Keeps the client alive while the request runs.
    std::shared_ptr<void> client;
    detail::TransferSpec spec;
    detail::Completion completion;
    // Set while the transfer is in `running`; release_easy() frees it and resets it to null.
    CURL* easy = nullptr;
    TransferState state = TransferState::Queued;
    std::vector<std::byte> body;
    // Curl reports one and the same write error whenever on_body() refuses data. These three flags
    // keep the real reason for failure_text().
    bool sink_stopped = false;
    bool sink_failed = false;
    bool oversized = false;
    // Retry-After of the answer being read; a redirect's answer does not count.
    std::optional<std::chrono::seconds> retry_after;
    // The first Retry-After line wins, even when its value cannot be used.
    bool retry_after_seen = false;
    bool headers_done = false;
};

// CURLE_OPERATION_TIMEDOUT is left out because it can also strike after the connection stands;
// transfer_cause() marks it as a time-out instead. Either flag makes map_infra_error() answer
// Unreachable.
bool is_connect_phase(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_PROXY:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return true;
        default:
            return false;
    }
}

// Curl's error buffer may quote the address with its query (the Steam key),
// so the cause is built from the fixed text of the code and the system error.
std::string failure_text(CURLcode code, const Transfer& transfer) {
    // The flags are tested before the code, whose own text would merely say that writing failed.
    if (transfer.oversized) {
        return fmt::format("the answer from {} is larger than {} bytes", transfer.spec.endpoint,
                           transfer.spec.body_limit);
    }
    if (transfer.sink_failed) return "the body receiver failed";
    if (transfer.sink_stopped) return "the body receiver stopped the transfer";
    return curl_easy_strerror(code);
}

// Puts curl's error on top and the system's below it. A refused connect with ETIMEDOUT gives a
// "Curl" link marked as a connect failure above an "Io" link marked as a time-out.
ErrorCause transfer_cause(CURLcode code, long os_errno, const Transfer& transfer) {
    ErrorCause cause{"Curl", failure_text(code, transfer)};
    if (os_errno != 0) {
        ErrorCause io{"Io", std::system_category().message(static_cast<int>(os_errno))};
        if (os_errno == ETIMEDOUT) io = std::move(io).as_timeout();
        cause = std::move(cause).caused_by(std::move(io));
    }
    if (is_connect_phase(code)) cause = std::move(cause).as_connect_failure();
    if (code == CURLE_OPERATION_TIMEDOUT) cause = std::move(cause).as_timeout();
    return cause;
}

bool is_header_text(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte <= 0x7E) || byte == '\t';
    });
}

// Curl calls this for one header line at a time, status line and closing blank line included,
// without a terminating zero. A return value other than the length would fail the transfer, so
// lines of no interest return it too.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // A new answer begins (after a redirect or an interim 1xx).
        transfer.retry_after.reset();
        transfer.retry_after_seen = false;
        transfer.headers_done = false;
        return length;
    }
    // The blank line ends the headers; lines that follow are trailers and are ignored below.
    if (line == "\r\n" || line == "\n") {
        transfer.headers_done = true;
        return length;
    }
    if (transfer.headers_done || transfer.retry_after_seen) return length;
    const size_t colon = line.find(':');
    // Header names ignore case, and HTTP/2 sends them in lower case.
    if (colon == std::string_view::npos || !boost::urls::grammar::ci_is_equal(line.substr(0, colon), "retry-after")) {
        return length;
    }
    // Only the line end is cut off: "Retry-After: 120\r\n" hands " 120" to parse_retry_after(),
    // leading space included.
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
    // Set before the value is checked, so an unusable first value still blocks a later one.
    transfer.retry_after_seen = true;
    if (is_header_text(value)) transfer.retry_after = parse_retry_after(value);
    return length;
}

// Passes decoded body bytes to the sink, or collects them when there is none. Returning 0 for a
// non-empty piece makes curl end the transfer with a write error.
size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    const std::span<const std::byte> piece(reinterpret_cast<const std::byte*>(data), length);
    // Nothing may unwind through curl's C frames.
    try {
        if (transfer.spec.body_sink) {
            if (!transfer.spec.body_sink(piece)) {
                transfer.sink_stopped = true;
                return 0;
            }
        } else {
            std::vector<std::byte>& body = transfer.body;
            // `body` stays within `limit`, so the subtraction below cannot wrap. With a limit of
            // 1000 and 900 bytes held, a piece of 100 still fits and one of 101 is refused.
            const std::size_t limit = transfer.spec.body_limit;
            // Checked on the decoded bytes: a small gzip body can inflate without end.
            if (piece.size() > limit - body.size()) {
                transfer.oversized = true;
                log::warn(log_target, "answer larger than its limit, transfer stopped",
                          {log::text("url", transfer.spec.endpoint), log::number("limit", limit)});
                return 0;
            }
            // Geometric growth, but never a reservation past the limit.
            if (body.size() + piece.size() > body.capacity()) {
                // With 400 bytes held in a capacity of 400, a piece of 100 and a limit of 1000,
                // this reserves 800; the next growth stops at 1000 instead of 1600.
                body.reserve(std::min(limit, std::max(body.size() + piece.size(), 2 * body.capacity())));
            }
            body.insert(body.end(), piece.begin(), piece.end());
        }
    } catch (...) {
        // Also reached when `body` itself cannot grow, not just when the sink throws.
        transfer.sink_failed = true;
        return 0;
    }
    return length;
}

}  // namespace

std::expected<void, ErrorCause> set_up_library() {
    // A function-local static runs once even with concurrent callers, and its result is kept:
    // after a failure, later calls report the same error.
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) return std::unexpected(ErrorCause{"Curl", curl_easy_strerror(code)});
    return {};
}

// The engine behind Client. A transfer holds it by shared_ptr until it completes, while pending
// timer and socket waits hold weak pointers; an idle client can thus go away with waits
// outstanding.
struct Client::Impl : std::enable_shared_from_this<Client::Impl> {
    Impl(asio::any_io_executor executor, ClientOptions options_)
        : options(std::move(options_)), strand(asio::make_strand(executor)), timer(strand) {}

    ~Impl() {
        // Nothing else can reach the client now, so the strand is not needed.
        closing = true;
        // Curl closes its own sockets during the clean-up below, and a queued handler may keep a
        // Watch alive beyond this point. Releasing the descriptor first stops that Watch from
        // closing the same number again.
        for (auto& [fd, watch] : watches) {
            watch->active = false;
            watch->descriptor.release();
        }
        watches.clear();
        for (auto& [easy, transfer] : running) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        running.clear();
        // Clean-up may still call on_socket() and on_timer(); `closing` makes them return before
        // they touch the maps or the timer. The header list goes last because curl keeps a pointer
        // to it, not a copy.
        if (multi != nullptr) curl_multi_cleanup(multi);
        if (headers != nullptr) curl_slist_free_all(headers);
    }

    // Separate from the constructor so that failure can be returned. The destructor frees whatever
    // was created up to that point.
    bool init() {
        multi = curl_multi_init();
        if (multi == nullptr) return false;
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::on_socket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::on_timer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
        headers = curl_slist_append(nullptr, "Accept: */*");
        return headers != nullptr;
    }

    // Curl calls this from inside its own functions to say which events it wants on a socket. It
    // only records the wish and starts waits; it does not drive curl.
    static int on_socket(CURL*, curl_socket_t fd, int what, void* user, void*) {
        auto& self = *static_cast<Impl*>(user);
        if (self.closing) return 0;
        // Curl is done with this descriptor and its number may soon be reused, so the entry must
        // go now. release() also cancels the pending waits.
        if (what == CURL_POLL_REMOVE) {
            if (auto found = self.watches.find(fd); found != self.watches.end()) {
                found->second->active = false;
                found->second->descriptor.release();
                self.watches.erase(found);
            }
            return 0;
        }
        // Inserts an empty pointer for an unknown socket; the branch below fills it or erases it
        // again.
        auto& watch = self.watches[fd];
        if (!watch) {
            watch = std::make_shared<Watch>(self.strand);
            boost::system::error_code ec;
            watch->descriptor.assign(fd, ec);
            if (ec) {
                self.watches.erase(fd);
                // Tells curl that the socket cannot be watched.
                return -1;
            }
        }
        watch->wanted = what;
        self.arm(watch);
        return 0;
    }

    static int on_timer(CURLM*, long timeout_ms, void* user) {
        auto& self = *static_cast<Impl*>(user);
        if (self.closing) return 0;
        // A negative value means that curl needs no timer at present.
        if (timeout_ms < 0) {
            self.timer.cancel();
            return 0;
        }
        // Curl forbids driving the multi handle from inside its callbacks.
        self.timer.expires_after(std::chrono::milliseconds(timeout_ms));
        // Setting a new expiry cancels the previous wait, whose handler then returns on its error
        // code, so one timer is enough. Even a time-out of 0 takes this route.
        self.timer.async_wait(asio::bind_executor(self.strand, [weak = self.weak_from_this()](boost::system::error_code ec) {
            if (ec) return;
            if (auto me = weak.lock()) me->act(CURL_SOCKET_TIMEOUT, 0);
        }));
        return 0;
    }

    // Starts the waits that are wanted and not yet pending. A pending wait that is no longer
    // wanted is not cancelled here; its handler notices and returns.
    void arm(const std::shared_ptr<Watch>& watch) {
        if (!watch->active) return;
        if ((watch->wanted & CURL_POLL_IN) && !watch->reading) {
            watch->reading = true;
            wait(watch, asio::posix::descriptor_base::wait_read, CURL_CSELECT_IN);
        }
        if ((watch->wanted & CURL_POLL_OUT) && !watch->writing) {
            watch->writing = true;
            wait(watch, asio::posix::descriptor_base::wait_write, CURL_CSELECT_OUT);
        }
    }

    // One wait reports one event, so the handler arms again after curl has dealt with it. The
    // handler owns the Watch, which therefore survives its removal from `watches`.
    void wait(const std::shared_ptr<Watch>& watch, asio::posix::descriptor_base::wait_type type, int event) {
        watch->descriptor.async_wait(
            type, asio::bind_executor(strand, [weak = weak_from_this(), watch, event](boost::system::error_code ec) {
                (event == CURL_CSELECT_IN ? watch->reading : watch->writing) = false;
                if (ec || !watch->active) return;
                const int wanted = event == CURL_CSELECT_IN ? CURL_POLL_IN : CURL_POLL_OUT;
                // Curl may have changed its wish while this wait was pending.
                if (!(watch->wanted & wanted)) return;
                auto me = weak.lock();
                if (!me) return;
                // act() can make curl drop this very socket or arm it again through on_socket().
                // The arm() that follows copes with both: it returns when the Watch is inactive
                // and skips a direction that is already pending.
                me->act(watch->descriptor.native_handle(), event);
                me->arm(watch);
            }));
    }

    // May run the header, body, socket and timer callbacks before it returns. Finished transfers
    // are collected right after, since curl announces them in its message queue and not by a
    // callback.
    void act(curl_socket_t fd, int events) {
        int still_running = 0;
        curl_multi_socket_action(multi, fd, events, &still_running);
        collect_finished();
    }

    void collect_finished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Handle and result are copied first: the message becomes invalid once finish()
            // removes the handle.
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            auto found = running.find(easy);
            if (found == running.end()) continue;
            // Taking the pointer out of the map keeps the transfer alive through finish() after
            // its entry is gone.
            std::shared_ptr<Transfer> transfer = std::move(found->second);
            running.erase(found);
            finish(transfer, code);
        }
    }

    void begin(const std::shared_ptr<Transfer>& transfer) {
        // The request was aborted before its turn came.
        if (transfer->state != TransferState::Queued) return;
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            fail(transfer, ErrorCause{"Curl", "a transfer could not be created"});
            return;
        }
        if (const CURLcode code = configure(easy, *transfer); code != CURLE_OK) {
            curl_easy_cleanup(easy);
            fail(transfer, ErrorCause{"Curl", curl_easy_strerror(code)});
            return;
        }
        transfer->easy = easy;
        transfer->state = TransferState::Running;
        running.emplace(easy, transfer);
        // Adding a handle moves no data yet: curl asks for a prompt time-out through on_timer(),
        // and the act() that follows gets the transfer going.
        if (const CURLMcode code = curl_multi_add_handle(multi, easy); code != CURLM_OK) {
            // Undoes the registration above. The handle was not added, so it is freed without
            // being removed from the multi handle.
            running.erase(easy);
            transfer->easy = nullptr;
            curl_easy_cleanup(easy);
            fail(transfer, ErrorCause{"Curl", curl_multi_strerror(code)});
        }
    }

    CURLcode configure(CURL* easy, Transfer& transfer) {
        // A time-out in the request takes precedence over the client's default.
        const auto timeout = transfer.spec.timeout.value_or(options.request_timeout);
        CURLcode code = CURLE_OK;
        // The first failing option stops the rest, and its code is returned. curl_easy_setopt is
        // variadic and converts nothing, so numbers must be passed as long: hence 1L and the
        // casts.
        auto set = [&](CURLoption option, auto value) {
            if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
        };
        set(CURLOPT_URL, transfer.spec.url.c_str());
        set(CURLOPT_PRIVATE, static_cast<void*>(&transfer));
        set(CURLOPT_NOSIGNAL, 1L);
        // A transfer removed while its name is looked up would otherwise wait
        // on the strand for the resolver thread (the whole lookup); the thread
        // is left to finish and free itself instead.
        set(CURLOPT_QUICK_EXIT, 1L);
        set(CURLOPT_HTTPGET, 1L);
        // Curl would otherwise also speak file, ftp, smb and more, also after a redirect.
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, transfer.spec.https_redirects_only ? "https" : "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, 10L);
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
        set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        set(CURLOPT_USERAGENT, options.user_agent.c_str());
        set(CURLOPT_HTTPHEADER, headers);
        set(CURLOPT_ACCEPT_ENCODING, "gzip");
        set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef _WIN32
        set(CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
#endif
        // CURL_BLOB_COPY makes curl copy the certificates during the call, so the local struct may
        // go out of scope. With an empty option curl's default certificates stay in use.
        if (!options.trusted_certificates_pem.empty()) {
            curl_blob certificates{options.trusted_certificates_pem.data(), options.trusted_certificates_pem.size(),
                                   CURL_BLOB_COPY};
            set(CURLOPT_CAINFO_BLOB, &certificates);
        }
        set(CURLOPT_HEADERFUNCTION, &on_header);
        set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
        set(CURLOPT_WRITEFUNCTION, &on_body);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
        return code;
    }

    // Removes and frees the easy handle before the result leaves, whatever the outcome.
    void finish(const std::shared_ptr<Transfer>& transfer, CURLcode code) {
        // Both values must be read before release_easy() frees the handle.
        long status = 0;
        long os_errno = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(transfer->easy, CURLINFO_OS_ERRNO, &os_errno);
        release_easy(*transfer);
        // An HTTP error status is no failure to curl: a 404 arrives with CURLE_OK and goes on as a
        // normal response with status 404.
        if (code != CURLE_OK) {
            fail(transfer, transfer_cause(code, os_errno, *transfer));
            return;
        }
        RawResponse response{transfer->spec.endpoint, std::move(transfer->body), transfer->retry_after,
                             static_cast<std::uint16_t>(std::clamp(status, 0L, 65535L))};
        complete(transfer, {}, SendResult(std::move(response)));
    }

    // The completion gets an empty error code here; the failure travels inside the SendResult.
    // Only abort() passes a code as well.
    void fail(const std::shared_ptr<Transfer>& transfer, ErrorCause cause) {
        InfraError error = InfraError::Transport{transfer->spec.endpoint, std::move(cause)};
        complete(transfer, {}, SendResult(std::unexpected(std::move(error))));
    }

    void abort(const std::shared_ptr<Transfer>& transfer) {
        if (transfer->state == TransferState::Done) return;
        if (transfer->state == TransferState::Running) {
            // Must come before release_easy(), which resets the pointer used as the key.
            running.erase(transfer->easy);
            release_easy(*transfer);
        }
        InfraError error = InfraError::Transport{transfer->spec.endpoint, ErrorCause{"Curl", "the request was aborted"}};
        // A transfer aborted while still queued ends here too; its begin() later finds the state
        // Done and returns.
        complete(transfer, asio::error::operation_aborted, SendResult(std::unexpected(std::move(error))));
    }

    void release_easy(Transfer& transfer) {
        if (transfer.easy == nullptr) return;
        // Curl wants a handle removed from the multi handle before it is freed.
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }

    void complete(const std::shared_ptr<Transfer>& transfer, boost::system::error_code ec, SendResult result) {
        // Set before the completion runs, so that a cancellation arriving later finds nothing left
        // to abort.
        transfer->state = TransferState::Done;
        // Frees what the sink captured now, since the transfer itself may live on a little longer.
        transfer->spec.body_sink = nullptr;
        auto completion = std::move(transfer->completion);
        completion(ec, std::move(result));
        // Dropping what may be the last reference inside a member would free
        // the client under our feet: let a later strand job do it.
        asio::post(strand, [keep_alive = std::move(transfer->client)] {});
    }

    ClientOptions options;
    // Declared before `timer`, which is constructed from it.
    Strand strand;
    asio::steady_timer timer;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    std::unordered_map<curl_socket_t, std::shared_ptr<Watch>> watches;
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> running;
    bool closing = false;
};

std::expected<std::shared_ptr<Client>, ErrorCause> Client::create(std::shared_ptr<runtime::Runtime> runtime,
                                                                   ClientOptions options) {
    // The library must be set up before init() creates the multi handle.
    if (auto set_up = set_up_library(); !set_up) return std::unexpected(std::move(set_up.error()));
    // Reads `runtime` before it is moved into the Client below.
    auto impl = std::make_shared<Impl>(runtime->executor(), std::move(options));
    if (!impl->init()) return std::unexpected(ErrorCause{"Curl", "the transfer engine could not be created"});
    return std::shared_ptr<Client>(new Client(std::move(runtime), std::move(impl)));
}

Client::Client(std::shared_ptr<runtime::Runtime> runtime, std::shared_ptr<Impl> impl)
    : runtime_(std::move(runtime)), impl_(std::move(impl)) {}

Client::~Client() = default;

const ClientOptions& Client::options() const { return impl_->options; }

// Hands out the strand itself, so work run on it is serialised with the transfers, and work that
// blocks it stalls them.
asio::any_io_executor Client::executor() const { return impl_->strand; }

// Makes no curl call on the calling thread: it fills a new Transfer and leaves the rest to the
// strand.
void Client::start(detail::TransferSpec spec, detail::Completion completion, asio::cancellation_slot slot) {
    auto transfer = std::make_shared<Transfer>();
    transfer->spec = std::move(spec);
    transfer->completion = std::move(completion);
    // While the transfer is in `running`, client and transfer own each other; complete() breaks
    // the cycle by giving up this pointer.
    transfer->client = impl_;
    if (slot.is_connected()) {
        // The signal may fire on another thread, so the handler just posts the abort to the
        // strand. Weak pointers keep a slot that outlives the request from holding on to the
        // transfer or the client.
        slot.assign([weak_transfer = std::weak_ptr<Transfer>(transfer), weak_impl = std::weak_ptr<Impl>(impl_),
                     strand = impl_->strand](asio::cancellation_type type) {
            if (type == asio::cancellation_type::none) return;
            asio::post(strand, [weak_transfer, weak_impl] {
                auto impl = weak_impl.lock();
                auto transfer = weak_transfer.lock();
                if (impl && transfer) impl->abort(transfer);
            });
        });
    }
    // Posted after the slot is connected. If a cancellation gets in first, abort() runs before
    // begin() and the request does not reach curl.
    asio::post(impl_->strand, [impl = impl_, transfer = std::move(transfer)] { impl->begin(transfer); });
}

}  // namespace zendrift::http
