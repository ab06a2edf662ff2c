/*
 * Turns one player's snapshot into a line of the ladder. The figures and the rank label are worked
 * out first without waiting, then the two pictures are awaited, so the line is returned once both
 * loads have ended.
 */
#include "app/features/friend_summary.hpp"

#include <boost/asio/experimental/awaitable_operators.hpp>

#include "core/view/labels.hpp"
#include "core/view/view_images.hpp"

namespace zendrift::features::friends {

view::FriendStats friend_stats(const domain::PlayerSnapshot& snapshot) {
    const view::PerHeroSummary totals = view::per_hero_rows_from_matches(snapshot.matches);
    view::FriendStats stats;
    // With no matches the ratios keep their defaults, as the averages would have a zero divisor.
    if (totals.matches > 0) {
        // Counts at least one death: 10 kills, 5 assists and 0 deaths give 15 to 1. The averages
        // below use the real count and so still show 0 deaths.
        const std::uint64_t deaths = std::max<std::uint64_t>(totals.deaths, 1);
        stats.kda = view::Ratio{std::uint64_t{totals.kills} + totals.assists, deaths};
        stats.average_kda = view::KdaRatios{view::Ratio{totals.kills, totals.matches},
                                            view::Ratio{totals.deaths, totals.matches},
                                            view::Ratio{totals.assists, totals.matches}};
    }
    stats.heroes = totals.rows;
    stats.name = snapshot.profile.persona_name;
    stats.avatar_url = snapshot.profile.avatar_url;
    stats.account_id = snapshot.profile.account_id;
    stats.record = domain::Record{totals.matches, totals.wins};
    stats.badge = snapshot.badge;
    return stats;
}

boost::asio::awaitable<FriendSummary> load_friend_summary(images::ImageStores stores,
                                                          std::shared_ptr<const domain::CatalogData> catalog,
                                                          domain::PlayerSnapshot snapshot) {
    using namespace boost::asio::experimental::awaitable_operators;
    FriendSummary summary;
    summary.stats = friend_stats(snapshot);
    summary.rank_label = view::rank_label(catalog->ranks, snapshot.badge);
    auto avatar = view::load_avatar_image(stores, snapshot.profile);
    auto badge = view::load_rank_badge_image(stores, *catalog, snapshot.badge);
    // Both loads run at once; an exception from one cancels the other and leaves this coroutine.
    auto [avatar_picture, badge_picture] = co_await (std::move(avatar) && std::move(badge));
    summary.avatar = std::move(avatar_picture);
    summary.badge_image = std::move(badge_picture);
    co_return summary;
}

}  // namespace zendrift::features::friends
