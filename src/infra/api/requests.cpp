/*
 * Builds the requests to the statistics API and sends some of them. A request is a path plus an
 * ordered list of unescaped query pairs, gathered through push_query; build_url later joins it to
 * the client's base address and does the escaping. Profile fetches run through send_for_profiles,
 * which gives status 404 a meaning of its own. The functions meant for callers outside this layer
 * pass through mapped, which turns an InfraError into a ServiceError. UpdateSource::create shares
 * the address check with build_url.
 */
#include "infra/api/requests.hpp"

#include <boost/url/encode.hpp>
#include <boost/url/grammar/alnum_chars.hpp>
#include <boost/url/grammar/lut_chars.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/pct_string_view.hpp>

#include "infra/api/assets.hpp"
#include "infra/api/players.hpp"

namespace zendrift::api {

namespace {

namespace asio = boost::asio;

// The schemes for which parse_address demands a host. Others, such as file, may go without one.
bool is_special_scheme(boost::urls::scheme id) {
    using boost::urls::scheme;
    return id == scheme::http || id == scheme::https || id == scheme::ws || id == scheme::wss || id == scheme::ftp;
}

// An absolute address; like a WHATWG parser, an http(s) address without a host is refused.
std::expected<boost::urls::url, std::string> parse_address(std::string_view text) {
    // parse_uri demands a scheme, so a bare "/v1/builds" fails here.
    auto parsed = boost::urls::parse_uri(text);
    if (!parsed) return std::unexpected(fmt::format("not an absolute URL ({})", parsed.error().message()));
    if (is_special_scheme(parsed->scheme_id()) && parsed->encoded_host().empty()) {
        return std::unexpected(std::string("the address has no host"));
    }
    // The parsed view only points into the caller's text; this copy owns its characters and may
    // outlive it.
    return boost::urls::url(*parsed);
}

// Ids 3, 5 and 8 give "3,5,8"; no ids give an empty string.
std::string join_ids(std::span<const std::uint32_t> ids) { return fmt::format("{}", fmt::join(ids, ",")); }

// Adds both limits or neither, after the pairs already present.
ApiRequest with_bounds(ApiRequest request, const std::optional<BadgeBounds>& bounds) {
    if (!bounds) return request;
    request = push_query(std::move(request), "min_average_badge", bounds->min_average_badge);
    return push_query(std::move(request), "max_average_badge", bounds->max_average_badge);
}

// Shared shape of the simple analytics requests. Timestamp 1000 with bounds 50 and 86 gives
// min_unix_timestamp=1000, min_average_badge=50, max_average_badge=86, in that order.
ApiRequest meta_request(std::string path, std::int64_t min_unix_timestamp, const std::optional<BadgeBounds>& bounds) {
    return with_bounds(push_query(ApiRequest{std::move(path), {}}, "min_unix_timestamp", min_unix_timestamp), bounds);
}

ApiRequest language_request(std::string path, const ApiClient& client) {
    return push_query(ApiRequest{std::move(path), {}}, "language", std::string_view(client.language));
}

// Both parameters are taken by value so that the coroutine frame owns them. The caller's function
// has already returned when this body runs, and references to its locals would dangle.
asio::awaitable<std::expected<std::vector<domain::PlayerProfile>, InfraError>> send_for_profiles(
    std::shared_ptr<http::Client> http, boost::urls::url url) {
    auto sending = http::send(http, url);
    auto response = co_await std::move(sending);
    if (!response) co_return std::unexpected(std::move(response.error()));
    // Status 404 means that no profile was found, which is an empty list and not an error. The
    // test has to stay ahead of check_status, which deals with the status in general.
    if (response->status == 404) co_return std::vector<domain::PlayerProfile>{};
    auto body = http::check_status(std::move(*response));
    if (!body) co_return std::unexpected(std::move(body.error()));
    co_return decode_steam_profiles(http::body_text(*body));
}

// Awaits a reading and translates only its error; a value is moved through unchanged. The inner
// awaitable is owned by this frame and starts when it is awaited here.
template <class T>
asio::awaitable<std::expected<T, ServiceError>> mapped(asio::awaitable<std::expected<T, InfraError>> reading) {
    auto result = co_await std::move(reading);
    if (!result) co_return std::unexpected(error::map_infra_error(std::move(result.error())));
    co_return std::move(*result);
}

}  // namespace

// Takes the request and gives it back, so calls can be nested or chained with std::move. Key and
// value are copied and stored raw: escaping them before this call would escape them twice.
// Repeated keys are kept.
ApiRequest push_query(ApiRequest request, std::string_view key, std::string_view value) {
    request.query.emplace_back(std::string(key), std::string(value));
    return request;
}

// Encodes one key or value as an HTML form does: "a b&c" becomes "a+b%26c".
std::string form_urlencode(std::string_view text) {
    namespace grammar = boost::urls::grammar;
    // "+" is not in the kept set, so a real plus becomes "%2B" and cannot be mistaken for a space.
    static constexpr grammar::lut_chars kept = grammar::lut_chars(grammar::alnum_chars) + "*-._";
    boost::urls::encoding_opts options;
    options.space_as_plus = true;
    return boost::urls::encode(text, kept, options);
}

std::expected<boost::urls::url, InfraError> build_url(std::string_view base, std::string_view path,
                                                      const QueryPairs& query) {
    std::string text;
    text.reserve(base.size() + path.size());
    text.append(base).append(path);
    auto url = parse_address(text);
    // The text can be moved into the error because the failure reason is a string of its own.
    if (!url) return std::unexpected(InfraError{InfraError::InvalidUrl{std::move(text), std::move(url.error())}});
    // Returning early keeps a bare "?" off the end of an address without a query.
    if (query.empty()) return std::move(*url);
    std::string encoded;
    for (const auto& [key, value] : query) {
        // After the first pair the text holds at least "=", so this test separates the pairs
        // correctly even when a key and value are empty.
        if (!encoded.empty()) encoded += '&';
        encoded += form_urlencode(key);
        encoded += '=';
        encoded += form_urlencode(value);
    }
    // The serializer only writes unreserved bytes, "+", "=", "&" and valid escapes.
    url->set_encoded_query(boost::urls::make_pct_string_view(encoded).value());
    return std::move(*url);
}

// Not a coroutine itself: the address is built during the call, and the coroutine gets its own
// client pointer and URL. The two references therefore need to live only until this function
// returns.
asio::awaitable<std::expected<std::vector<domain::PlayerProfile>, InfraError>> fetch_steam_profiles(
    const ApiClient& client, const ApiRequest& request) {
    using Result = std::expected<std::vector<domain::PlayerProfile>, InfraError>;
    auto url = build_url(client.base, request.path, request.query);
    // A bad address is reported through an awaitable too, so callers handle it like a failed
    // sending.
    if (!url) return detail::ready<Result>(Result(std::unexpected(std::move(url.error()))));
    return send_for_profiles(client.http, std::move(*url));
}

asio::awaitable<std::expected<std::vector<domain::PlayerProfile>, ServiceError>> players_steam(
    const ApiClient& client, std::span<const std::uint32_t> account_ids) {
    using Result = std::expected<std::vector<domain::PlayerProfile>, ServiceError>;
    // No ids means no profiles, so nothing is sent.
    if (account_ids.empty()) return detail::ready<Result>(Result(std::vector<domain::PlayerProfile>{}));
    // This local is gone before the awaitable runs, which works because fetch_steam_profiles has
    // read it by then.
    const ApiRequest request = steam_profiles_request(account_ids);
    return mapped(fetch_steam_profiles(client, request));
}

// The value is none when the answer lists no build, which is different from an error.
asio::awaitable<std::expected<std::optional<domain::HeroBuild>, ServiceError>> fetch_build(const ApiClient& client,
                                                                                          std::uint32_t build_id) {
    const ApiRequest request = build_request(build_id);
    return mapped(get_json(client, request, decode_hero_build));
}

// All ids travel in one pair: 3 and 5 are stored as "3,5" and appear in the address as
// account_ids=3%2C5.
ApiRequest steam_profiles_request(std::span<const std::uint32_t> account_ids) {
    return push_query(ApiRequest{"/v1/players/steam", {}}, "account_ids", std::string_view(join_ids(account_ids)));
}

// The name is passed as typed, since build_url escapes it. The limit asks for at most 8 profiles.
ApiRequest steam_search_request(std::string_view name) {
    return push_query(push_query(ApiRequest{"/v1/players/steam-search", {}}, "search_query", name), "limit", 8);
}

ApiRequest rank_request(std::uint32_t account_id) {
    return ApiRequest{fmt::format("/v1/players/{}/rank", account_id), {}};
}

ApiRequest match_history_request(std::uint32_t account_id) {
    return ApiRequest{fmt::format("/v1/players/{}/match-history", account_id), {}};
}

// Asks for teammates with at least 2 matches, which leaves out one-time mates.
ApiRequest mate_stats_request(std::uint32_t account_id) {
    return push_query(ApiRequest{fmt::format("/v1/players/{}/mate-stats", account_id), {}}, "min_matches_played", 2);
}

// The account goes into the query here, not the path, under a plural key even though it is a
// single id.
ApiRequest player_hero_stats_request(std::uint32_t account_id) {
    return push_query(ApiRequest{"/v1/players/hero-stats", {}}, "account_ids", account_id);
}

// Same path as hero_item_stats_request, but narrowed to one account. The lowest match count of 1
// and a start time of 0, the Unix epoch, ask for the player's whole record.
ApiRequest player_item_stats_request(std::uint32_t hero_id, std::uint32_t account_id) {
    ApiRequest request{"/v1/analytics/item-stats", {}};
    request = push_query(std::move(request), "hero_id", hero_id);
    request = push_query(std::move(request), "account_id", account_id);
    request = push_query(std::move(request), "min_matches", 1);
    return push_query(std::move(request), "min_unix_timestamp", 0);
}

// The hero key is "hero_ids" on this path but "hero_id" on the item statistics path; the two are
// not interchangeable spellings here.
ApiRequest player_build_stats_request(std::uint32_t hero_id, std::uint32_t account_id) {
    ApiRequest request{"/v1/analytics/hero-build-stats", {}};
    request = push_query(std::move(request), "hero_ids", hero_id);
    request = push_query(std::move(request), "account_id", account_id);
    request = push_query(std::move(request), "min_matches", 1);
    return push_query(std::move(request), "min_unix_timestamp", 0);
}

// Match ids are 64 bits wide, unlike the 32-bit account, hero and build ids.
ApiRequest match_metadata_request(std::uint64_t match_id) {
    return ApiRequest{fmt::format("/v1/matches/{}/metadata", match_id), {}};
}

// Besides the language, this asks for active heroes only; the item and rank requests have no such
// filter.
ApiRequest hero_assets_request(const ApiClient& client) {
    ApiRequest request = push_query(ApiRequest{"/v1/assets/heroes", {}}, "only_active", true);
    return push_query(std::move(request), "language", std::string_view(client.language));
}

ApiRequest item_assets_request(const ApiClient& client) {
    return language_request("/v1/assets/items/by-type/upgrade", client);
}

ApiRequest rank_assets_request(const ApiClient& client) { return language_request("/v1/assets/ranks", client); }

// Without bounds the request carries the timestamp alone.
ApiRequest hero_stats_request(std::int64_t min_unix_timestamp, std::optional<BadgeBounds> bounds) {
    return meta_request("/v1/analytics/hero-stats", min_unix_timestamp, bounds);
}

ApiRequest hero_ban_stats_request(std::int64_t min_unix_timestamp, std::optional<BadgeBounds> bounds) {
    return meta_request("/v1/analytics/hero-ban-stats", min_unix_timestamp, bounds);
}

// The lane filter is sent explicitly as false, ahead of the time and badge limits. The synergy
// request does the same.
ApiRequest hero_counter_stats_request(std::int64_t min_unix_timestamp, std::optional<BadgeBounds> bounds) {
    ApiRequest request = push_query(ApiRequest{"/v1/analytics/hero-counter-stats", {}}, "same_lane_filter", false);
    return with_bounds(push_query(std::move(request), "min_unix_timestamp", min_unix_timestamp), bounds);
}

ApiRequest hero_synergy_stats_request(std::int64_t min_unix_timestamp, std::optional<BadgeBounds> bounds) {
    ApiRequest request = push_query(ApiRequest{"/v1/analytics/hero-synergy-stats", {}}, "same_lane_filter", false);
    return with_bounds(push_query(std::move(request), "min_unix_timestamp", min_unix_timestamp), bounds);
}

// Unlike the player variant, this sends no account and no lowest match count, and takes the start
// time from the caller.
ApiRequest hero_item_stats_request(std::uint32_t hero_id, std::int64_t min_unix_timestamp,
                                   std::optional<BadgeBounds> bounds) {
    ApiRequest request = push_query(ApiRequest{"/v1/analytics/item-stats", {}}, "hero_id", hero_id);
    return with_bounds(push_query(std::move(request), "min_unix_timestamp", min_unix_timestamp), bounds);
}

ApiRequest hero_build_stats_request(std::uint32_t hero_id, std::int64_t min_unix_timestamp,
                                    std::optional<BadgeBounds> bounds) {
    ApiRequest request = push_query(ApiRequest{"/v1/analytics/hero-build-stats", {}}, "hero_ids", hero_id);
    return with_bounds(push_query(std::move(request), "min_unix_timestamp", min_unix_timestamp), bounds);
}

// decode_hero_build reads only the first entry of the answer; only_latest asks for just the latest
// version of this build.
ApiRequest build_request(std::uint32_t build_id) {
    ApiRequest request = push_query(ApiRequest{"/v1/builds", {}}, "build_id", build_id);
    return push_query(std::move(request), "only_latest", true);
}

// Checks the manifest address up front, so an UpdateSource exists only with an absolute address
// that parsed. On failure the error quotes the address as given.
std::expected<UpdateSource, InfraError> UpdateSource::create(std::shared_ptr<http::Client> http,
                                                             std::string_view manifest_address,
                                                             std::filesystem::path updates_dir) {
    auto url = parse_address(manifest_address);
    if (!url) {
        return std::unexpected(
            InfraError{InfraError::InvalidUrl{std::string(manifest_address), std::move(url.error())}});
    }
    // The members are filled in a different order from the parameters: address, folder, then
    // client.
    return UpdateSource{std::move(*url), std::move(updates_dir), std::move(http)};
}

}  // namespace zendrift::api
