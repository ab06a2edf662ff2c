/*
 * Checks how a stored match becomes the data of its detail page. match_detail_data splits the
 * players into two sides, sorts and totals them, formats their texts and notes the item icon
 * addresses; item_icon_urls then lists what to fetch, and show_icons adds the loaded pictures. The
 * helpers build a catalogue and bare players, and the tests set just the fields they look at. The
 * current time is passed in as an argument, so ages do not depend on the clock.
 */
#include "core/view/match_detail_rows.hpp"
#include "core/view/view_images.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace zendrift::view {
namespace {

using domain::MatchPlayer;
using domain::Team;

// A fixed moment in Unix seconds; start times are given relative to it.
constexpr std::int64_t NOW = 1'750'000'000;

std::string item_icon(std::uint32_t id) { return fmt::format("https://assets.example/items/{}.png", id); }

// Items 100 to 119 with icons, but 101 without one; heroes 1, 4, 6 (no icon)
// and 9, which shares hero 1's icon.
domain::CatalogData catalog() {
    domain::CatalogData data;
    data.heroes = {{1, "Abrams", "https://assets.example/heroes/1.png"},
                   {4, "Haze", "https://assets.example/heroes/4.png"},
                   {6, "Seven", std::nullopt},
                   {9, "Vindicta", "https://assets.example/heroes/1.png"}};
    for (std::uint32_t id = 100; id < 120; ++id) {
        domain::Item item;
        item.id = id;
        item.name = fmt::format("Item {}", id);
        if (id != 101) item.icon_url = item_icon(id);
        data.items.push_back(item);
    }
    return data;
}

// Kills, level, name and owned items keep their defaults, so a test that needs them sets them
// afterwards.
MatchPlayer player(std::uint32_t account, Team team, std::uint32_t souls, std::uint32_t hero = 1) {
    MatchPlayer p;
    p.account_id = account;
    p.team = team;
    p.souls = souls;
    p.hero_id = hero;
    return p;
}

// Gives the accounts in row order, so one comparison checks both who is on a side and how the side
// is sorted.
std::vector<std::string> accounts(const MatchTeamRow& team) {
    std::vector<std::string> shown;
    for (const MatchPlayerRow& p : team.players) shown.push_back(p.account_text);
    return shown;
}

TEST(MatchDetailData, TeamsComeInSideOrderWithTheirTotalsAndTheKnownWinner) {
    domain::MatchDetail detail;
    // The sides are interleaved and an Archmother player comes first, yet Hidden King must still
    // end up at index 0.
    detail.players = {player(1, Team::Archmother, 40'000), player(2, Team::HiddenKing, 1'500),
                      player(3, Team::Archmother, 2'345), player(4, Team::HiddenKing, 500)};
    // Indices here follow the stored order: 0 and 2 are Archmother players, 1 and 3 Hidden King.
    detail.players[0].kda = {10, 1, 0};
    detail.players[2].kda = {7, 2, 3};
    detail.players[1].kda = {999, 0, 0};
    detail.players[3].kda = {1, 0, 0};

    struct Case {
        std::optional<Team> winner;
        bool hidden_king_won;
        bool archmother_won;
    };
    // An unknown winner must leave both sides unmarked; neither counts as having won by default.
    const Case cases[] = {
        {std::nullopt, false, false},
        {Team::HiddenKing, true, false},
        {Team::Archmother, false, true},
    };
    for (const Case& c : cases) {
        detail.winner = c.winner;
        const MatchDetailData data = match_detail_data(detail, catalog(), std::nullopt, NOW);
        EXPECT_EQ(data.teams[0].team, Team::HiddenKing);
        EXPECT_EQ(data.teams[1].team, Team::Archmother);
        EXPECT_EQ(data.teams[0].won, c.hidden_king_won);
        EXPECT_EQ(data.teams[1].won, c.archmother_won);
        // 1500 souls come before 500, so account 2 leads.
        EXPECT_EQ(accounts(data.teams[0]), (std::vector<std::string>{"2", "4"}));
        EXPECT_EQ(accounts(data.teams[1]), (std::vector<std::string>{"1", "3"}));
        // 999 + 1 kills make 1000 and 1500 + 500 souls make 2000, enough to bring out the
        // thousands separator.
        EXPECT_EQ(data.teams[0].kills_text, "1\u00A0000");
        EXPECT_EQ(data.teams[0].souls_text, "2\u00A0000");
        // 10 + 7 kills and 40 000 + 2 345 souls.
        EXPECT_EQ(data.teams[1].kills_text, "17");
        EXPECT_EQ(data.teams[1].souls_text, "42\u00A0345");
    }
}

TEST(MatchDetailData, ASideWithoutPlayersIsEmptyWithZeroTotals) {
    domain::MatchDetail detail;
    detail.players = {player(5, Team::HiddenKing, 100)};
    detail.winner = Team::HiddenKing;
    const MatchDetailData data = match_detail_data(detail, catalog(), std::nullopt, NOW);
    // The side itself is still there to index, only without players.
    EXPECT_TRUE(data.teams[1].players.empty());
    EXPECT_EQ(data.teams[1].kills_text, "0");
    EXPECT_EQ(data.teams[1].souls_text, "0");
    EXPECT_FALSE(data.teams[1].won);
}

TEST(MatchDetailData, TeamSumsStopAtTheLargestCountInsteadOfWrapping) {
    domain::MatchDetail detail;
    // Together 8,000,000,000, above the 32-bit maximum of 4,294,967,295. A wrapping sum would show
    // 3,705,032,704, a believable but wrong total.
    detail.players = {player(1, Team::HiddenKing, 4'000'000'000u), player(2, Team::HiddenKing, 4'000'000'000u)};
    const MatchDetailData data = match_detail_data(detail, catalog(), std::nullopt, NOW);
    EXPECT_EQ(data.teams[0].souls_text, "4\u00A0294\u00A0967\u00A0295");
}

TEST(MatchDetailData, EachSideByMostSoulsThenLowerAccountKeepingStoredOrderOtherwise) {
    domain::MatchDetail detail;
    // Account 30 plays twice with equal souls: stored order decides, by hero.
    detail.players = {player(70, Team::HiddenKing, 12'000), player(30, Team::HiddenKing, 12'000, 4),
                      player(50, Team::HiddenKing, 15'500), player(30, Team::HiddenKing, 12'000, 6),
                      player(10, Team::HiddenKing, 0), player(20, Team::Archmother, 1)};
    const MatchDetailData data = match_detail_data(detail, catalog(), std::nullopt, NOW);
    // 15 500 souls lead and 0 come last. The three players with 12 000 follow their account
    // number, so 30 comes before 70 although 70 is stored first.
    EXPECT_EQ(accounts(data.teams[0]), (std::vector<std::string>{"50", "30", "30", "70", "10"}));
    // The two rows of account 30 tie on both keys, so only a sort that preserves stored order
    // keeps hero 4 ahead of hero 6. An unstable sort could swap them.
    EXPECT_EQ(data.teams[0].players[1].hero_name, "Haze");
    EXPECT_EQ(data.teams[0].players[2].hero_name, "Seven");
    EXPECT_EQ(accounts(data.teams[1]), (std::vector<std::string>{"20"}));
}

TEST(MatchDetailData, PlayerTextsAreFormattedForTheirColumns) {
    domain::MatchDetail detail;
    // The largest 32-bit account number shows that accounts are written without grouping, unlike
    // the souls. The kill figure 1234 stays ungrouped as well.
    MatchPlayer named = player(4'294'967'295u, Team::HiddenKing, 123'456, 9);
    named.persona_name = "Zed";
    named.kda = {1234, 0, 56};
    named.level = 31;
    // Hero 77 is not in the catalogue: the name comes out empty, but the id is kept in the row.
    MatchPlayer unknown_hero = player(7, Team::HiddenKing, 10, 77);
    detail.players = {named, unknown_hero};
    const MatchDetailData data = match_detail_data(detail, catalog(), std::nullopt, NOW);

    const MatchPlayerRow& first = data.teams[0].players[0];
    EXPECT_EQ(first.account_text, "4294967295");
    EXPECT_EQ(first.name, "Zed");
    EXPECT_EQ(first.hero_name, "Vindicta");
    EXPECT_EQ(first.kda_text, "1234 / 0 / 56");
    EXPECT_EQ(first.souls_text, "123\u00A0456");
    EXPECT_EQ(first.level_text, "31");
    EXPECT_EQ(first.hero_id, 9u);

    const MatchPlayerRow& second = data.teams[0].players[1];
    // A player without a persona name gets an empty text here, not a substitute such as the
    // account number.
    EXPECT_EQ(second.name, "");
    EXPECT_EQ(second.hero_name, "");
    EXPECT_EQ(second.hero_id, 77u);
}

TEST(MatchDetailData, MarksOnlyTheViewedPlayerWhenThatPlayerTookPart) {
    domain::MatchDetail detail;
    detail.players = {player(11, Team::HiddenKing, 3), player(12, Team::Archmother, 2)};
    struct Case {
        std::optional<std::uint32_t> focus;
        std::vector<bool> marked;  // Hidden King's row, then the Archmother's
    };
    // 13 took no part and 0 belongs to nobody in this match, so both behave like no focus at all.
    const Case cases[] = {
        {std::nullopt, {false, false}},
        {12u, {false, true}},
        {13u, {false, false}},
        {0u, {false, false}},
    };
    for (const Case& c : cases) {
        const MatchDetailData data = match_detail_data(detail, catalog(), c.focus, NOW);
        // Each side has exactly one player, which makes index 0 valid on both.
        const std::vector<bool> marked{data.teams[0].players[0].viewed_player, data.teams[1].players[0].viewed_player};
        EXPECT_EQ(marked, c.marked) << c.focus.value_or(0);
    }
}

TEST(MatchDetailData, CarriesTheKindTheDurationTextAndTheAgeAtNow) {
    domain::MatchDetail detail;
    detail.kind = domain::MatchKind::StreetBrawl;
    // One second short of an hour: 59 * 60 + 59.
    detail.duration_secs = 3599;
    // Exactly 3600 seconds before NOW, a whole hour since the start.
    detail.started_at = NOW - 3600;
    const MatchDetailData data = match_detail_data(detail, catalog(), std::nullopt, NOW);
    EXPECT_EQ(data.queue_kind, domain::MatchKind::StreetBrawl);
    EXPECT_EQ(data.duration_text, "59:59");
    EXPECT_EQ(data.started_ago, (RelativeAge{2, 1}));
}

TEST(FinalItemIcons, KnownItemsWithIconsInOwnedOrderAtMostTwelve) {
    std::vector<std::uint32_t> fifteen;
    // Ids 102 to 116, all with icons, three more than the limit of twelve.
    for (std::uint32_t id = 102; id < 117; ++id) fifteen.push_back(id);
    std::vector<std::string> first_twelve;
    // Ids 102 to 113, the ones expected to survive the cut.
    for (std::uint32_t id = 102; id < 114; ++id) first_twelve.push_back(item_icon(id));
    // Unknown items and one without an icon, among them: they take no place.
    std::vector<std::uint32_t> mixed{5, 101, 999};
    // The three unusable ids come first, so a limit applied before filtering would leave only nine
    // icons.
    mixed.insert(mixed.end(), fifteen.begin(), fifteen.end());

    struct Case {
        std::vector<std::uint32_t> owned;
        std::vector<std::string> icons;
    };
    // An item owned twice appears twice, and the order is that of ownership: 119 comes before 100.
    const Case cases[] = {
        {{}, {}},
        {{119, 100, 119}, {item_icon(119), item_icon(100), item_icon(119)}},
        {{101, 5}, {}},
        {fifteen, first_twelve},
        {mixed, first_twelve},
    };
    const domain::CatalogData data = catalog();
    for (const Case& c : cases) EXPECT_EQ(final_item_icons(c.owned, data.items), c.icons) << c.owned.size();
}

TEST(ItemIconUrls, EachAddressOnceAcrossBothTeams) {
    domain::MatchDetail detail;
    // The falling soul counts keep the sorted rows in stored order, so the address order below can
    // be predicted.
    detail.players = {player(1, Team::HiddenKing, 3), player(2, Team::HiddenKing, 2), player(3, Team::Archmother, 1)};
    detail.players[0].owned = {100, 102};
    detail.players[1].owned = {102, 100, 103};
    detail.players[2].owned = {103, 104, 101};
    const MatchDetailData data = match_detail_data(detail, catalog(), std::nullopt, NOW);
    // The first player gives 100 and 102, the second adds only 103, and the third only 104, as 103
    // is already listed and 101 has no icon.
    EXPECT_EQ(item_icon_urls(data),
              (std::vector<std::string>{item_icon(100), item_icon(102), item_icon(103), item_icon(104)}));
}

TEST(MatchDetailIcons, EachPlayerGetsItsHeroIconAndAnItemTileForEveryIconInOrder) {
    const auto red = images::Picture::from_rgba(1, 1, {255, 0, 0, 255});
    const auto blue = images::Picture::from_rgba(1, 1, {0, 0, 255, 255});
    ASSERT_TRUE(red && blue);
    domain::MatchDetail detail;
    detail.players = {player(1, Team::HiddenKing, 3, 1), player(2, Team::Archmother, 2, 4)};
    detail.players[0].owned = {102, 103, 102};
    detail.players[1].owned = {103};
    MatchDetailData data = match_detail_data(detail, catalog(), std::nullopt, NOW);
    // Hero pictures are absent until show_icons runs; match_detail_data has no pictures to work
    // with.
    for (const MatchTeamRow& team : data.teams)
        for (const MatchPlayerRow& p : team.players) EXPECT_FALSE(p.hero_icon) << p.account_text;

    // Hero 4's icon and item 103's picture did not load.
    const IconMap heroes{{1, *red}};
    const images::PictureMap items{{item_icon(102), *blue}};
    show_icons(data, heroes, items);
    show_icons(data, heroes, items);  // once more: the tiles are not added twice

    const MatchPlayerRow& first = data.teams[0].players[0];
    ASSERT_TRUE(first.hero_icon);
    EXPECT_TRUE(first.hero_icon->shares_pixels_with(*red));
    // One tile for each of 102, 103 and 102, including the one without a picture; dropping it
    // would move the last item into its place.
    ASSERT_EQ(first.items.size(), 3u);
    EXPECT_TRUE(first.items[0].icon && first.items[0].icon->shares_pixels_with(*blue));
    EXPECT_FALSE(first.items[1].icon);  // keeps its place
    EXPECT_TRUE(first.items[2].icon && first.items[2].icon->shares_pixels_with(*blue));

    const MatchPlayerRow& other = data.teams[1].players[0];
    EXPECT_FALSE(other.hero_icon);
    // The tile exists even though its only picture is missing.
    ASSERT_EQ(other.items.size(), 1u);
    EXPECT_FALSE(other.items[0].icon);
}

TEST(IconsByHero, AnAddressSharedByHeroesGoesToTheFirstOnly) {
    const auto red = images::Picture::from_rgba(1, 1, {255, 0, 0, 255});
    const auto blue = images::Picture::from_rgba(1, 1, {0, 0, 255, 255});
    ASSERT_TRUE(red && blue);
    // Hero 4's icon did not load; hero 6 has none; 9 shares hero 1's.
    const images::PictureMap loaded{{"https://assets.example/heroes/1.png", *red},
                                    {"https://assets.example/unused.png", *blue}};
    const domain::CatalogData data = catalog();
    // Only the address of hero 1 is both used by a hero and loaded. Hero 9 has the same address
    // but comes later in the list, so it gets no entry, and the unused picture adds none.
    const IconMap icons = icons_by_hero(data.heroes, loaded);
    ASSERT_EQ(icons.size(), 1u);
    // Stops the test if the key is absent, because at() would throw.
    ASSERT_TRUE(icons.contains(1));
    EXPECT_TRUE(icons.at(1).shares_pixels_with(*red));
}

}  // namespace
}  // namespace zendrift::view
