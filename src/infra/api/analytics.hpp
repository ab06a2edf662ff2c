#pragma once
// Decoders of the statistics API's analytics answers. Each takes the whole
// body of a 2xx answer and keeps the order of the answer.

#include <expected>
#include <string_view>
#include <vector>

#include "domain/game_records.hpp"
#include "infra/error.hpp"

namespace zendrift::api {

// "/v1/analytics/hero-counter-stats", label "hero matchup statistics".
std::expected<std::vector<domain::HeroPairStat>, InfraError> decode_hero_counter_stats(std::string_view body);
// "/v1/analytics/hero-synergy-stats", label "hero synergy statistics".
std::expected<std::vector<domain::HeroPairStat>, InfraError> decode_hero_synergy_stats(std::string_view body);
// "/v1/analytics/hero-ban-stats", label "hero ban statistics".
std::expected<std::vector<domain::HeroBanStat>, InfraError> decode_hero_ban_stats(std::string_view body);
// "/v1/analytics/hero-stats", label "hero statistics".
std::expected<std::vector<domain::HeroPickStats>, InfraError> decode_hero_stats(std::string_view body);
// "/v1/analytics/item-stats", label "item statistics".
std::expected<std::vector<domain::ItemRecord>, InfraError> decode_item_stats(std::string_view body);
// "/v1/analytics/hero-build-stats", label "build statistics". Builds whose id
// does not fit 32 bits are left out.
std::expected<std::vector<domain::BuildRecord>, InfraError> decode_build_stats(std::string_view body);

}  // namespace zendrift::api
