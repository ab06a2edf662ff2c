#pragma once
// Sending a GET through the shared client, and reading what comes back.
//
// Aborting the awaiting task (a terminal cancellation on its slot) drops the
// request at once; the task then ends with operation_aborted as with any
// other Asio wait, so an aborted request is never mistaken for a failure.

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/awaitable.hpp>
#include <boost/url/url_view.hpp>

#include "infra/error.hpp"
#include "infra/http/client.hpp"
#include "infra/http/response.hpp"

namespace zendrift::http {

// The most a body kept in memory may hold once decoded: a larger answer
// ends the transfer as it arrives and fails as a Transport error.
// JSON answers (statistics API, Steam, manifest): room for the longest lists,
// yet several at once stay harmless.
inline constexpr std::size_t JSON_BODY_LIMIT = std::size_t{32} << 20;
// Avatars and icons are tens of kilobytes; no picture the program shows comes near.
inline constexpr std::size_t PICTURE_BODY_LIMIT = std::size_t{16} << 20;

struct SendOptions {
    // Replaces the client's whole-request time-out for this request alone.
    std::optional<std::chrono::milliseconds> timeout;
    // With a sink the body is handed over piece by piece and not kept; the
    // sink bounds it itself and body_limit does not apply.
    BodySink body_sink;
    std::size_t body_limit = JSON_BODY_LIMIT;
    // A request that starts on https never follows a redirect off it; this
    // holds a plain http one to https redirects as well.
    bool https_redirects_only = false;
};

// The address's host immediately followed by its path: no scheme, port, user
// information, query or fragment.
std::string endpoint_label(const boost::urls::url_view& url);

// Every status is an answer here; only a failure to get one is an error
// (Transport, telling whether it failed while connecting or by time-out).
// Both take what they need from their arguments before returning, so the
// address may go away while the request runs.
boost::asio::awaitable<SendResult> send(const std::shared_ptr<Client>& client, boost::urls::url_view url);
boost::asio::awaitable<SendResult> send(const std::shared_ptr<Client>& client, boost::urls::url_view url,
                                        SendOptions options);

// The body of a 2xx answer, or Status with the endpoint, code and delay.
std::expected<std::vector<std::byte>, InfraError> check_status(RawResponse response);

// send with only the body limit, then check_status.
boost::asio::awaitable<std::expected<std::vector<std::byte>, InfraError>> get(
    const std::shared_ptr<Client>& client, boost::urls::url_view url, std::size_t body_limit = JSON_BODY_LIMIT);

// Whole seconds of a Retry-After value; none for the date form or anything
// that is not a plain unsigned 64-bit decimal number.
std::optional<std::chrono::seconds> parse_retry_after(std::string_view value);

}  // namespace zendrift::http
