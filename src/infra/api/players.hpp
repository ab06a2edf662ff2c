#pragma once
// Decoders of the statistics API's player answers. Each takes the whole body
// of a 2xx answer.

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "domain/game_records.hpp"
#include "infra/error.hpp"

namespace zendrift::api {

// "/v1/players/steam" and "/v1/players/steam-search", label "Steam profiles".
std::expected<std::vector<domain::PlayerProfile>, InfraError> decode_steam_profiles(std::string_view body);
// "/v1/players/{}/rank", label "player rank": none when the badge number is
// outside the ranked tiers.
std::expected<std::optional<domain::Badge>, InfraError> decode_player_rank(std::string_view body);
// "/v1/players/{}/mate-stats", label "teammate statistics".
std::expected<std::vector<domain::MateStat>, InfraError> decode_mate_stats(std::string_view body);
// "/v1/players/hero-stats", label "player hero statistics".
std::expected<std::vector<domain::HeroCareer>, InfraError> decode_player_hero_stats(std::string_view body);
// "/v1/players/{}/match-history", label "match history".
std::expected<std::vector<domain::MatchSummary>, InfraError> decode_match_history(std::string_view body);

}  // namespace zendrift::api
