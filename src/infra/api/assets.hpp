#pragma once
// Decoders of the statistics API's asset answers (heroes, items, ranks) and of
// its build answer. Each takes the whole body of a 2xx answer.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/game_records.hpp"
#include "infra/error.hpp"

namespace zendrift::api {

// "/v1/assets/heroes", label "hero assets".
std::expected<std::vector<domain::Hero>, InfraError> decode_hero_assets(std::string_view body);
// "/v1/assets/items/by-type/upgrade", label "item assets". Items that are not
// shop upgrades (no known slot, no tier, name equal to the class name) are left out.
std::expected<std::vector<domain::Item>, InfraError> decode_item_assets(std::string_view body);
// "/v1/assets/ranks", label "rank assets".
std::expected<std::vector<domain::RankTier>, InfraError> decode_rank_assets(std::string_view body);
// "/v1/builds", label "hero build": the first entry's build, none for an empty answer.
std::expected<std::optional<domain::HeroBuild>, InfraError> decode_hero_build(std::string_view body);

// The title of a build section from its category name: the name trimmed, and a
// "#Citadel_HeroBuilds_" localisation key turned into words split before capitals.
std::string section_title(std::string_view name);

}  // namespace zendrift::api
