#pragma once
// What the page of one player on one hero shows: the player's career on the
// hero, the items the player buys on it by tier and the builds the player
// played, cached per account and hero for five minutes.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "core/services/meta_ranking.hpp"
#include "core/services/swr.hpp"
#include "infra/api/requests.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::services::player {

inline constexpr std::chrono::seconds HERO_INSIGHTS_TTL{300};

// "player/123456/hero/7".
std::string hero_insights_key(std::uint32_t account_id, std::uint32_t hero_id);

// The career's matches when there is a career, else the largest item match
// count (catalogue or not); 0 without either.
std::uint32_t pick_rate_base(const std::optional<domain::HeroCareer>& career,
                             std::span<const meta::HeroItemStat> items);

// rank_known_items, sort::player_ranked_items, group_by_tier; no pick-rate floor.
std::vector<domain::TierRanking> player_item_tiers(std::span<const meta::HeroItemStat> items, std::uint32_t base,
                                                   std::span<const domain::Item> catalog_items);

// The page computed from the three answers and the chosen builds' definitions.
domain::PlayerHeroInsights build_player_hero_insights(std::uint32_t hero_id,
                                                      std::span<const domain::HeroCareer> careers,
                                                      std::span<const meta::HeroItemStat> items,
                                                      std::span<const domain::Item> catalog_items,
                                                      std::span<const meta::HeroBuildStat> chosen,
                                                      std::vector<std::optional<domain::HeroBuild>> definitions);

// The player's hero, item and build statistics at once, then the chosen builds at once.
swr::Fetch<domain::PlayerHeroInsights> fetch_hero_insights(api::ApiClient client, std::uint32_t account_id,
                                                           std::uint32_t hero_id,
                                                           std::shared_ptr<const domain::CatalogData> catalog);

boost::asio::awaitable<swr::LoadResult> load_hero_insights(swr::SwrRequest<domain::PlayerHeroInsights> request,
                                                           api::ApiClient client, std::uint32_t account_id,
                                                           std::uint32_t hero_id,
                                                           std::shared_ptr<const domain::CatalogData> catalog);

// The page's load under hero_insights_key with a freshness period of 300 s.
boost::asio::awaitable<swr::LoadResult> hero_insights(storage::Storage storage, api::ApiClient client,
                                                      std::uint32_t account_id, std::uint32_t hero_id,
                                                      std::shared_ptr<const domain::CatalogData> catalog,
                                                      swr::Sink<domain::PlayerHeroInsights> sink);

namespace sort {

// Tier ascending, matches descending, score descending (IEEE 754 total order),
// item id ascending. Stable.
void player_ranked_items(std::span<meta::ScoredItem> rows);

}  // namespace sort

}  // namespace zendrift::services::player
