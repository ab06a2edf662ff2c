#pragma once
// The header of a hero's page, taken from the heroes list: shared by the
// list (which reloads the page) and the page, so neither includes the other.

#include <cstdint>

#include "app/features/features.hpp"
#include "app/globals/qml_records.hpp"
#include "core/view/hero_table.hpp"
#include "domain/game_records.hpp"

namespace zendrift::app::features::heroes {

// The header of the page of `hero`: its list row when it has one, else its
// own name and icon (from the catalogue, the list's icons or the header
// already shown for it) with no figures.
HeroListRow hero_header(const HeroesData& data, std::uint32_t hero, const HeroListRow& shown,
                        const domain::CatalogData* catalog);

HeroListRow to_record(const view::HeroListRow& row);

}  // namespace zendrift::app::features::heroes
