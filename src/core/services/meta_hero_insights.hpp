#pragma once
// What a hero's page shows for one filter: its record, its items by tier, its
// matchups and partners and its most played builds, cached per hero and
// window for an hour.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "core/services/meta_board.hpp"
#include "core/services/meta_filter.hpp"
#include "core/services/swr.hpp"
#include "infra/api/requests.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::services::meta {

// "meta/hero/7/30d/all".
std::string hero_insights_key(std::uint32_t hero_id, const MetaFilter& filter);

// Every chosen build's definition, all requested at once; none for a build
// the answer does not hold. The first failure fails the whole.
swr::Fetch<std::vector<std::optional<domain::HeroBuild>>> fetch_build_definitions(api::ApiClient client,
                                                                                  std::vector<HeroBuildStat> chosen);

// The page of the hero computed from its sources.
domain::HeroInsights build_hero_insights(std::uint32_t hero_id, const HeroSources& sources,
                                         std::span<const domain::Item> catalog_items,
                                         std::span<const HeroBuildStat> chosen,
                                         std::vector<std::optional<domain::HeroBuild>> definitions);

// The fetch step: the sources (with the query made now), then the builds.
swr::Fetch<domain::HeroInsights> fetch_hero_insights(storage::Storage storage, api::ApiClient client,
                                                     std::uint32_t hero_id, MetaFilter filter,
                                                     std::shared_ptr<const domain::CatalogData> catalog);

boost::asio::awaitable<swr::LoadResult> load_hero_insights(swr::SwrRequest<domain::HeroInsights> request,
                                                           api::ApiClient client, std::uint32_t hero_id,
                                                           MetaFilter filter,
                                                           std::shared_ptr<const domain::CatalogData> catalog);

// The hero page's load under hero_insights_key with a freshness period of an hour.
boost::asio::awaitable<swr::LoadResult> hero_insights(storage::Storage storage, api::ApiClient client,
                                                      std::uint32_t hero_id, MetaFilter filter,
                                                      std::shared_ptr<const domain::CatalogData> catalog,
                                                      swr::Sink<domain::HeroInsights> sink);

}  // namespace zendrift::services::meta
