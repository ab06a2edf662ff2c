/*
 * Builds the item tiers and community builds of a hero page in two passes. loadout_rows makes the
 * rows with their texts and icon addresses; the two address functions then collect what has to be
 * loaded, and show_icons looks each address up in the loaded maps and fills in the pictures. The
 * addresses kept in the rows tie the passes together, so they must stay unchanged in between.
 */
#include "core/view/loadout.hpp"

#include <optional>
#include <unordered_set>
#include <utility>

#include "core/view/number_format.hpp"

namespace zendrift::view {

namespace {

BuildCard build_card(const domain::PopularBuild& popular, const domain::CatalogData& catalog) {
    // The names bind by position, so they depend on the record holding matches before wins.
    const auto [matches, wins] = popular.record;
    BuildCard card;
    card.name = popular.build.name;
    card.description = popular.build.description;
    card.matches_text = format_count(matches);
    card.matches = saturated_count(matches);
    card.players_text = format_count(popular.players);
    // Without matches the ratio would have a zero denominator and read "NaN", hence the
    // placeholder text and the neutral half.
    card.win_rate_text = matches > 0 ? format_percent(Ratio{wins, matches}) : std::string(no_value);
    card.win_fraction = matches > 0 ? static_cast<float>(static_cast<double>(wins) / static_cast<double>(matches)) : 0.5f;
    card.sections = build_sections(popular.build.sections, catalog);
    return card;
}

void add_once(std::vector<std::string>& urls, std::unordered_set<std::string>& seen,
              const std::optional<std::string>& url) {
    // The insert succeeds only the first time an address is seen, so `urls` keeps first-seen order
    // without duplicates.
    if (url && seen.insert(*url).second) urls.push_back(*url);
}

std::optional<images::Picture> picture_of(const images::PictureMap& pictures, const std::optional<std::string>& url) {
    if (!url) return std::nullopt;
    const auto found = pictures.find(*url);
    if (found == pictures.end()) return std::nullopt;
    return found->second;
}

}  // namespace

Loadout loadout_rows(const domain::CatalogData& catalog, std::span<const domain::TierRanking> tiers,
                     std::span<const domain::PopularBuild> builds) {
    Loadout loadout;
    loadout.tiers = item_rows(tiers, catalog);
    loadout.builds.reserve(builds.size());
    for (const domain::PopularBuild& popular : builds) loadout.builds.push_back(build_card(popular, catalog));
    return loadout;
}

std::vector<std::string> tier_icon_urls(const Loadout& loadout) {
    std::vector<std::string> urls;
    std::unordered_set<std::string> seen;
    for (const ItemTierData& tier : loadout.tiers)
        for (const ItemCardData& item : tier.items) add_once(urls, seen, item.icon_url);
    return urls;
}

std::vector<std::string> build_icon_urls(const Loadout& loadout) {
    std::vector<std::string> urls;
    std::unordered_set<std::string> seen;
    for (const BuildCard& build : loadout.builds)
        for (const ResolvedBuildSection& section : build.sections)
            for (const BuildSectionItem& item : section.items) add_once(urls, seen, item.icon_url);
    return urls;
}

void show_icons(Loadout& loadout, const images::PictureMap& tier_pictures, const images::PictureMap& build_pictures) {
    for (ItemTierData& tier : loadout.tiers)
        for (ItemCardData& item : tier.items) item.icon = picture_of(tier_pictures, item.icon_url);
    for (BuildCard& build : loadout.builds) {
        // Emptied first, so that a second call with fuller maps replaces the preview instead of
        // adding to it.
        build.preview_icons.clear();
        for (ResolvedBuildSection& section : build.sections) {
            for (BuildSectionItem& item : section.items) {
                item.icon = picture_of(build_pictures, item.icon_url);
                // Runs after item.icon is set, since the tile takes that picture. An item without
                // one still uses up a preview place, so the tiles match the first items of the
                // sections.
                if (build.preview_icons.size() < preview_icon_count) build.preview_icons.push_back({item.icon});
            }
        }
    }
}

}  // namespace zendrift::view
