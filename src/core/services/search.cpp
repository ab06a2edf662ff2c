/*
 * Sorts the search text by its parsed kind: a bad query or an account id is answered at once, a
 * vanity name or player name by a coroutine that asks a remote service. search itself is a plain
 * function, so the text is parsed during the call and the view need not outlive it.
 */
#include "core/services/search.hpp"

#include <string>

#include "domain/steam/player_query.hpp"

namespace zendrift::services::search {

namespace {

namespace asio = boost::asio;

asio::awaitable<SearchResult> resolve_vanity(std::shared_ptr<const steam::SteamClient> steam, std::string name) {
    // The client copies the key and the name before it returns.
    auto resolving = steam->resolve_vanity(name);
    auto account = co_await std::move(resolving);
    if (!account) co_return std::unexpected(std::move(account.error()));
    co_return SearchOutcome::Resolved{*account};
}

asio::awaitable<SearchResult> search_players(api::ApiClient api, std::string name) {
    const api::ApiRequest request = api::steam_search_request(name);
    auto fetching = api::fetch_steam_profiles(api, request);
    auto profiles = co_await std::move(fetching);
    // This fetch fails with an infrastructure error that must be mapped here, while resolve_vanity
    // passes its error on unchanged.
    if (!profiles) co_return std::unexpected(error::map_infra_error(std::move(profiles.error())));
    co_return SearchOutcome::Players{std::move(*profiles)};
}

}  // namespace

asio::awaitable<SearchResult> search(std::string_view text, const SearchService& service) {
    auto query = domain::steam::parse_query(text);
    if (!query) {
        ServiceError invalid = ServiceError::InvalidQuery{std::move(query.error())};
        return api::detail::ready<SearchResult>(std::unexpected(std::move(invalid)));
    }
    if (const auto* account = query->get_if<domain::steam::PlayerQuery::AccountId>()) {
        return api::detail::ready<SearchResult>(SearchOutcome::Resolved{account->id});
    }
    if (const auto* vanity = query->get_if<domain::steam::PlayerQuery::VanityName>()) {
        // The name is copied into the coroutine's parameter, as query ends when this function
        // returns.
        return resolve_vanity(service.steam, vanity->name);
    }
    // std::get throws for any other kind, so a new kind of query needs its own branch above.
    const auto& name = std::get<domain::steam::PlayerQuery::PlayerName>(query->value());
    return search_players(service.api, name.name);
}

}  // namespace zendrift::services::search
