/*
 * Checks the path from ranking data to a hero's loadout: loadout_rows resolves item ids against
 * the catalogue into tiers and build cards, the two URL functions list the addresses to fetch, and
 * show_icons puts the fetched pictures into the finished rows. The rows carry addresses only until
 * that last step, so it has to come after loadout_rows. Tiers and builds draw on separate picture
 * maps. The tests also cover unknown items, records without matches and counts too large for a
 * signed integer.
 */
#include "core/view/loadout.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "infra/images/picture_arrival.hpp"

namespace zendrift::view {
namespace {

// Items 11 and 12 share one address and 13 has none, which gives the URL lists a duplicate to
// merge and a gap to skip.
domain::CatalogData loadout_catalog(const std::string& icon_base) {
    domain::CatalogData catalog;
    const auto item = [&](std::uint32_t id, const char* name, std::uint8_t tier, std::uint32_t cost,
                          std::optional<std::string> icon) {
        catalog.items.push_back({id, name, std::move(icon), domain::ItemSlot::Vitality, tier, cost});
    };
    item(11, "Extra Health", 1, 500, icon_base + "/health.png");
    item(12, "Extra Regen", 1, 500, icon_base + "/health.png");
    item(13, "Mystic Burst", 4, 6400, std::nullopt);
    item(14, "Slowing Bullets", 2, 1250, icon_base + "/slow.png");
    return catalog;
}

// Dereferences the result unchecked, so it relies on from_rgba accepting four bytes for one pixel.
images::Picture pixel(std::uint8_t red) { return *images::Picture::from_rgba(1, 1, {red, 0, 0, 255}); }

TEST(LoadoutRows, ATierGoesWhenItsFirstItemIsUnknownAndEveryBuildStays) {
    const domain::CatalogData catalog = loadout_catalog("http://127.0.0.1:9");
    // Tier 1 loses only the unknown 99. Tier 2 goes because its first item, 98, is unknown, even
    // though 14 exists. Tier 3 has no items and goes as well.
    const std::vector<domain::TierRanking> tiers{
        {1, {{11, {100, 60}, 0.5}, {99, {10, 5}, 0.1}, {12, {0, 0}, 0.2}}},
        {2, {{98, {100, 60}, 0.5}, {14, {10, 5}, 0.1}}},
        {3, {}},
        {4, {{13, {3000, 1500}, 0.25}}},
    };
    // In the first build "Early" keeps 11, "Lost" has nothing known and disappears, and "Late"
    // stays whole, which leaves two sections. The second build loses its only section but still
    // gets a card.
    const std::vector<domain::PopularBuild> builds{
        {{5, 7, "Tank", "Rush health.", {}, {{"Early", {11, 99}}, {"Lost", {98}}, {"Late", {14, 13}}}}, {0, 0}, 1234},
        {{6, 7, "Nothing known", "", {}, {{"Lost", {97}}}}, {40, 30}, 2},
    };

    const Loadout loadout = loadout_rows(catalog, tiers, builds);

    ASSERT_EQ(loadout.tiers.size(), 2u);
    EXPECT_EQ(loadout.tiers[0].tier, 1);
    EXPECT_EQ(loadout.tiers[0].cost, "500");
    ASSERT_EQ(loadout.tiers[0].items.size(), 2u);
    EXPECT_EQ(loadout.tiers[0].items[1].name, "Extra Regen");
    // Item 12 has a record of 0 matches: a dash for the text and the middle value for the ratio,
    // not a division by zero.
    EXPECT_EQ(loadout.tiers[0].items[1].win_rate, "\u2014");
    EXPECT_EQ(loadout.tiers[0].items[1].win_ratio, 0.5f);
    EXPECT_EQ(loadout.tiers[1].tier, 4);

    ASSERT_EQ(loadout.builds.size(), 2u);
    const BuildCard& tank = loadout.builds[0];
    EXPECT_EQ(tank.name, "Tank");
    EXPECT_EQ(tank.description, "Rush health.");
    EXPECT_EQ(tank.win_rate_text, "\u2014");
    EXPECT_EQ(tank.win_fraction, 0.5f);
    EXPECT_EQ(tank.matches_text, "0");
    // The player count comes from the build's last value, 1234, and is independent of its record,
    // which is empty here.
    EXPECT_EQ(tank.players_text, "1\u00A0234");
    ASSERT_EQ(tank.sections.size(), 2u);
    EXPECT_EQ(tank.sections[0].name, "Early");
    EXPECT_EQ(tank.sections[1].items.size(), 2u);
    // Stays empty until show_icons runs.
    EXPECT_TRUE(tank.preview_icons.empty());
    const BuildCard& unknown = loadout.builds[1];
    EXPECT_TRUE(unknown.sections.empty());
    // 30 wins in 40 matches.
    EXPECT_EQ(unknown.win_rate_text, "75,0\u00A0%");
    EXPECT_EQ(unknown.win_fraction, 0.75f);
    EXPECT_EQ(unknown.matches, 40);
    EXPECT_EQ(unknown.matches_text, "40");

    // The address of 11 and 12 once; 13 has none.
    EXPECT_EQ(tier_icon_urls(loadout), std::vector<std::string>{"http://127.0.0.1:9/health.png"});
    // Taken in section order: 11 gives health.png, 14 gives slow.png and 13 has no address. Item
    // 12 is in no build.
    EXPECT_EQ(build_icon_urls(loadout),
              (std::vector<std::string>{"http://127.0.0.1:9/health.png", "http://127.0.0.1:9/slow.png"}));
}

TEST(LoadoutRows, CountsSaturateAndTiersFromTheFourthAreForExperts) {
    domain::CatalogData catalog;
    catalog.items.push_back({1, "Big", std::nullopt, domain::ItemSlot::Spirit, 4, 6400});
    catalog.items.push_back({2, "Small", std::nullopt, domain::ItemSlot::Weapon, 3, 500});
    // 3,000,000,000 fits the unsigned record but not a signed 32-bit count, whose limit is
    // 2,147,483,647. Tier 4 is listed before tier 3, and the rows keep that order.
    const std::vector<domain::TierRanking> tiers{{4, {{1, {3'000'000'000u, 0}, 0.01}}}, {3, {{2, {1, 1}, 0.5}}}};
    const std::vector<domain::PopularBuild> builds{{{5, 7, "b", "", {}, {{"Early", {1}}}}, {3'000'000'000u, 0}, 1}};

    const Loadout loadout = loadout_rows(catalog, tiers, builds);

    ASSERT_EQ(loadout.tiers.size(), 2u);
    EXPECT_TRUE(loadout.tiers[0].for_experts);
    EXPECT_FALSE(loadout.tiers[1].for_experts);
    const ItemCardData& big = loadout.tiers[0].items[0];
    // The number stops at the limit while the text beside it still shows the full count, so the
    // two may differ.
    EXPECT_EQ(big.matches, INT32_MAX);
    EXPECT_EQ(big.matches_text, "3\u00A0000\u00A0000\u00A0000");
    EXPECT_EQ(big.slot, domain::ItemSlot::Spirit);
    ASSERT_EQ(loadout.builds.size(), 1u);
    EXPECT_EQ(loadout.builds[0].matches, INT32_MAX);
    EXPECT_EQ(loadout.builds[0].matches_text, "3\u00A0000\u00A0000\u00A0000");
}

TEST(LoadoutIcons, EachRowTakesTheMapsPictureOfItsAddressAndAPreviewOfTheFirstTen) {
    domain::CatalogData catalog;
    for (std::uint32_t id = 1; id <= 14; ++id) {
        std::optional<std::string> icon;
        if (id % 3 != 0) icon = fmt::format("/icons/{}.png", id);  // 3, 6, 9 and 12 have none
        catalog.items.push_back({id, fmt::format("item {}", id), icon, domain::ItemSlot::Weapon, 1, 500});
    }
    const std::vector<domain::TierRanking> tiers{{1, {{1, {1, 1}, 0.1}, {2, {1, 1}, 0.1}, {3, {1, 1}, 0.1}}}};
    // Two sections of seven items, so a preview of the first ten has to run on into the second
    // section.
    const std::vector<domain::PopularBuild> builds{
        {{5, 7, "b", "", {}, {{"Early", {1, 2, 3, 4, 5, 6, 7}}, {"Late", {8, 9, 10, 11, 12, 13, 14}}}}, {1, 1}, 1}};
    // Not const, because show_icons writes the pictures into these rows.
    Loadout loadout = loadout_rows(catalog, tiers, builds);

    // The tiers and the builds have maps of their own (their sizes differ);
    // /icons/2.png is in neither, /icons/4.png is still coming.
    const images::PictureMap tier_pictures{{"/icons/1.png", pixel(1)}, {"/icons/4.png", pixel(4)}};
    images::PictureMap build_pictures;
    for (std::uint32_t id = 1; id <= 14; ++id) {
        // Pictures for 3, 6, 9 and 12 are in the map too, but those items have no address to look
        // them up by, so their tiles must stay empty.
        if (id != 2 && id != 4) build_pictures.emplace(fmt::format("/icons/{}.png", id), pixel(static_cast<std::uint8_t>(id)));
    }
    const auto arrival = std::make_shared<images::PictureArrival>();
    // Address 4 is in both maps: a finished picture for the tiers, a pending one for the builds. A
    // build tile showing the finished one would have used the wrong map.
    build_pictures.emplace("/icons/4.png", images::Picture::coming(arrival));

    show_icons(loadout, tier_pictures, build_pictures);

    const std::vector<ItemCardData>& items = loadout.tiers[0].items;
    ASSERT_EQ(items.size(), 3u);
    ASSERT_TRUE(items[0].icon);
    EXPECT_TRUE(items[0].icon->shares_pixels_with(tier_pictures.at("/icons/1.png")));
    EXPECT_FALSE(items[1].icon);  // not in the tiers' map, though the builds' has it
    EXPECT_FALSE(items[2].icon);  // no address

    const BuildCard& build = loadout.builds[0];
    // Points into the loadout's own vectors, so the loadout must not change while these are in
    // use. Flattening the sections in order makes tile i the item with id i + 1.
    std::vector<const BuildSectionItem*> tiles;
    for (const ResolvedBuildSection& section : build.sections)
        for (const BuildSectionItem& item : section.items) tiles.push_back(&item);
    ASSERT_EQ(tiles.size(), 14u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const std::uint32_t id = static_cast<std::uint32_t>(i) + 1;
        // Multiples of three have no address and 2 has no picture in the map. Item 4 counts as
        // having one, since a pending picture is still a value.
        const bool has = id % 3 != 0 && id != 2;
        ASSERT_EQ(tiles[i]->icon.has_value(), has) << tiles[i]->name;
        if (id == 4) {
            // Compares the pointers: the tile must hold the same arrival object, or it would not
            // be tied to the picture being waited for.
            EXPECT_EQ(tiles[i]->icon->arrival(), arrival);  // still coming, handed on as it is
        } else if (has) {
            EXPECT_TRUE(tiles[i]->icon->shares_pixels_with(build_pictures.at(*tiles[i]->icon_url))) << tiles[i]->name;
        }
    }
    // The preview keeps a place for an item without a picture.
    ASSERT_EQ(build.preview_icons.size(), preview_icon_count);
    // Preview place i must match tile i, gaps included; leaving out the empty ones would shift the
    // later pictures.
    for (std::size_t i = 0; i < preview_icon_count; ++i) {
        EXPECT_EQ(build.preview_icons[i].icon.has_value(), tiles[i]->icon.has_value()) << i;
        // The pixel comparison leaves out empty tiles and the pending picture of item 4.
        if (tiles[i]->icon && !tiles[i]->icon->arrival()) {
            EXPECT_TRUE(build.preview_icons[i].icon->shares_pixels_with(*tiles[i]->icon)) << i;
        }
    }

}

}  // namespace
}  // namespace zendrift::view
