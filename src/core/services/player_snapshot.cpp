/*
 * Gathers a player's profile, rank badge and match history into one snapshot and loads it through
 * the cache. snapshot sets the key and freshness period, load_snapshot adds the fetch, and
 * fetch_snapshot joins the three requests. Rank and history have their own readers because one
 * error status of each can still be a usable answer. Their errors are mapped to ServiceError
 * before the join, so all three operations fail with the same type.
 */
#include "core/services/player_snapshot.hpp"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/services/fetching.hpp"
#include "infra/api/players.hpp"
#include "infra/http/request.hpp"

namespace zendrift::services::player {

namespace asio = boost::asio;

namespace {

using Badge = std::optional<domain::Badge>;
using History = std::vector<domain::MatchSummary>;
using Profiles = std::vector<domain::PlayerProfile>;

// The client and the address are taken by value so that they live in this coroutine's frame.
// send_request returns before the reader runs, so references to its locals would dangle.
asio::awaitable<std::expected<Badge, InfraError>> read_rank(std::shared_ptr<http::Client> http, boost::urls::url url) {
    auto sending = http::send(http, url);
    http::SendResult response = co_await std::move(sending);
    if (!response) co_return std::unexpected(std::move(response.error()));
    // A player who hides the rank has no badge, which is no failure.
    if (response->status == 403) co_return Badge{};
    // Has to follow the 403 test, because an error status becomes a failure here.
    auto body = http::check_status(std::move(*response));
    if (!body) co_return std::unexpected(std::move(body.error()));
    co_return api::decode_player_rank(http::body_text(*body));
}

asio::awaitable<std::expected<History, InfraError>> read_history(std::shared_ptr<http::Client> http,
                                                                 boost::urls::url url) {
    auto sending = http::send(http, url);
    http::SendResult response = co_await std::move(sending);
    if (!response) co_return std::unexpected(std::move(response.error()));
    // A rate-limited answer may still carry the history; only a body that is
    // not one makes it the quota error.
    if (response->status == 429) {
        // Decoded from the response in place, since check_status below takes the response over and
        // still needs it whole.
        auto history = api::decode_match_history(http::body_text(response->body));
        if (history) co_return std::move(*history);
        // The decoding error is dropped in favour of the one for the status. Reading
        // refused.error() without a test relies on check_status rejecting 429.
        auto refused = http::check_status(std::move(*response));
        co_return std::unexpected(std::move(refused.error()));
    }
    auto body = http::check_status(std::move(*response));
    if (!body) co_return std::unexpected(std::move(body.error()));
    co_return api::decode_match_history(http::body_text(*body));
}

// Wraps an error that is already known in an awaitable, so that send_request can return one type
// on both of its paths.
template <class T>
asio::awaitable<std::expected<T, InfraError>> failed(InfraError error) {
    co_return std::unexpected(std::move(error));
}

// A plain function, not a coroutine: the address is built during the call and neither reference is
// kept afterwards. An address that cannot be built is therefore reported only when the result is
// awaited, like a failed request. T must be named by the caller, as it cannot be deduced from the
// arguments.
template <class T, class Read>
asio::awaitable<std::expected<T, ServiceError>> send_request(const api::ApiClient& api,
                                                             const api::ApiRequest& request, Read read) {
    auto url = api::build_url(api.base, request.path, request.query);
    if (!url) return mapped(failed<T>(std::move(url.error())));
    return mapped(read(api.http, std::move(*url)));
}

domain::PlayerSnapshot build_snapshot(std::uint32_t account_id, Profiles profiles, Badge badge, History matches) {
    domain::PlayerSnapshot snapshot;
    // The id comes from the caller, not from the answer, so a snapshot without a matching profile
    // still names its account and keeps the default name and avatar. If several profiles match,
    // the first one is used.
    snapshot.profile.account_id = account_id;
    for (domain::PlayerProfile& profile : profiles) {
        if (profile.account_id != account_id) continue;
        snapshot.profile.persona_name = std::move(profile.persona_name);
        snapshot.profile.avatar_url = std::move(profile.avatar_url);
        break;
    }
    snapshot.badge = badge;
    snapshot.matches = std::move(matches);
    return snapshot;
}

}  // namespace

std::string snapshot_key(std::uint32_t account_id) { return fmt::format("player/{}", account_id); }

swr::Fetch<domain::PlayerSnapshot> fetch_snapshot(api::ApiClient api, std::uint32_t account_id) {
    const std::vector<std::uint32_t> ids{account_id};
    const api::ApiRequest rank_request = api::rank_request(account_id);
    const api::ApiRequest history_request = api::match_history_request(account_id);
    auto profiles = api::players_steam(api, ids);
    auto rank = send_request<Badge>(api, rank_request, read_rank);
    auto history = send_request<History>(api, history_request, read_history);
    // ids, both requests and api are locals of this coroutine and outlast the join. One failed
    // request fails the whole snapshot, so a missing history is never shown as an empty one.
    auto joined = join_all(std::move(profiles), std::move(rank), std::move(history));
    auto answers = co_await std::move(joined);
    if (!answers) co_return std::unexpected(std::move(answers.error()));
    auto& [profile_list, badge, matches] = *answers;
    co_return build_snapshot(account_id, std::move(profile_list), badge, std::move(matches));
}

asio::awaitable<swr::LoadResult> load_snapshot(swr::SwrRequest<domain::PlayerSnapshot> request,
                                               api::ApiClient api, std::uint32_t account_id) {
    auto fetching = fetch_snapshot(std::move(api), account_id);
    auto loading = swr::load(std::move(request), std::move(fetching));
    co_return co_await std::move(loading);
}

asio::awaitable<swr::LoadResult> snapshot(std::uint32_t account_id, bool force, api::ApiClient api,
                                          storage::Storage storage,
                                          runtime::Sender<CachedValue<domain::PlayerSnapshot>> sender) {
    // Both branches need one type, so the 300 seconds are widened to nanoseconds without loss. The
    // key does not depend on force, so a forced load works on the same entry as an ordinary one.
    const std::chrono::nanoseconds ttl = force ? std::chrono::nanoseconds::zero() : SNAPSHOT_TTL;
    swr::SwrRequest<domain::PlayerSnapshot> request{
        .ttl = ttl, .key = snapshot_key(account_id), .storage = std::move(storage), .sink = std::move(sender)};
    auto loading = load_snapshot(std::move(request), std::move(api), account_id);
    co_return co_await std::move(loading);
}

}  // namespace zendrift::services::player
