#pragma once
// The picture loads of the views: which record field holds the address and
// which maximum edge each kind of picture is shown at. They load as
// images::load_many does: a picture not in the caches comes as one still coming.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "core/view/icon_map.hpp"
#include "infra/images/load_image.hpp"

namespace zendrift::view {

inline constexpr std::uint32_t hero_icon_edge = 96;
inline constexpr std::uint32_t avatar_edge = 184;
inline constexpr std::uint32_t rank_badge_edge = 160;

// The heroes' icons by hero id, from pictures loaded by address; an address
// that several heroes share goes to the first of them only.
IconMap icons_by_hero(std::span<const domain::Hero> heroes, const images::PictureMap& pictures);

// Icons of the heroes that have an address, keyed by that address.
boost::asio::awaitable<images::PictureMap> load_images(images::ImageStores stores,
                                                       std::vector<domain::Hero> heroes);

boost::asio::awaitable<std::optional<images::Picture>> load_avatar_image(images::ImageStores stores,
                                                                         domain::PlayerProfile profile);

// The catalogue is read at the call; it need not outlive the returned load.
boost::asio::awaitable<std::optional<images::Picture>> load_rank_badge_image(images::ImageStores stores,
                                                                             const domain::CatalogData& catalog,
                                                                             std::optional<domain::Badge> badge);

// The badge picture's address: the division's own badge when the tier has
// one, else the tier's. `ranks` is ordered by ascending tier.
std::optional<std::string> rank_badge_url(std::span<const domain::RankTier> ranks,
                                          const std::optional<domain::Badge>& badge);

}  // namespace zendrift::view
