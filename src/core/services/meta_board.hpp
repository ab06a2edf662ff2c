#pragma once
// The game-wide hero statistics of one filter: the heroes board, the hero
// pairs and the sources of one hero's page.
//
// The board and the pairs depend on the filter alone, so they have cache rows
// of their own that the heroes list and every hero page of the filter share;
// the per-hero item and build statistics are never cached here.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "core/services/meta_filter.hpp"
#include "core/services/meta_ranking.hpp"
#include "core/services/swr.hpp"
#include "infra/api/requests.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::services::meta {

// Of the board and pairs rows, and of the hero pages.
inline constexpr std::chrono::seconds META_TTL{3600};

struct HeroSources {
    domain::Board board;
    domain::Pairs pairs;
    std::vector<HeroItemStat> items;
    std::vector<HeroBuildStat> builds;
    bool operator==(const HeroSources&) const = default;
};

// The hero and ban statistics at the same time; the first failure wins.
swr::Fetch<domain::Board> fetch_board(api::ApiClient client, MetaQuery query);

// The matchup and synergy statistics at the same time; the first failure wins.
swr::Fetch<domain::Pairs> fetch_pairs(api::ApiClient client, MetaQuery query);

// The heroes board by stale-while-revalidate under board_key(filter); the
// query is made when the load starts.
boost::asio::awaitable<swr::LoadResult> board(MetaFilter filter, storage::Storage storage, api::ApiClient client,
                                              swr::Sink<domain::Board> sink);

// The cached board, the cached pairs (each fetched and written back when
// missing or stale) and the hero's item and build statistics, all at the same
// time. A stale row is never used in place of a failed fetch.
swr::Fetch<HeroSources> hero_sources(std::string board_key, std::string pairs_key, std::chrono::nanoseconds ttl,
                                     storage::Storage storage, api::ApiClient client, MetaQuery query,
                                     std::uint32_t hero_id);

}  // namespace zendrift::services::meta
