#pragma once
// The game catalogue (heroes, items, rank tiers in the interface language),
// loaded through the stale-while-revalidate cache and published into the
// shared catalogue watch that every feature task reads.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "core/services/swr.hpp"
#include "core/view/load_outcome.hpp"
#include "infra/api/requests.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::services::catalog {

inline constexpr std::chrono::seconds TTL{86'400};

// The states of the shared catalogue.
struct Loading {
    bool operator==(const Loading&) const = default;
};
struct Ready {
    // Never changed after publication: a new catalogue is a new value.
    std::shared_ptr<const domain::CatalogData> data;
};
struct Failed {
    view::UiErrorCode code = view::UiErrorCode::None;
};
using CatalogState = std::variant<Loading, Ready, Failed>;

// "catalog/" followed by the language's long name ("english", "french").
std::string cache_key(std::string_view language_long_name);

// Each list in ascending key (hero id, item id, rank tier), stably sorted, and
// of several entries with one key only the first in the answer's order kept.
domain::CatalogData normalize(std::vector<domain::Hero> heroes, std::vector<domain::Item> items,
                              std::vector<domain::RankTier> ranks);

// The three asset requests at once, in the client's language, normalized.
swr::Fetch<domain::CatalogData> fetch(api::ApiClient api);

// The load under `key` with TTL: the stored copy goes to `sink` as soon as it
// is read, stale or not, and a fresh one after it when one was fetched.
boost::asio::awaitable<swr::LoadResult> load(api::ApiClient api, storage::Storage storage, std::string key,
                                             swr::Sink<domain::CatalogData> sink);

}  // namespace zendrift::services::catalog
