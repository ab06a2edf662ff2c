#pragma once
// One followed player's summary for the friends ladder and the comparison.

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "core/view/friend_stats.hpp"
#include "infra/images/load_image.hpp"

namespace zendrift::features::friends {

using FriendSummary = view::FriendEntry;

// The figures of the snapshot's counted matches (Ranked and Standard) and its rank text.
view::FriendStats friend_stats(const domain::PlayerSnapshot& snapshot);

// Loads the avatar and the rank badge together, then joins them with the figures.
boost::asio::awaitable<FriendSummary> load_friend_summary(images::ImageStores stores,
                                                          std::shared_ptr<const domain::CatalogData> catalog,
                                                          domain::PlayerSnapshot snapshot);

}  // namespace zendrift::features::friends
