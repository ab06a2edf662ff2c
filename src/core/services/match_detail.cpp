/*
 * Builds one match's detail from two requests that must run in order, because the account ids for
 * the second come out of the first. The names from the profiles are then written into the players.
 * The loading functions wrap this fetch in a cache request keyed by the match id and leave it to
 * the cache layer whether the fetch runs at all.
 */
#include "core/services/match_detail.hpp"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/services/fetching.hpp"
#include "infra/api/matches.hpp"

namespace zendrift::services::matches {

namespace asio = boost::asio;

namespace {

// A later profile of one account replaces an earlier one; each name is taken
// once, so a second player with the same account gets none.
void fill_names(domain::MatchDetail& detail, std::vector<domain::PlayerProfile> profiles) {
    std::unordered_map<std::uint32_t, std::optional<std::string>> names;
    for (domain::PlayerProfile& profile : profiles) names[profile.account_id] = std::move(profile.persona_name);
    for (domain::MatchPlayer& player : detail.players) {
        const auto found = names.find(player.account_id);
        if (found == names.end()) {
            // Clears whatever name the metadata brought, so a name shown always comes from a
            // profile of this fetch.
            player.persona_name.reset();
            continue;
        }
        player.persona_name = std::move(found->second);
        // The string was just moved out, so the entry must go: a second player with this account
        // then takes the branch above instead of receiving a moved-from name.
        names.erase(found);
    }
}

}  // namespace

std::string detail_key(std::uint64_t match_id) { return fmt::format("match/{}", match_id); }

swr::Fetch<domain::MatchDetail> fetch_detail(api::ApiClient api, std::uint64_t match_id) {
    const api::ApiRequest metadata_request = api::match_metadata_request(match_id);
    auto reading = mapped(api::get_json(api, metadata_request, api::decode_match_metadata));
    std::expected<domain::MatchDetail, ServiceError> detail = co_await std::move(reading);
    // Without the metadata there are no account ids to ask for, so the profiles are not requested.
    if (!detail) co_return std::unexpected(std::move(detail.error()));

    // One id for each player in the detail's order, repeated ids included.
    std::vector<std::uint32_t> account_ids;
    account_ids.reserve(detail->players.size());
    for (const domain::MatchPlayer& player : detail->players) account_ids.push_back(player.account_id);
    auto naming = api::players_steam(api, account_ids);
    std::expected<std::vector<domain::PlayerProfile>, ServiceError> profiles = co_await std::move(naming);
    // A failed profile request fails the whole fetch, so a detail lacking its names is never
    // handed on as a good value.
    if (!profiles) co_return std::unexpected(std::move(profiles.error()));

    fill_names(*detail, std::move(*profiles));
    co_return std::move(*detail);
}

asio::awaitable<swr::LoadResult> load_detail(swr::SwrRequest<domain::MatchDetail> request, api::ApiClient api,
                                             std::uint64_t match_id) {
    // An awaitable does nothing until it is awaited, so making the fetch here sends no request;
    // when the cached copy is fresh enough it is dropped unused.
    auto fetching = fetch_detail(std::move(api), match_id);
    auto loading = swr::load(std::move(request), std::move(fetching));
    co_return co_await std::move(loading);
}

asio::awaitable<swr::LoadResult> detail(std::uint64_t match_id, api::ApiClient api, storage::Storage storage,
                                        runtime::Sender<CachedValue<domain::MatchDetail>> sender) {
    swr::SwrRequest<domain::MatchDetail> request{
        .ttl = DETAIL_TTL, .key = detail_key(match_id), .storage = std::move(storage), .sink = std::move(sender)};
    auto loading = load_detail(std::move(request), std::move(api), match_id);
    co_return co_await std::move(loading);
}

}  // namespace zendrift::services::matches
