/*
 * Turns a profile name into a 32-bit account number with one HTTP request. resolve_vanity copies
 * the key under key_lock_, builds the URL and passes it to resolve_at, which sends it, checks the
 * status, decodes the body and leaves the verdict to resolve_result. A failure reported at one of
 * these stages ends the chain and comes back as a ServiceError in the expected value. set_key
 * takes the same lock, so it may run alongside a resolution.
 */
#include "infra/steam/steam_client.hpp"

#include <utility>

#include <boost/url/url.hpp>
#include <fmt/format.h>

#include "infra/api/requests.hpp"
#include "infra/http/request.hpp"
#include "infra/steam/normalize_key.hpp"

namespace zendrift::steam {

namespace {

namespace asio = boost::asio;

constexpr std::string_view RESOLVE_PATH = "/ISteamUser/ResolveVanityURL/v1/";
constexpr StaticText RESOLUTION_LABEL = "vanity URL resolution";
// Required value of the upper 32 bits of a parsed id; the lower 32 bits are the account.
constexpr std::uint64_t INDIVIDUAL_ACCOUNT_BLOCK = 0x1100001;

using Resolved = std::expected<std::uint32_t, ServiceError>;

ServiceError invalid(std::string reason) {
    return error::map_infra_error(InfraError{InfraError::Invalid{RESOLUTION_LABEL, std::move(reason)}});
}

// One optional leading "+", then decimal digits only, within 64 bits.
std::optional<std::uint64_t> parse_steam_id(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so the arithmetic cannot wrap. With value 1844674407370955161,
        // digit 5 passes and gives exactly UINT64_MAX, while digit 6 lowers the limit to
        // 1844674407370955160 and is rejected.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Takes both parameters by value because the coroutine frame must own them: resolve_vanity has
// returned by the time the request completes.
asio::awaitable<Resolved> resolve_at(std::shared_ptr<http::Client> http, boost::urls::url url) {
    auto sending = http::send(http, url);
    auto response = co_await std::move(sending);
    if (!response) co_return std::unexpected(error::map_infra_error(std::move(response.error())));
    // Steam answers a refused key with 403, which would otherwise read as an unexpected answer.
    if (response->status == 403) co_return std::unexpected(ServiceError{ServiceError::SteamKeyRejected{}});
    auto body = http::check_status(std::move(*response));
    if (!body) co_return std::unexpected(error::map_infra_error(std::move(body.error())));
    auto resolution = api::decode_vanity_resolution(http::body_text(*body));
    if (!resolution) co_return std::unexpected(error::map_infra_error(std::move(resolution.error())));
    co_return resolve_result(*resolution);
}

}  // namespace

std::shared_ptr<SteamClient> SteamClient::create(std::shared_ptr<http::Client> http,
                                                 std::optional<std::string_view> key, std::string base) {
    return std::make_shared<SteamClient>(std::move(http), normalize_key(key), std::move(base));
}

SteamClient::SteamClient(std::shared_ptr<http::Client> http, std::optional<std::string> key, std::string base)
    : http_(std::move(http)), base_(std::move(base)), key_(std::move(key)) {}

void SteamClient::set_key(std::optional<std::string_view> key) {
    std::optional<std::string> normalized = normalize_key(key);
    // Normalizing happens before locking, so the lock covers only the move.
    const std::lock_guard lock(key_lock_);
    key_ = std::move(normalized);
}

// Not a coroutine itself: the key check and URL building run during the call, so `name` need not
// outlive it. Early failures are wrapped in ready awaitables to keep one return type.
asio::awaitable<Resolved> SteamClient::resolve_vanity(std::string_view name) const {
    std::optional<std::string> key;
    {
        const std::lock_guard lock(key_lock_);
        key = key_;
    }
    if (!key) return api::detail::ready<Resolved>(std::unexpected(ServiceError{ServiceError::SteamKeyRequired{}}));
    const api::QueryPairs query{{"key", std::move(*key)}, {"vanityurl", std::string(name)}};
    auto url = api::build_url(base_, RESOLVE_PATH, query);
    if (!url) return api::detail::ready<Resolved>(std::unexpected(error::map_infra_error(std::move(url.error()))));
    return resolve_at(http_, std::move(*url));
}

std::expected<std::uint32_t, ServiceError> resolve_result(const api::Resolution& resolution) {
    if (resolution.success == 1) {
        if (!resolution.steamid) return std::unexpected(invalid("success without a SteamID"));
        const auto id = parse_steam_id(*resolution.steamid);
        if (!id || (*id >> 32) != INDIVIDUAL_ACCOUNT_BLOCK) {
            return std::unexpected(invalid(fmt::format("`{}` is not an individual SteamID64", *resolution.steamid)));
        }
        // For example, 76561197960265729 is 0x0110000100000001: the upper half matches the block
        // and the lower half gives account 1.
        return static_cast<std::uint32_t>(*id & 0xFFFFFFFFu);
    }
    if (resolution.success == 42) return std::unexpected(ServiceError{ServiceError::NotFound{}});
    return std::unexpected(invalid(fmt::format("unexpected result code {}", resolution.success)));
}

}  // namespace zendrift::steam
