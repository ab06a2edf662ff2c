/*
 * Checks how the item ids of build sections become names and icon addresses by way of the
 * catalogue. `shown` flattens the result into plain pairs, so that one comparison covers section
 * order, item order and addresses.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/view/build_sections.hpp"

namespace zendrift::view {
namespace {

// The sections as names and addresses: no picture is there before the icons load.
using Shown = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::optional<std::string>>>>>;

Shown shown(const std::vector<ResolvedBuildSection>& sections) {
    Shown result;
    for (const ResolvedBuildSection& section : sections) {
        // The reference into `result` is used up before the next `emplace_back`, which may move
        // the elements.
        auto& [name, items] = result.emplace_back(section.name, Shown::value_type::second_type{});
        for (const BuildSectionItem& item : section.items) {
            EXPECT_FALSE(item.icon) << item.name;
            items.emplace_back(item.name, item.icon_url);
        }
    }
    return result;
}

TEST(BuildSections, ResolvesItemsInOrderAndSkipsWhatTheCatalogueLacks) {
    domain::CatalogData catalog;
    catalog.items = {
        {3, "Headshot Booster", "https://cdn/3.png"},
        {8, "Extra Stamina", std::nullopt},
        {15, "Mystic Burst", "https://cdn/15.png"},
        {42, "Kinetic Dash", "https://cdn/42.png"},
    };
    // Id 99 is dropped from its section, while a section left with no items goes altogether,
    // whether its ids were unknown or it had none. Id 8 is listed twice and must come out twice.
    const std::vector<domain::BuildSection> sections{
        {"Early", {42, 3, 99}},
        {"Unknown only", {1, 100}},
        {"Empty", {}},
        {"Late", {8, 15, 8}},
    };
    const Shown want{
        {"Early", {{"Kinetic Dash", "https://cdn/42.png"}, {"Headshot Booster", "https://cdn/3.png"}}},
        {"Late", {{"Extra Stamina", std::nullopt}, {"Mystic Burst", "https://cdn/15.png"}, {"Extra Stamina", std::nullopt}}},
    };
    EXPECT_EQ(shown(build_sections(sections, catalog)), want);
    // With an empty catalogue no id resolves, so no section remains.
    EXPECT_TRUE(build_sections(sections, domain::CatalogData{}).empty());
}

}  // namespace
}  // namespace zendrift::view
