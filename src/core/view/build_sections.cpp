/*
 * Turns sections of item ids into sections of names and icons, in the given order; unknown ids are
 * skipped, and sections left without items are dropped.
 */
#include "core/view/build_sections.hpp"

#include <algorithm>

namespace zendrift::view {

std::vector<ResolvedBuildSection> build_sections(std::span<const domain::BuildSection> sections,
                                                 const domain::CatalogData& catalog) {
    std::vector<ResolvedBuildSection> resolved;
    for (const domain::BuildSection& section : sections) {
        ResolvedBuildSection out{section.name, {}};
        for (const std::uint32_t id : section.items) {
            // The binary search needs catalog.items sorted by ascending id. For an absent id it
            // stops at the next larger one, hence the comparison below.
            const auto found = std::ranges::lower_bound(catalog.items, id, {}, &domain::Item::id);
            if (found == catalog.items.end() || found->id != id) continue;
            out.items.push_back({found->name, found->icon_url, std::nullopt});
        }
        if (!out.items.empty()) resolved.push_back(std::move(out));
    }
    return resolved;
}

}  // namespace zendrift::view
