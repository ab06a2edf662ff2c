/*
 * Checks how the friends ladder is ordered, numbered and formatted. The helpers build a
 * FriendsLadderState from short player entries, sort_ladder turns it into rows, and the tests
 * compare account order and cell texts. Players with data are sorted by the measure that the sort
 * key selects; those without data follow in followed order. The key mapping and the comparison are
 * also tested by themselves, because the sorted result depends on both.
 */
#include "core/view/friends_ladder.hpp"

#include <gtest/gtest.h>

#include "core/view/ladder_metric.hpp"

namespace zendrift::view {
namespace {

using domain::ladder::LadderSortKey;

// The record takes matches first, then wins. A badge or KDA left out means that the player has no
// such value, which is not the same as zero.
FriendEntry entry(std::uint32_t account, std::uint32_t matches, std::uint32_t wins,
                  std::optional<domain::Badge> badge = std::nullopt, std::optional<Ratio> kda = std::nullopt,
                  std::optional<std::string> name = std::nullopt) {
    FriendEntry e;
    e.stats.account_id = account;
    e.stats.record = {matches, wins};
    e.stats.badge = badge;
    e.stats.kda = kda;
    e.stats.name = std::move(name);
    return e;
}

FriendsLadderState feature_with(std::vector<FriendEntry> entries, std::uint8_t sort_key) {
    FriendsLadderState feature;
    feature.sort_key = sort_key;
    for (auto& e : entries) {
        // The account is read before the entry is moved into the map. `followed` takes the order
        // of the argument, and that order decides ties.
        const std::uint32_t account = e.stats.account_id;
        feature.followed.push_back(account);
        feature.entries.emplace(account, std::move(e));
    }
    return feature;
}

std::vector<std::string> accounts(const FriendsLadder& ladder) {
    std::vector<std::string> out;
    for (const auto& row : ladder.rows) out.push_back(row.account_id);
    return out;
}

using Accounts = std::vector<std::string>;

// Only the low two bits count: 4 is binary 100 and reads as 0, and 255 reads as 3.
TEST(FriendsSortKeyToLadderKey, NumbersTheKeysDifferentlyAndReadsTwoBits) {
    struct Case {
        std::uint8_t friends_key;
        LadderSortKey key;
    };
    const Case cases[] = {{0, LadderSortKey::RankLevel}, {1, LadderSortKey::WinRate}, {2, LadderSortKey::Kda},
                          {3, LadderSortKey::Matches},   {4, LadderSortKey::RankLevel}, {255, LadderSortKey::Matches}};
    for (const auto& c : cases) {
        // The unary plus turns the uint8_t into an int, so a failure prints a number and not a
        // character.
        EXPECT_EQ(domain::ladder::from_friends_sort_key(c.friends_key), c.key) << +c.friends_key;
    }
}

// Sorting needs a strict order, so equal measures must answer false both ways. 5/10 and 10/20 are
// the same win rate; two players without matches are equally missing, and each comes after a
// player with a rate.
TEST(MetricLess, PutsLargerMeasuresFirstAndMissingOnesLast) {
    std::vector<FriendStats> players(4);
    players[0].record = {10, 5};
    players[1].record = {20, 10};
    players[2].record = {0, 0};
    players[3].record = {0, 0};
    const auto less = [&](std::size_t a, std::size_t b) {
        return domain::ladder::metric_less(LadderSortKey::WinRate, players, a, b);
    };
    EXPECT_FALSE(less(0, 1));
    EXPECT_FALSE(less(1, 0));
    EXPECT_TRUE(less(0, 2));
    EXPECT_FALSE(less(2, 0));
    EXPECT_FALSE(less(2, 3));
    EXPECT_FALSE(less(3, 2));
    EXPECT_TRUE(domain::ladder::metric_less(LadderSortKey::Matches, players, 1, 0));
}

// Account 14 has a badge worth 0 and still comes before the unranked 12 and 15. At 40 matches
// each, 13 precedes 15 because it is followed first. Key 7 sorts like 3, but the ladder hands back
// the 7 it was given.
TEST(SortLadder, OrdersByTheChosenMeasureWithTiesInFollowedOrder) {
    std::vector<FriendEntry> entries{
        entry(11, 10, 5, domain::Badge{7, 6}, Ratio{30, 10}),
        entry(12, 0, 0, std::nullopt, std::nullopt),
        entry(13, 40, 30, domain::Badge{8, 1}, Ratio{5, 10}),
        entry(14, 20, 10, domain::Badge{0, 0}, Ratio{6, 2}),
        entry(15, 40, 8, std::nullopt, Ratio{1, 1}),
    };
    struct Case {
        std::uint8_t sort_key;
        Accounts order;
    };
    const Case cases[] = {
        {0, {"13", "11", "14", "12", "15"}},  // rank level: 81, 76, 0, then unranked
        {1, {"13", "11", "14", "15", "12"}},  // win rate: 0.75, 0.5, 0.5, 0.2, none
        {2, {"11", "14", "15", "13", "12"}},  // KDA: 3, 3, 1, 0.5, none
        {3, {"13", "15", "14", "11", "12"}},  // matches: 40, 40, 20, 10, none
        {7, {"13", "15", "14", "11", "12"}},
    };
    for (const auto& c : cases) {
        const FriendsLadder ladder = sort_ladder(feature_with(entries, c.sort_key), std::nullopt);
        EXPECT_EQ(accounts(ladder), c.order) << +c.sort_key;
        EXPECT_EQ(ladder.sort_key, c.sort_key);
        for (std::size_t i = 0; i < ladder.rows.size(); ++i) EXPECT_EQ(ladder.rows[i].position, std::to_string(i + 1));
    }
}

// Players 22 and 24 are followed but have no entry, so they come after 21 (5/5) and 23 (1/50) in
// followed order, without a number. Account 99 has a perfect record but is not followed, so it
// gives no row.
TEST(SortLadder, ListsPlayersWithoutDataLastWithOnlyTheirIdAndFlags) {
    FriendsLadderState feature = feature_with({entry(21, 5, 5), entry(23, 50, 1)}, 1);
    feature.followed = {22, 21, 24, 23};
    feature.entries.emplace(99, entry(99, 100, 100));  // no longer followed
    feature.ticked = {24, 23};
    const FriendsLadder ladder = sort_ladder(feature, 22u);
    EXPECT_EQ(accounts(ladder), (Accounts{"21", "23", "22", "24"}));
    EXPECT_TRUE(ladder.has_my_profile);
    EXPECT_EQ(ladder.ticked_count, 2);

    const FriendRow& me = ladder.rows[2];
    EXPECT_TRUE(me.pending);
    EXPECT_TRUE(me.is_me);
    EXPECT_FALSE(me.ticked);
    EXPECT_EQ(me.position, "");
    EXPECT_EQ(me.matches, "");
    EXPECT_EQ(me.win_rate, "");
    EXPECT_EQ(me.kda, "");
    EXPECT_TRUE(ladder.rows[3].pending);
    EXPECT_TRUE(ladder.rows[3].ticked);
    EXPECT_FALSE(ladder.rows[1].pending);
    EXPECT_TRUE(ladder.rows[1].ticked);
    EXPECT_EQ(ladder.rows[1].position, "2");
}

// The followed order 34, 32, 31, 33 becomes 31 first, because it has data, then 34, 32, 33. A
// failed player shows dashes and a position, while a waiting one shows empty cells.
TEST(SortLadder, APlayerWhoseLoadFailedWithoutDataIsNumberedAmongThoseWithoutData) {
    FriendsLadderState feature = feature_with({entry(31, 10, 5)}, 0);
    feature.followed = {34, 32, 31, 33};
    feature.failed = {32, 31};  // 31 has data all the same: its line is a full one
    const FriendsLadder ladder = sort_ladder(feature, std::nullopt);
    ASSERT_EQ(accounts(ladder), (Accounts{"31", "34", "32", "33"}));

    const FriendRow& failed = ladder.rows[2];
    EXPECT_FALSE(failed.pending);
    EXPECT_EQ(failed.position, "3");  // the pending line before it uses up number 2
    EXPECT_EQ(failed.name, "");
    EXPECT_EQ(failed.matches, "\u2014");
    EXPECT_EQ(failed.win_rate, "\u2014");
    EXPECT_EQ(failed.kda, "\u2014");
    for (const std::size_t waiting : {1u, 3u}) {
        EXPECT_TRUE(ladder.rows[waiting].pending);
        EXPECT_EQ(ladder.rows[waiting].position, "");
    }
    EXPECT_FALSE(ladder.rows[0].pending);
    EXPECT_EQ(ladder.rows[0].position, "1");
}

// The texts follow from the inputs: 23/40 = 0.575 is written "0,58", 617 of 1234 is 50 %, and 3
// wins in 5 shared matches are 60 %. The second player has no matches, so with sort key 1 it has
// no win rate and comes last.
TEST(SortLadder, FillsACompleteLine) {
    FriendEntry full = entry(76561, 1234, 617, domain::Badge{4, 2}, Ratio{23, 40}, "élodie");
    full.rank_label = "Oracle II";
    full.avatar = images::Picture::from_rgba(1, 1, {1, 1, 1, 1});
    FriendsLadderState feature = feature_with({std::move(full), entry(8, 0, 0)}, 1);
    feature.mates = {{76561, domain::Record{5, 3}}, {8, domain::Record{0, 0}}};
    const FriendsLadder ladder = sort_ladder(feature, std::nullopt);
    ASSERT_EQ(ladder.rows.size(), 2u);

    const FriendRow& line = ladder.rows[0];
    EXPECT_EQ(line.account_id, "76561");
    EXPECT_EQ(line.name, "élodie");
    EXPECT_EQ(line.initial, "É");
    EXPECT_EQ(line.kda, "0,58");
    EXPECT_EQ(line.matches, "1\u00A0234");
    EXPECT_EQ(line.win_rate, "50,0\u00A0%");
    EXPECT_EQ(line.rank, "Oracle II");
    EXPECT_EQ(line.with_me, "5 · 60,0\u00A0%");
    EXPECT_TRUE(line.avatar);
    EXPECT_FALSE(line.badge_image);
    EXPECT_FALSE(line.is_me);
    EXPECT_FALSE(line.pending);

    const FriendRow& idle = ladder.rows[1];
    EXPECT_EQ(idle.name, "");
    EXPECT_EQ(idle.initial, "");
    EXPECT_EQ(idle.win_rate, "\u2014");
    EXPECT_EQ(idle.kda, "\u2014");
    EXPECT_EQ(idle.matches, "0");
    EXPECT_EQ(idle.with_me, "0 · \u2014");
    EXPECT_FALSE(ladder.has_my_profile);

    // Without a shared record the cell is empty, unlike the record of zero matches above, which
    // shows "0" and a dash.
    feature.mates.clear();
    EXPECT_EQ(sort_ladder(feature, std::nullopt).rows[0].with_me, "");
}

// The ticked count and the profile flag come from the state and the given account, not from the
// rows, so both are filled although the ladder is empty.
TEST(SortLadder, NoFollowedPlayerGivesAnEmptyLadder) {
    FriendsLadderState feature;
    feature.ticked = {1, 2, 3};
    feature.sort_key = 2;
    const FriendsLadder ladder = sort_ladder(feature, 5u);
    EXPECT_TRUE(ladder.rows.empty());
    EXPECT_EQ(ladder.ticked_count, 3);
    EXPECT_EQ(ladder.sort_key, 2);
    EXPECT_TRUE(ladder.has_my_profile);
}

}  // namespace
}  // namespace zendrift::view
