#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/view/build_sections.hpp"

namespace zendrift::view {
namespace {

TEST(BuildSections, ResolvesItemsInOrderAndSkipsWhatTheCatalogueLacks) {
    domain::CatalogData catalog;
    catalog.items = {
        {3, "Headshot Booster", "https://cdn/3.png"},
        {8, "Extra Stamina", std::nullopt},
        {15, "Mystic Burst", "https://cdn/15.png"},
        {42, "Kinetic Dash", "https://cdn/42.png"},
    };
    const std::vector<domain::BuildSection> sections{
        {"Early", {42, 3, 99}},
        {"Unknown only", {1, 100}},
        {"Empty", {}},
        {"Late", {8, 15, 8}},
    };
    const std::vector<ResolvedBuildSection> want{
        {"Early", {{"Kinetic Dash", "https://cdn/42.png"}, {"Headshot Booster", "https://cdn/3.png"}}},
        {"Late", {{"Extra Stamina", std::nullopt}, {"Mystic Burst", "https://cdn/15.png"}, {"Extra Stamina", std::nullopt}}},
    };
    EXPECT_EQ(build_sections(sections, catalog), want);
    EXPECT_TRUE(build_sections(sections, domain::CatalogData{}).empty());
}

}  // namespace
}  // namespace zendrift::view
