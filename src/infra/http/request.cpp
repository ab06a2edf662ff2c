/*
 * Turns a URL and options into a transfer on the client and brings the result back to the awaiting
 * task. Both send overloads go through start_send, which copies the address into a spec;
 * SendInitiation then starts the client with a completion that posts the result to the task's own
 * executor. get adds the status check on top, through a coroutine that owns its arguments. The
 * Retry-After parser stands apart and touches no shared state.
 */
#include "infra/http/request.hpp"

#include <limits>
#include <utility>

#include <boost/asio/append.hpp>
#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/url/url.hpp>

#include "domain/text/unicode.hpp"

namespace zendrift::http {

namespace asio = boost::asio;

namespace {

struct SendInitiation {
    template <class Handler>
    void operator()(Handler&& handler, std::shared_ptr<Client> client, detail::TransferSpec spec) const {
        // Slot and executor are read before the handler is moved into the completion below.
        auto slot = asio::get_associated_cancellation_slot(handler);
        // Keeps the awaiting side's context from running out of work while the transfer is
        // elsewhere; a handler without an executor gets the client's.
        auto work = asio::make_work_guard(asio::get_associated_executor(handler, client->executor()));
        // The slot is cleared on the awaiting side's executor, where aborts are
        // emitted: a slot may not be touched from two threads at once.
        detail::Completion completion = [handler = std::forward<Handler>(handler), work = std::move(work),
                                         slot](boost::system::error_code ec, SendResult result) mutable {
            auto executor = work.get_executor();
            asio::post(executor, [slot, handler = std::move(handler), ec, result = std::move(result)]() mutable {
                // Cleared before the task resumes, so a later abort cannot reach the finished
                // transfer.
                if (slot.is_connected()) slot.clear();
                std::move(handler)(ec, std::move(result));
            });
            // Released only after the post, when the queued handler itself counts as work.
            work.reset();
        };
        client->start(std::move(spec), std::move(completion), slot);
    }
};

// Not a coroutine: the spec is built during the call, while the view is still valid, but the
// transfer starts only when the result is awaited.
asio::awaitable<SendResult> start_send(const std::shared_ptr<Client>& client, boost::urls::url_view url,
                                       SendOptions options) {
    // A redirect off https would send the query again in clear, and the
    // Steam Web API request carries the user's key in it.
    const bool https_only = options.https_redirects_only || url.scheme_id() == boost::urls::scheme::https;
    detail::TransferSpec spec{std::string(url.buffer()), endpoint_label(url), options.timeout,
                              std::move(options.body_sink), options.body_limit, https_only};
    return asio::async_initiate<const asio::use_awaitable_t<>&, void(boost::system::error_code, SendResult)>(
        SendInitiation{}, asio::use_awaitable, client, std::move(spec));
}

// Client and address are taken by value because a coroutine body first runs when awaited;
// references could dangle by then.
asio::awaitable<std::expected<std::vector<std::byte>, InfraError>> get_owned(std::shared_ptr<Client> client,
                                                                            boost::urls::url url,
                                                                            std::size_t body_limit) {
    SendOptions options;
    options.body_limit = body_limit;
    auto sending = send(client, url, std::move(options));
    SendResult response = co_await std::move(sending);
    if (!response) co_return std::unexpected(std::move(response.error()));
    co_return check_status(std::move(*response));
}

}  // namespace

std::string endpoint_label(const boost::urls::url_view& url) {
    std::string label(url.encoded_host());
    label += url.encoded_path();
    return label;
}

asio::awaitable<SendResult> send(const std::shared_ptr<Client>& client, boost::urls::url_view url) {
    return start_send(client, url, SendOptions{});
}

asio::awaitable<SendResult> send(const std::shared_ptr<Client>& client, boost::urls::url_view url,
                                 SendOptions options) {
    return start_send(client, url, std::move(options));
}

// Any status outside 200 to 299 is an error, so 304 is one too; an empty 204 succeeds with an
// empty vector.
std::expected<std::vector<std::byte>, InfraError> check_status(RawResponse response) {
    if (response.status >= 200 && response.status <= 299) return std::move(response.body);
    return std::unexpected(
        InfraError{InfraError::Status{std::move(response.endpoint), response.status, response.retry_after}});
}

asio::awaitable<std::expected<std::vector<std::byte>, InfraError>> get(const std::shared_ptr<Client>& client,
                                                                      boost::urls::url_view url,
                                                                      std::size_t body_limit) {
    return get_owned(client, boost::urls::url(url), body_limit);
}

std::optional<std::chrono::seconds> parse_retry_after(std::string_view value) {
    std::string_view digits = text::trim_white_space(value);
    // One plus sign is accepted: "+120" gives 120, while "++5" and "-5" give none.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t seconds = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so nothing wraps: after 1844674407370955161 a 5 still fits and
        // gives the 64-bit maximum, a 6 is refused.
        if (seconds > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        seconds = seconds * 10 + digit;
    }
    // The delay is held in signed seconds: a wait beyond their range is as good as forever.
    constexpr auto longest = static_cast<std::uint64_t>(std::chrono::seconds::max().count());
    // Clamped before the cast, which could otherwise turn a huge delay negative.
    return std::chrono::seconds(static_cast<std::chrono::seconds::rep>(std::min(seconds, longest)));
}

}  // namespace zendrift::http
