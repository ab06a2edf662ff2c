/*
 * Checks how a friend's matches and profile are turned into the figures and pictures shown for
 * them. The first test feeds made-up matches to friend_stats, which needs neither network nor
 * disk. The second runs load_friend_summary to its end on a real runtime, with an HTTP client and
 * an image store, for a player who has no picture address.
 */
#include "app/features/friend_summary.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "infra/http/client.hpp"
#include "infra/runtime/runtime.hpp"

namespace zendrift::features::friends {
namespace {

using domain::MatchKind;
using domain::MatchSummary;
using domain::Outcome;

// The id is the same for all matches, so no figure here may rely on distinct ids.
MatchSummary match(MatchKind kind, Outcome outcome, std::uint32_t hero, domain::Kda kda) {
    return MatchSummary{.match_id = 1, .hero_id = hero, .kind = kind, .outcome = outcome, .kda = kda};
}

TEST(FriendSummary, CountsOnlyRankedAndStandardMatches) {
    domain::PlayerSnapshot snapshot{
        .profile = {.account_id = 77, .persona_name = "Ana", .avatar_url = std::nullopt},
        .badge = domain::Badge{7, 3},
        .matches = {match(MatchKind::Ranked, Outcome::Win, 5, {10, 0, 4}),
                    match(MatchKind::Standard, Outcome::Win, 5, {8, 0, 2}),
                    match(MatchKind::StreetBrawl, Outcome::Win, 9, {50, 50, 50}),
                    match(MatchKind::Ranked, Outcome::Loss, 2, {4, 0, 1}),
                    match(MatchKind::Standard, Outcome::Win, 2, {8, 0, 3})}};
    const auto stats = friend_stats(snapshot);
    // Four of the five matches count, three of them won; the street brawl win is left out.
    EXPECT_EQ(stats.record, (domain::Record{4, 3}));
    ASSERT_TRUE(stats.kda);
    // Kills 10+8+4+8 = 30 and assists 4+2+1+3 = 10, so (30 + 10) / 1 = 40.
    EXPECT_DOUBLE_EQ(stats.kda->value(), 40.0);  // deaths 0 count as 1
    ASSERT_TRUE(stats.average_kda);
    // Averages are per counted match: 30 / 4 = 7.5 kills and 10 / 4 = 2.5 assists.
    EXPECT_DOUBLE_EQ((*stats.average_kda)[0].value(), 7.5);
    EXPECT_DOUBLE_EQ((*stats.average_kda)[1].value(), 0.0);
    EXPECT_DOUBLE_EQ((*stats.average_kda)[2].value(), 2.5);
    ASSERT_EQ(stats.heroes.size(), 2u);
    EXPECT_EQ(stats.heroes[0].hero_id, 2u);  // equal matches: lower hero id first
    EXPECT_EQ(stats.account_id, 77u);
    EXPECT_EQ(stats.name, "Ana");
    EXPECT_EQ(stats.badge, (domain::Badge{7, 3}));

    snapshot.matches = {match(MatchKind::StreetBrawl, Outcome::Win, 9, {1, 1, 1})};
    const auto brawl_only = friend_stats(snapshot);
    EXPECT_EQ(brawl_only.record, (domain::Record{0, 0}));
    // With no counted match the ratios are absent rather than zero.
    EXPECT_FALSE(brawl_only.kda);
    EXPECT_FALSE(brawl_only.average_kda);
    EXPECT_TRUE(brawl_only.heroes.empty());
}

TEST(FriendSummary, APlayerWithoutAddressesGetsNoPicturesAndTheRankText) {
    auto runtime = runtime::Runtime::create().value();
    // The process id keeps test programs running at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("zendrift-friend-" + std::to_string(::getpid()));
    {
        auto http = http::Client::create(runtime).value();
        images::ImageStores stores{images::ImageStore(folder, http, runtime),
                                   std::make_shared<images::ImageMemoryCache>()};
        auto catalog = std::make_shared<domain::CatalogData>();
        catalog->ranks = {domain::RankTier{.tier = 7, .name = "Ritualiste", .badge_url = std::nullopt}};
        domain::PlayerSnapshot snapshot{.profile = {.account_id = 5}, .badge = domain::Badge{7, 0}, .matches = {}};
        auto summary = runtime::block_on(*runtime, load_friend_summary(stores, catalog, snapshot));
        EXPECT_FALSE(summary.avatar);
        EXPECT_FALSE(summary.badge_image);
        EXPECT_EQ(summary.rank_label, "Ritualiste");
        // With no address to fetch, the store does not even create its folder.
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
    // The client and the stores go out of scope before the runtime they use is shut down.
    runtime->shutdown();
}

}  // namespace
}  // namespace zendrift::features::friends
