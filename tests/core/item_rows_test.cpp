/*
 * Checks how ranking and hero pair figures become display rows, and which image addresses a hero
 * page needs. The two helpers build a small catalogue and ranked items; the tests pass them to the
 * row builders and compare the names, texts and ratios that come back. Ids missing from the
 * catalogue, such as item 99 and hero 5, show which entries are dropped. Pictures come in a second
 * step, when show_icons fills in rows that already exist.
 */
#include "core/view/item_rows.hpp"

#include <gtest/gtest.h>

namespace zendrift::view {
namespace {

using domain::ItemSlot;

// Several tests count on what this leaves out: item 20 has no icon address, and items 77, 98 and
// 99 and hero 5 do not exist.
domain::CatalogData catalog() {
    domain::CatalogData data;
    data.heroes = {{1, "Abrams", {}}, {4, "Haze", {}}, {9, "Vyper", {}}};
    data.items = {
        {10, "Basic Magazine", "mag.png", ItemSlot::Weapon, 1, 500},
        {11, "Extra Health", "health.png", ItemSlot::Vitality, 1, 500},
        {20, "Mystic Burst", std::nullopt, ItemSlot::Spirit, 2, 1250},
        {30, "Boundless Spirit", "boundless.png", ItemSlot::Spirit, 4, 6200},
    };
    return data;
}

domain::RankedItem ranked(std::uint32_t id, std::uint32_t matches, std::uint32_t wins, double pick_rate = 0.0) {
    return domain::RankedItem{id, domain::Record{matches, wins}, pick_rate};
}

TEST(ItemRows, KeepsATierOnlyWhenItsFirstItemIsKnown) {
    // Tier 1 starts with the known item 11, so it stays and loses only 99. Tier 2 starts with the
    // unknown 98 and goes, although 20 is known. The empty tier 3 goes too, which leaves tiers 1
    // and 4.
    const std::vector<domain::TierRanking> tiers{
        {1, {ranked(11, 8, 6, 0.125), ranked(99, 5, 5), ranked(10, 0, 0, 0.5)}},
        {2, {ranked(98, 5, 5), ranked(20, 5, 5)}},
        {3, {}},
        {4, {ranked(30, 1, 1)}},
    };
    const auto rows = item_rows(tiers, catalog());
    // An assertion that stops the test, because the indexing below would otherwise read past the
    // end.
    ASSERT_EQ(rows.size(), 2u);

    EXPECT_EQ(rows[0].tier, 1);
    EXPECT_EQ(rows[0].cost, "500");
    EXPECT_FALSE(rows[0].for_experts);
    ASSERT_EQ(rows[0].items.size(), 2u);
    const ItemCardData& health = rows[0].items[0];
    EXPECT_EQ(health.name, "Extra Health");
    EXPECT_EQ(health.icon_url, "health.png");
    // 6 wins in 8 matches are 75 %, written with a decimal comma and a no-break space.
    EXPECT_EQ(health.win_rate, "75,0\u00A0%");
    EXPECT_EQ(health.pick_rate, "12,5\u00A0%");
    EXPECT_FLOAT_EQ(health.win_ratio, 0.75f);
    EXPECT_EQ(health.matches, 8);
    EXPECT_EQ(health.matches_text, "8");
    EXPECT_FALSE(health.icon);
    EXPECT_EQ(health.slot, ItemSlot::Vitality);
    const ItemCardData& unseen = rows[0].items[1];
    EXPECT_EQ(unseen.name, "Basic Magazine");
    // Without matches there is no rate to divide out, so the text is a dash and the ratio sits at
    // the neutral 0.5.
    EXPECT_EQ(unseen.win_rate, "\u2014");
    EXPECT_FLOAT_EQ(unseen.win_ratio, 0.5f);

    EXPECT_EQ(rows[1].tier, 4);
    EXPECT_EQ(rows[1].cost, "6\u00A0200");
    EXPECT_TRUE(rows[1].for_experts);
}

TEST(PercentRows, SkipsUnknownHeroesAndKeepsTheOrder) {
    // The second id picks the hero shown. Hero 5 is unknown and is skipped; the others stay in
    // input order 9, 4, 1, not sorted by id.
    const std::vector<domain::HeroPairStat> pairs{
        {1, 9, {40, 23}}, {1, 5, {10, 10}}, {1, 4, {0, 0}}, {1, 1, {3, 1}}};
    const auto rows = percent_rows(pairs, catalog());
    ASSERT_EQ(rows.size(), 3u);
    struct Shown {
        std::string hero_id_text;
        std::string name;
        std::string win_rate;
        std::uint32_t hero_id;
        float win_ratio;
    };
    // 23 / 40 gives 57,5 and 1 / 3 rounds to 33,3.
    const Shown expected[] = {
        {"9", "Vyper", "57,5\u00A0%", 9, static_cast<float>(23.0 / 40.0)},
        {"4", "Haze", "\u2014", 4, 0.5f},
        {"1", "Abrams", "33,3\u00A0%", 1, static_cast<float>(1.0 / 3.0)},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].hero_id_text, expected[i].hero_id_text) << i;
        EXPECT_EQ(rows[i].name, expected[i].name) << i;
        EXPECT_EQ(rows[i].win_rate, expected[i].win_rate) << i;
        EXPECT_EQ(rows[i].hero_id, expected[i].hero_id) << i;
        EXPECT_FLOAT_EQ(rows[i].win_ratio, expected[i].win_ratio) << i;
        EXPECT_FALSE(rows[i].icon) << i;
    }
    EXPECT_TRUE(percent_rows(pairs, domain::CatalogData{}).empty());
}

TEST(PercentRows, IconsGoToTheRowsOfTheirHeroOnly) {
    const auto red = images::Picture::from_rgba(1, 1, {255, 0, 0, 255});
    ASSERT_TRUE(red);
    const std::vector<domain::HeroPairStat> pairs{{1, 9, {4, 2}}, {1, 4, {4, 2}}, {1, 9, {1, 1}}};
    std::vector<MatchupRowData> rows = percent_rows(pairs, catalog());
    // Hero 4's icon did not load.
    show_icons(rows, IconMap{{9, *red}});
    ASSERT_EQ(rows.size(), 3u);
    // The first operand keeps an empty icon from being dereferenced, so a missing picture fails
    // the test instead of crashing it.
    EXPECT_TRUE(rows[0].icon && rows[0].icon->shares_pixels_with(*red));
    EXPECT_FALSE(rows[1].icon);
    EXPECT_TRUE(rows[2].icon && rows[2].icon->shares_pixels_with(*red));
}

TEST(HeroPageImageUrls, YieldsTierIconsThenBuildIconsWithDuplicates) {
    domain::HeroInsights insights;
    insights.item_tiers = {{1, {ranked(10, 1, 1), ranked(99, 1, 1)}}, {2, {ranked(20, 1, 1)}}, {4, {ranked(30, 1, 1)}}};
    domain::PopularBuild build;
    // With the tiers above, the walk yields 10 and 30 (99 is unknown, 20 has no address), then 30,
    // 11 and 10 from the build, where 77 is unknown. Repeats stay in the list.
    build.build.items = {30, 11, 77, 10};
    insights.popular_builds = {build};
    EXPECT_EQ(hero_page_image_urls(insights, catalog()),
              (std::vector<std::string>{"mag.png", "boundless.png", "boundless.png", "health.png", "mag.png"}));
}

}  // namespace
}  // namespace zendrift::view
