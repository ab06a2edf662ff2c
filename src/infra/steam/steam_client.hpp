#pragma once
// The Steam Web API client: resolves a custom profile name to an account with
// the user's key, which may be replaced while the program runs.

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <boost/asio/awaitable.hpp>

#include "infra/api/steam_reply.hpp"
#include "infra/error.hpp"
#include "infra/http/client.hpp"

namespace zendrift::steam {

inline constexpr std::string_view STEAM_WEB_API_BASE = "https://api.steampowered.com";

class SteamClient {
public:
    // The key passes through steam::normalize_key.
    static std::shared_ptr<SteamClient> create(std::shared_ptr<http::Client> http, std::optional<std::string_view> key,
                                               std::string base = std::string(STEAM_WEB_API_BASE));

    SteamClient(std::shared_ptr<http::Client> http, std::optional<std::string> key, std::string base);
    SteamClient(const SteamClient&) = delete;
    SteamClient& operator=(const SteamClient&) = delete;

    void set_key(std::optional<std::string_view> key);

    // The key is copied when the call is made: replacing it afterwards does
    // not change this resolution. No key gives SteamKeyRequired, nothing sent.
    boost::asio::awaitable<std::expected<std::uint32_t, ServiceError>> resolve_vanity(std::string_view name) const;

private:
    std::shared_ptr<http::Client> http_;
    std::string base_;
    mutable std::mutex key_lock_;
    std::optional<std::string> key_;
};

// success 1 with an individual SteamID64 gives its account; 42 NotFound;
// anything else UnexpectedResponse.
std::expected<std::uint32_t, ServiceError> resolve_result(const api::Resolution& resolution);

}  // namespace zendrift::steam
