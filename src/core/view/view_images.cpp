/*
 * Picks picture addresses out of the domain records, hands them to the image loader with a maximum
 * edge, and joins the loaded pictures to heroes again. load_images yields pictures keyed by
 * address, which icons_by_hero turns into a map by hero id. The coroutines take their arguments by
 * value, so a load that is awaited later still owns its data.
 */
#include "core/view/view_images.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace zendrift::view {

namespace asio = boost::asio;

std::optional<std::string> rank_badge_url(std::span<const domain::RankTier> ranks,
                                          const std::optional<domain::Badge>& badge) {
    if (!badge) return std::nullopt;
    const auto tier = std::ranges::lower_bound(ranks, badge->tier, {}, &domain::RankTier::tier);
    // lower_bound gives the first tier not below the wanted one, so equality must be checked: with
    // tiers 1 and 3, a search for 2 lands on 3.
    if (tier == ranks.end() || tier->tier != badge->tier) return std::nullopt;
    const std::size_t division = badge->division;
    // Divisions count from 1. With six addresses, division 6 takes index 5, while 0 and 7 both
    // fall through to the tier's own badge, which may itself be absent.
    if (division >= 1 && division <= tier->division_badge_urls.size()) return tier->division_badge_urls[division - 1];
    return tier->badge_url;
}

asio::awaitable<images::PictureMap> load_images(images::ImageStores stores, std::vector<domain::Hero> heroes) {
    std::vector<std::string> addresses;
    addresses.reserve(heroes.size());
    for (domain::Hero& hero : heroes) {
        if (hero.icon_url) addresses.push_back(std::move(*hero.icon_url));
    }
    auto loading = images::load_many(std::move(stores), std::move(addresses), hero_icon_edge);
    co_return co_await std::move(loading);
}

asio::awaitable<std::optional<images::Picture>> load_avatar_image(images::ImageStores stores,
                                                                  domain::PlayerProfile profile) {
    if (!profile.avatar_url) co_return std::nullopt;
    auto loading = images::load_one(std::move(stores), std::move(*profile.avatar_url), avatar_edge);
    co_return co_await std::move(loading);
}

namespace {

asio::awaitable<std::optional<images::Picture>> load_badge_at(images::ImageStores stores,
                                                              std::optional<std::string> url) {
    if (!url) co_return std::nullopt;
    auto loading = images::load_one(std::move(stores), std::move(*url), rank_badge_edge);
    co_return co_await std::move(loading);
}

}  // namespace

// Not a coroutine: the address is chosen at the call, so the catalogue only
// has to live until this returns, not until the load is awaited.
asio::awaitable<std::optional<images::Picture>> load_rank_badge_image(images::ImageStores stores,
                                                                      const domain::CatalogData& catalog,
                                                                      std::optional<domain::Badge> badge) {
    return load_badge_at(std::move(stores), rank_badge_url(catalog.ranks, badge));
}

IconMap icons_by_hero(std::span<const domain::Hero> heroes, const images::PictureMap& pictures) {
    IconMap icons;
    std::unordered_set<std::string_view> given;
    for (const domain::Hero& hero : heroes) {
        // An address already in the set fails to insert, which skips later heroes that share it.
        // The set holds views into the heroes' strings, valid while the span is.
        if (!hero.icon_url || !given.insert(*hero.icon_url).second) continue;
        if (const auto found = pictures.find(*hero.icon_url); found != pictures.end()) {
            icons.emplace(hero.id, found->second);
        }
    }
    return icons;
}

}  // namespace zendrift::view
