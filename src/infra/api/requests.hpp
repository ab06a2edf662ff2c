#pragma once
// Requests to the statistics API: the client record, the request record with
// its ordered query, the address builder, the generic JSON read, the Steam
// profile and build reads, one builder per request the services send, and
// the source of updates.
//
// Awaitable reads take their arguments by reference but copy what they need
// before returning; still build arguments as named locals rather than inside
// the co_await expression (a g++ 12 fault destroys such temporaries twice).

#include <concepts>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/asio/awaitable.hpp>
#include <boost/url/url.hpp>
#include <fmt/format.h>

#include "domain/game_records.hpp"
#include "infra/error.hpp"
#include "infra/http/client.hpp"
#include "infra/http/request.hpp"

namespace zendrift::api {

inline constexpr std::string_view STATISTICS_API_BASE = "https://api.deadlock-api.com";
// A reserved name: no release server exists yet, and a default must never
// point at a host someone else could claim.
inline constexpr std::string_view DEFAULT_MANIFEST_URL = "https://updates.zendrift.example/latest.json";

struct ApiClient {
    // "english" or "french": the language of the asset names.
    std::string language;
    std::shared_ptr<http::Client> http;
    std::string base = std::string(STATISTICS_API_BASE);
};

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

struct ApiRequest {
    // Begins with "/", identifiers already written in decimal.
    std::string path;
    // In wire order.
    QueryPairs query;
};

// Appends (key, the value's display text): integers in decimal, booleans as
// "true" or "false", texts unchanged.
template <class T>
    requires std::same_as<T, bool>
ApiRequest push_query(ApiRequest request, std::string_view key, T value) {
    request.query.emplace_back(std::string(key), value ? "true" : "false");
    return request;
}
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
ApiRequest push_query(ApiRequest request, std::string_view key, T value) {
    request.query.emplace_back(std::string(key), fmt::to_string(value));
    return request;
}
ApiRequest push_query(ApiRequest request, std::string_view key, std::string_view value);

// application/x-www-form-urlencoded bytes: letters, digits, "*-._" kept, a
// space as "+", every other byte as %XX with upper-case digits.
std::string form_urlencode(std::string_view text);

// base + path parsed (InvalidUrl naming that whole text), then "?" and the
// encoded pairs unless the query is empty.
std::expected<boost::urls::url, InfraError> build_url(std::string_view base, std::string_view path,
                                                      const QueryPairs& query);

namespace detail {

template <class Decoder>
using Decoded = std::invoke_result_t<Decoder&, std::string_view>;

template <class T>
boost::asio::awaitable<T> ready(T value) {
    co_return std::move(value);
}

template <class Decoder>
boost::asio::awaitable<Decoded<Decoder>> get_and_decode(std::shared_ptr<http::Client> http, boost::urls::url url,
                                                        Decoder decode) {
    auto getting = http::get(http, url);
    auto body = co_await std::move(getting);
    if (!body) co_return std::unexpected(std::move(body.error()));
    co_return decode(http::body_text(*body));
}

}  // namespace detail

// GET on the statistics API, a 2xx required, the body given to `decode`
// (a function from the body text to std::expected<T, InfraError>).
template <class Decoder>
boost::asio::awaitable<detail::Decoded<std::decay_t<Decoder>>> get_json(const ApiClient& client,
                                                                        const ApiRequest& request, Decoder&& decode) {
    using Result = detail::Decoded<std::decay_t<Decoder>>;
    auto url = build_url(client.base, request.path, request.query);
    if (!url) return detail::ready<Result>(Result(std::unexpected(std::move(url.error()))));
    return detail::get_and_decode(client.http, std::move(*url), std::decay_t<Decoder>(std::forward<Decoder>(decode)));
}

// A 404 means no profile and gives an empty list.
boost::asio::awaitable<std::expected<std::vector<domain::PlayerProfile>, InfraError>> fetch_steam_profiles(
    const ApiClient& client, const ApiRequest& request);

// One request for all identifiers, none for an empty list.
boost::asio::awaitable<std::expected<std::vector<domain::PlayerProfile>, ServiceError>> players_steam(
    const ApiClient& client, std::span<const std::uint32_t> account_ids);

boost::asio::awaitable<std::expected<std::optional<domain::HeroBuild>, ServiceError>> fetch_build(
    const ApiClient& client, std::uint32_t build_id);

// The average-badge range of a chosen rank bracket.
struct BadgeBounds {
    std::uint32_t min_average_badge = 0;
    std::uint32_t max_average_badge = 0;
};

// One builder per request of the statistics API, query pairs in wire order.
ApiRequest steam_profiles_request(std::span<const std::uint32_t> account_ids);
ApiRequest steam_search_request(std::string_view name);
ApiRequest rank_request(std::uint32_t account_id);
ApiRequest match_history_request(std::uint32_t account_id);
ApiRequest mate_stats_request(std::uint32_t account_id);
ApiRequest player_hero_stats_request(std::uint32_t account_id);
ApiRequest player_item_stats_request(std::uint32_t hero_id, std::uint32_t account_id);
ApiRequest player_build_stats_request(std::uint32_t hero_id, std::uint32_t account_id);
ApiRequest match_metadata_request(std::uint64_t match_id);
ApiRequest hero_assets_request(const ApiClient& client);
ApiRequest item_assets_request(const ApiClient& client);
ApiRequest rank_assets_request(const ApiClient& client);
ApiRequest hero_stats_request(std::int64_t min_unix_timestamp, std::optional<BadgeBounds> bounds);
ApiRequest hero_ban_stats_request(std::int64_t min_unix_timestamp, std::optional<BadgeBounds> bounds);
ApiRequest hero_counter_stats_request(std::int64_t min_unix_timestamp, std::optional<BadgeBounds> bounds);
ApiRequest hero_synergy_stats_request(std::int64_t min_unix_timestamp, std::optional<BadgeBounds> bounds);
ApiRequest hero_item_stats_request(std::uint32_t hero_id, std::int64_t min_unix_timestamp,
                                   std::optional<BadgeBounds> bounds);
ApiRequest hero_build_stats_request(std::uint32_t hero_id, std::int64_t min_unix_timestamp,
                                    std::optional<BadgeBounds> bounds);
ApiRequest build_request(std::uint32_t build_id);

// Where updates are read from, made once at start-up.
struct UpdateSource {
    boost::urls::url manifest_url;
    std::filesystem::path updates_dir;
    std::shared_ptr<http::Client> http;

    // InvalidUrl naming the address text when it does not parse.
    static std::expected<UpdateSource, InfraError> create(std::shared_ptr<http::Client> http,
                                                          std::string_view manifest_address,
                                                          std::filesystem::path updates_dir);
};

}  // namespace zendrift::api
