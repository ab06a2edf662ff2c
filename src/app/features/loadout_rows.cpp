/*
 * Copies a finished loadout into the rows that the item tier and build lists show, then wraps
 * those rows in Qt models. Pictures are looked up by address in the loadout's two image maps, and
 * counts are given both as text and as a signed number.
 */
#include "app/features/loadout_rows.hpp"

#include <climits>

#include "core/view/number_format.hpp"

namespace zendrift::app::features::loadout {

namespace {

// Clamps instead of wrapping to a negative number: 3,000,000,000 becomes 2,147,483,647.
std::int32_t saturated(std::uint32_t count) {
    return count > static_cast<std::uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(count);
}

// Empty both for an item without an address and for an address that has no picture in the map.
std::optional<images::Picture> icon_of(const images::PictureMap& pictures, const std::optional<std::string>& url) {
    if (!url) return std::nullopt;
    const auto found = pictures.find(*url);
    if (found == pictures.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::vector<ItemTierRow> item_tier_rows(const Loadout& loadout) {
    std::vector<ItemTierRow> rows;
    rows.reserve(loadout.tiers.size());
    for (const view::ItemTierData& tier : loadout.tiers) {
        ItemTierRow& row = rows.emplace_back();
        row.price_text = tier.cost;
        row.tier = tier.tier;
        // The threshold tier itself counts as one for experts.
        row.for_experts = tier.tier >= expert_tier;
        row.items.reserve(tier.items.size());
        for (const view::ItemCardData& item : tier.items) {
            // The text is formatted from the full count; only the number beside it is clamped.
            row.items.push_back(BoughtItemRow{
                .icon = icon_of(loadout.tier_images, item.icon_url),
                .name = item.name,
                .matches_text = view::format_count(item.matches),
                .matches = saturated(item.matches),
                .pick_rate_text = item.pick_rate,
                .win_rate_text = item.win_rate,
                .win_fraction = item.win_ratio,
                .slot = static_cast<std::int32_t>(item.slot),
            });
        }
    }
    return rows;
}

std::vector<BuildSummary> build_summary_rows(const Loadout& loadout) {
    std::vector<BuildSummary> rows;
    rows.reserve(loadout.builds.size());
    for (const BuildRow& build : loadout.builds) {
        // The reference stays valid while the row is filled, as the vector next grows in the
        // following pass.
        BuildSummary& row = rows.emplace_back();
        row.name = build.name;
        row.description = build.description;
        row.matches_text = view::format_count(build.matches);
        row.matches = saturated(build.matches);
        row.players_text = build.players_text;
        row.win_rate_text = build.win_rate_text;
        row.win_fraction = build.win_rate;
        for (const view::ResolvedBuildSection& section : build.sections) {
            BuildSectionRow& shown = row.sections.emplace_back();
            shown.name = section.name;
            for (const view::BuildSectionItem& item : section.items) {
                std::optional<images::Picture> icon = icon_of(loadout.build_images, item.icon_url);
                // The preview runs across sections: with a limit of 4, sections of 3 and 5 items
                // would give three icons from the first and one from the second. An item without a
                // picture still takes a place. The icon is copied here because the next line moves
                // it.
                if (row.preview_icons.size() < preview_icon_count) row.preview_icons.push_back({icon});
                shown.items.push_back({std::move(icon), item.name});
            }
        }
    }
    return rows;
}

// The caller owns the returned model.
std::unique_ptr<QAbstractItemModel> item_tier_models(const Loadout& loadout) {
    return to_model(item_tier_rows(loadout));
}

std::unique_ptr<QAbstractItemModel> build_summaries(const Loadout& loadout) {
    return to_model(build_summary_rows(loadout));
}

}  // namespace zendrift::app::features::loadout
