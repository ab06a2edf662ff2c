#pragma once
// A build's sections resolved against the catalogue: the names and icons
// the build viewer shows, the icons put in by address once loaded
// (view/loadout.hpp).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "domain/game_records.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::view {

struct BuildSectionItem {
    std::string name;
    std::optional<std::string> icon_url;
    std::optional<images::Picture> icon;  // none until loaded, or when it cannot be had
};

struct ResolvedBuildSection {
    std::string name;
    std::vector<BuildSectionItem> items;  // never empty
};

// In the sections' order; ids the catalogue lacks are skipped, and so is a
// section left without any item. `catalog.items` is ordered by ascending id.
std::vector<ResolvedBuildSection> build_sections(std::span<const domain::BuildSection> sections,
                                                 const domain::CatalogData& catalog);

}  // namespace zendrift::view
