#pragma once
// The one HTTP client of the program: a libcurl multi handle driven by Asio.
// Every curl call (adding, reading, removing and cleaning up transfers) runs
// on the client's own strand; requests only ever wait, never block a thread.
//
// The client runs on a runtime's workers, and its strand, timer and sockets
// belong to that runtime: so the client holds a reference to the runtime,
// and the runtime cannot be destroyed before the last client goes. The
// runtime's own rule applies through it: the reference that releases the
// runtime must not be dropped on one of its threads.

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/system/error_code.hpp>

#include <fmt/format.h>

#include "infra/error.hpp"
#include "infra/http/response.hpp"
#include "infra/runtime/runtime.hpp"
#include "platform/build_version.hpp"

namespace zendrift::http {

struct ClientOptions {
    // Establishing the connection, TLS included.
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(10)};
    // From the start of connecting until the last byte of the body.
    std::chrono::milliseconds request_timeout{std::chrono::seconds(30)};
    std::string user_agent = fmt::format("zendrift/{}", platform::build_version);
    // PEM certificates trusted in place of the system's store. The program
    // leaves it empty; tests set it to reach their own loopback TLS server.
    std::string trusted_certificates_pem;
};

namespace detail {

// What one transfer needs, fixed before anything is sent.
struct TransferSpec {
    std::string url;
    std::string endpoint;
    std::optional<std::chrono::milliseconds> timeout;
    BodySink body_sink;
    // Bytes of decoded body kept in memory at most; unused with a sink.
    std::size_t body_limit = 0;
    bool https_redirects_only = false;
};

// Called once on the client's strand; it must hand the result on to the
// awaiting side's executor rather than resume it in place.
using Completion = std::move_only_function<void(boost::system::error_code, SendResult)>;

}  // namespace detail

// Sets libcurl up for the whole process, once; later calls give the first
// call's result. The program calls it before any other thread starts:
// curl_global_init is thread-safe only in some builds of libcurl 7.84 and
// later, and runs beside nothing else otherwise.
std::expected<void, ErrorCause> set_up_library();

class Client {
public:
    // Fails only when libcurl cannot be set up; start-up stops then. Sets it
    // up itself when nothing did before (the tests).
    static std::expected<std::shared_ptr<Client>, ErrorCause> create(std::shared_ptr<runtime::Runtime> runtime,
                                                                      ClientOptions options = {});

    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    const ClientOptions& options() const;
    boost::asio::any_io_executor executor() const;

    // The engine under http::send. A terminal cancellation through `slot`
    // removes the transfer at once and completes with operation_aborted.
    void start(detail::TransferSpec spec, detail::Completion completion, boost::asio::cancellation_slot slot);

    struct Impl;

private:
    Client(std::shared_ptr<runtime::Runtime> runtime, std::shared_ptr<Impl> impl);
    // Declared first, so released last: the engine may still use the runtime as it goes.
    std::shared_ptr<runtime::Runtime> runtime_;
    std::shared_ptr<Impl> impl_;
};

}  // namespace zendrift::http
