#pragma once
// The player search: what the profile page's search field holds, turned into
// one account to open or the players found by that name. No cache is used.

#include <cstdint>
#include <expected>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "infra/api/requests.hpp"
#include "infra/error.hpp"
#include "infra/steam/steam_client.hpp"

#include "domain/tagged_union.hpp"

namespace zendrift::services::search {

namespace search_outcome_kinds {
// The input names one account.
struct Resolved {
    std::uint32_t account_id = 0;
    bool operator==(const Resolved&) const = default;
};
// The players found by name, in the order of the answer.
struct Players {
    std::vector<domain::PlayerProfile> players;
    bool operator==(const Players&) const = default;
};
}  // namespace search_outcome_kinds

class SearchOutcome : public TaggedUnion<search_outcome_kinds::Resolved, search_outcome_kinds::Players> {
public:
    using Resolved = search_outcome_kinds::Resolved;
    using Players = search_outcome_kinds::Players;
    using TaggedUnion::TaggedUnion;

};

struct SearchService {
    api::ApiClient api;
    std::shared_ptr<const steam::SteamClient> steam;
};

using SearchResult = std::expected<SearchOutcome, ServiceError>;

// Identifiers resolve without a request, a custom profile address through the
// Steam Web API, any other name through the statistics API's name search.
// The text and the service are copied before the first suspension; an abort
// of the awaiting task drops the request under way.
boost::asio::awaitable<SearchResult> search(std::string_view text, const SearchService& service);

}  // namespace zendrift::services::search
