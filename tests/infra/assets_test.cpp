/*
 * Checks the decoders for heroes, items, ranks and builds, and the clean-up of build section
 * names. Larger answers come from fixture files and are compared as whole lists, so a lost, added
 * or reordered record fails the test. Short inline bodies each carry a fault, and a single one
 * must fail the whole answer under the decoder's label instead of yielding part of a list. Fields
 * that may be absent, such as icons and descriptions, give no value or an empty text instead of an
 * error.
 */
#include "infra/api/assets.hpp"

#include <gtest/gtest.h>

#include "support/decode_expect.hpp"

namespace zendrift::api {
namespace {

using domain::BuildSection;
using domain::Hero;
using domain::Item;
using domain::ItemSlot;
using domain::RankTier;
using testing_support::api_fixture;
using testing_support::is_decode_failure;

TEST(HeroAssets, GiveOneHeroPerAssetWithTheSmallIconWhenThereIsOne) {
    const auto heroes = decode_hero_assets(api_fixture("heroes_with_missing_icon.json"));
    ASSERT_TRUE(heroes.has_value()) << heroes.error().debug();
    // A missing icon gives nullopt and keeps the hero. The identifier 4294967295 is the largest
    // that fits 32 bits.
    EXPECT_EQ(*heroes, (std::vector<Hero>{
                           {1, "Infernus", "https://assets.example.com/heroes/inferno_sm.png"},
                           {2, "Seven", std::nullopt},
                           {4294967295u, "Vindicta", std::nullopt},
                       }));
}

TEST(HeroAssets, OneBadHeroFailsTheWholeAnswer) {
    // In the first body a good hero precedes the bad one and must not be returned alone. 1.0 is
    // refused although its value is whole, 4294967296 is one past 32 bits, and a repeated key
    // fails even with equal values. The last body is broken inside an unknown field: its value is
    // ignored, but it must still be valid JSON.
    const std::string_view bodies[] = {
        R"([{"id":1,"name":"A","images":{}},{"id":2,"name":"B","images":null}])",
        R"([{"id":1,"name":"A"}])",
        R"([{"name":"A","images":{}}])",
        R"([{"id":1,"name":null,"images":{}}])",
        R"([{"id":1.0,"name":"A","images":{}}])",
        R"([{"id":-1,"name":"A","images":{}}])",
        R"([{"id":4294967296,"name":"A","images":{}}])",
        R"([{"id":1,"name":5,"images":{}}])",
        R"([{"id":1,"id":1,"name":"A","images":{}}])",
        R"([{"id":1,"name":"A","images":{"icon_image_small":7}}])",
        R"([{"id":1,"name":"A","images":{},"extra":[1,}])",
    };
    for (const auto body : bodies) EXPECT_TRUE(is_decode_failure(decode_hero_assets(body), "hero assets")) << body;
}

TEST(HeroAssets, AcceptTheArrayFormOfARecord) {
    // Values go by position: identifier, name, then the images, themselves an array holding the
    // icon. A null icon means none.
    const auto heroes = decode_hero_assets(R"([[3,"Haze",["https://a.example/h.png"]], [4,"Ivy",[null]]])");
    ASSERT_TRUE(heroes.has_value()) << heroes.error().debug();
    EXPECT_EQ(*heroes, (std::vector<Hero>{{3, "Haze", "https://a.example/h.png"}, {4, "Ivy", std::nullopt}}));
    // The array form must have exactly its three values: two or four are refused.
    EXPECT_TRUE(is_decode_failure(decode_hero_assets(R"([[3,"Haze"]])"), "hero assets"));
    EXPECT_TRUE(is_decode_failure(decode_hero_assets(R"([[3,"Haze",[null],1]])"), "hero assets"));
}

TEST(ItemAssets, KeepOnlyShopUpgradesInTheOrderOfTheAnswer) {
    const auto items = decode_item_assets(api_fixture("items_mixed_upgrades.json"));
    ASSERT_TRUE(items.has_value()) << items.error().debug();
    EXPECT_EQ(*items, (std::vector<Item>{
                          {10, "Extended Magazine", "https://a.example/shop/clip.png", ItemSlot::Weapon, 1, 500},
                          {11, "Extra Health", "https://a.example/health.png", ItemSlot::Vitality, 2, 0},
                          {12, "Mystic Burst", std::nullopt, ItemSlot::Spirit, 4, 6400},
                          {14, "upgrade_case", std::nullopt, ItemSlot::Weapon, 3, 0},
                      }));
}

TEST(ItemAssets, OneBadItemFailsTheWholeAnswer) {
    // 12.0 and 1e0 are whole in value but written as floating-point numbers, so they are refused.
    // A tier of 256 is one more than 8 bits can hold.
    const std::string_view bodies[] = {
        R"([{"id":12.0,"class_name":"c","name":"n"}])",
        R"([{"id":1,"class_name":"c","name":"n","cost":-5}])",
        R"([{"id":1,"class_name":"c","name":"n","item_tier":256}])",
        R"([{"id":1,"class_name":"c","name":"n","item_tier":1e0}])",
        R"([{"id":1,"name":"n"}])",
        R"([{"id":1,"class_name":"c","name":"n","item_slot_type":1}])",
    };
    for (const auto body : bodies) EXPECT_TRUE(is_decode_failure(decode_item_assets(body), "item assets")) << body;
}

TEST(RankAssets, ReadDivisionBadgesUpToTheFirstGapAndTheSmallOrLargeBadge) {
    const auto ranks = decode_rank_assets(api_fixture("ranks_with_division_gaps.json"));
    ASSERT_TRUE(ranks.has_value()) << ranks.error().debug();
    // Division badges are stored by position, the first division at index 0. Reading stops at the
    // first gap, since skipping it would move later badges to the wrong division.
    EXPECT_EQ(*ranks, (std::vector<RankTier>{
                          {0, "Obscurus", "https://a.example/rank0/large.png", {}},
                          {1,
                           "Initiate",
                           "https://a.example/rank1/small.png",
                           {"https://a.example/rank1/s1.png", "https://a.example/rank1/s2.png"}},
                          {2, "Seeker", std::nullopt, {}},
                          {11, "Eternus", "last", {"1", "2", "3", "4", "5", "6"}},
                      }));
}

TEST(RankAssets, OneBadRankFailsTheWholeAnswer) {
    // Unlike a missing badge, missing or null images are an error. A badge must be a text, so a
    // number or an object in its place fails too.
    const std::string_view bodies[] = {
        R"([{"tier":1,"name":"n","images":null}])",
        R"([{"tier":1,"name":"n"}])",
        R"([{"tier":256,"name":"n","images":{}}])",
        R"([{"tier":1,"name":"n","images":{"small":5}}])",
        R"([{"tier":1,"name":"n","images":{"small":{"url":"x"}}}])",
        R"([{"tier":1,"name":"n","images":[]}])",
    };
    for (const auto body : bodies) EXPECT_TRUE(is_decode_failure(decode_rank_assets(body), "rank assets")) << body;
}

TEST(HeroBuild, TakesTheFirstEntryWithDistinctItemsAndTitledSections) {
    const auto build = decode_hero_build(api_fixture("build_with_sections.json"));
    ASSERT_TRUE(build.has_value()) << build.error().debug();
    ASSERT_TRUE(build->has_value());
    // The first dereference opens the result, the second the optional build inside it; both were
    // asserted above.
    const domain::HeroBuild& b = **build;
    EXPECT_EQ(b.id, 254321u);
    EXPECT_EQ(b.hero_id, 7u);
    // The name keeps its outer spaces; only section names are trimmed.
    EXPECT_EQ(b.name, "  Spirit Wraith  ");
    EXPECT_EQ(b.description, "Rush spirit items.\r\n Then tank up.");
    // Collects the items of all sections, each once and in order of first appearance: {3, 5}, {5,
    // 8} and {9} give 3, 5, 8, 9. The sections themselves keep the repeated 5.
    EXPECT_EQ(b.items, (std::vector<std::uint32_t>{3, 5, 8, 9}));
    // A section whose title comes out empty is kept, so its items are not lost.
    EXPECT_EQ(b.sections, (std::vector<BuildSection>{
                              {"Early Game", {3, 5}},
                              {"Late Game H U D", {5, 8}},
                              {"", {9}},
                          }));
}

TEST(HeroBuild, EmptyAnswerGivesNoBuildAndAMissingDescriptionGivesEmptyText) {
    const auto none = decode_hero_build(" [] ");
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());

    // A description of spaces alone counts as empty. There are two valid entries, and the
    // identifier 1 shows that the first is taken.
    const auto blank = decode_hero_build(
        R"([{"hero_build":{"hero_build_id":1,"hero_id":2,"name":"n","description":"   ","details":{"mod_categories":[]}}},
            {"hero_build":{"hero_build_id":3,"hero_id":4,"name":"m","details":{"mod_categories":[]}}}])");
    ASSERT_TRUE(blank.has_value() && blank->has_value());
    EXPECT_EQ((*blank)->description, "");
    EXPECT_EQ((*blank)->id, 1u);

    const auto absent = decode_hero_build(
        R"([{"hero_build":{"hero_build_id":1,"hero_id":2,"name":"n","details":{"mod_categories":[]}}}])");
    ASSERT_TRUE(absent.has_value() && absent->has_value());
    EXPECT_EQ((*absent)->description, "");
    EXPECT_TRUE((*absent)->items.empty());
    EXPECT_TRUE((*absent)->sections.empty());
}

TEST(HeroBuild, AnyBadEntryFailsTheWholeAnswer) {
    // A valid entry, so that the first body below can fail only through the entry after it.
    const std::string_view good = R"({"hero_build":{"hero_build_id":1,"hero_id":2,"name":"n","details":{"mod_categories":[]}}})";
    // An empty mod_categories list is accepted elsewhere, but a missing, null or object value is
    // not. The check goes down to the single mod, which fails here for having no fields.
    const std::string bodies[] = {
        // a later entry is read and must be valid too
        "[" + std::string(good) + R"(,{"hero_build":null}])",
        R"([{}])",
        R"([{"hero_build":{"hero_id":2,"name":"n","details":{"mod_categories":[]}}}])",
        R"([{"hero_build":{"hero_build_id":1,"hero_id":2,"name":"n"}}])",
        R"([{"hero_build":{"hero_build_id":1,"hero_id":2,"name":"n","details":{}}}])",
        R"([{"hero_build":{"hero_build_id":1,"hero_id":2,"name":"n","details":{"mod_categories":null}}}])",
        R"([{"hero_build":{"hero_build_id":1,"hero_id":2,"name":"n","details":{"mod_categories":[{"mods":[{}]}]}}}])",
        R"([{"hero_build":{"hero_build_id":1,"hero_id":2,"name":"n","details":{"mod_categories":[{"mods":{}}]}}}])",
        R"([{"hero_build":{"hero_build_id":1,"hero_id":2,"name":"n","details":{"mod_categories":{}}}}])",
    };
    for (const auto& body : bodies) EXPECT_TRUE(is_decode_failure(decode_hero_build(body), "hero build")) << body;
}

TEST(SectionTitle, SplitsLocalisationKeysBeforeCapitalsAndTrimsEveryName) {
    struct Case {
        std::string_view name;
        std::string_view title;
    };
    // Names are trimmed first, no-break space included, so the prefix is found behind leading
    // blanks. Only after the exact prefix, matched with case, are capitals split: LateGameHUD
    // becomes Late Game H U D, since each capital counts alone. Mid Game gets a second space
    // because one is added before the G whatever stands there. Names without the prefix are only
    // trimmed.
    const Case cases[] = {
        {"#Citadel_HeroBuilds_EarlyGame", "Early Game"},
        {"#Citadel_HeroBuilds_LateGameHUD", "Late Game H U D"},
        {"#Citadel_HeroBuilds_", ""},
        {"#Citadel_HeroBuilds_earlyGame", "early Game"},
        {" \u00A0#Citadel_HeroBuilds_EarlyGame\t", "Early Game"},
        {"#Citadel_HeroBuilds_Mid Game", "Mid  Game"},  // an existing space stays
        {"#Citadel_HeroBuilds_\u00C9t\u00C9", "\u00C9t \u00C9"},  // non-ASCII capitals count
        {"#citadel_herobuilds_EarlyGame", "#citadel_herobuilds_EarlyGame"},
        {"#Citadel_HeroBuild", "#Citadel_HeroBuild"},
        {"  Core Items ", "Core Items"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(section_title(c.name), c.title) << c.name;
}

}  // namespace
}  // namespace zendrift::api
