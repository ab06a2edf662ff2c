#pragma once
// A build's sections resolved against the catalogue: the names and icon
// addresses the build viewer shows and whose icons it loads.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "domain/records.hpp"

namespace zendrift::view {

struct BuildSectionItem {
    std::string name;
    std::optional<std::string> icon_url;
    bool operator==(const BuildSectionItem&) const = default;
};

struct ResolvedBuildSection {
    std::string name;
    std::vector<BuildSectionItem> items;  // never empty
    bool operator==(const ResolvedBuildSection&) const = default;
};

// In the sections' order; ids the catalogue lacks are skipped, and so is a
// section left without any item. `catalog.items` is ordered by ascending id.
std::vector<ResolvedBuildSection> build_sections(std::span<const domain::BuildSection> sections,
                                                 const domain::CatalogData& catalog);

}  // namespace zendrift::view
