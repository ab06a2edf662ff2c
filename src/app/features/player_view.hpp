#pragma once
// One player's profile as the screens show it, built on a worker from one
// snapshot: header texts and pictures, tiles, recent form, the twelve months
// of activity, the per-hero figures and the history lines. No interface
// toolkit here; the player feature turns a view into the globals' rows.
//
//   auto building = player_view::load(stores, catalog, std::move(snapshot), is_favourite);
//   player_view::PlayerView view = co_await std::move(building);

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "core/view/icon_map.hpp"
#include "core/view/match_history_filter.hpp"
#include "core/view/per_hero.hpp"
#include "domain/records.hpp"
#include "infra/images/load_image.hpp"

namespace zendrift::app::features::player_view {

// The statistics count these kinds only; the history lists every kind.
bool counted(domain::MatchKind kind);

// (kills + assists) / max(deaths, 1) with two decimals.
std::string kda_text(const domain::Kda& kda);

struct YearMonth {
    std::int32_t year = 1970;
    std::uint8_t month = 1;  // 1 to 12
    bool operator==(const YearMonth&) const = default;
};
// The UTC calendar month of a Unix time, earlier than 1970 included.
YearMonth month_of(std::int64_t unix_seconds);

struct MonthTally {
    std::int32_t year = 1970;
    std::uint8_t month = 1;
    std::uint32_t matches = 0;
    std::uint32_t wins = 0;
    bool operator==(const MonthTally&) const = default;
};
// The month of `now` and the eleven before it, oldest first, with the
// counted matches started in each.
std::array<MonthTally, 12> activity(std::span<const domain::MatchSummary> matches, std::int64_t now);

inline constexpr std::size_t recent_form_length = 24;
// Won or not, for the first counted matches in snapshot order.
std::vector<bool> recent_form(std::span<const domain::MatchSummary> matches);

// One history row, formatted; kept by the player feature for re-filtering.
struct MatchLine {
    std::string match_id_text;
    std::string hero_name;  // empty when the catalogue lacks the hero
    std::string kda_line;   // "k / d / a"
    std::string kda_text;   // the ratio
    std::string souls_text;
    std::string duration_text;
    std::int32_t started_ago_count = 0;
    std::uint8_t started_ago_unit = 0;
    std::uint32_t hero_id = 0;
    std::uint8_t kind = 0;  // MatchKind number
    bool won = false;
    bool operator==(const MatchLine&) const = default;
};
MatchLine match_line(const domain::MatchSummary& match, std::span<const domain::Hero> heroes, std::int64_t now);

// The history of the player shown, as kept for the filter bar.
struct StoredMatches {
    std::vector<MatchLine> lines;
    std::vector<view::HistoryRow> filter_rows;  // one per line, same order
    view::IconMap icons;
};

struct PlayerPictures {
    std::optional<images::Picture> avatar;
    std::optional<images::Picture> rank_image;
    view::IconMap hero_icons;
};

struct PlayerView {
    std::uint32_t account = 0;
    std::string name;  // empty when the profile has none
    std::string rank_text;
    std::optional<images::Picture> avatar;
    std::optional<images::Picture> rank_image;
    bool is_favourite = false;

    std::string matches_text;
    std::string wins_text;
    std::string losses_text;
    std::string win_rate_text;
    std::string kda_text;
    std::string average_kda_text;
    std::string heroes_played_text;
    float win_rate = 0.0f;

    std::vector<bool> recent_form;
    std::array<MonthTally, 12> activity;
    StoredMatches matches;
    view::PerHeroSummary hero_stats;
    view::IconMap hero_icons;  // for the per-hero table; `matches` keeps its own copy
    std::shared_ptr<const domain::CatalogData> catalog;
};

PlayerView build_view(const domain::PlayerSnapshot& snapshot, std::shared_ptr<const domain::CatalogData> catalog,
                      PlayerPictures pictures, bool is_favourite, std::int64_t now);

// Loads the avatar, the rank badge and the hero icons together, then builds
// the view with the time of the build as now.
boost::asio::awaitable<PlayerView> load(images::ImageStores stores, std::shared_ptr<const domain::CatalogData> catalog,
                                        domain::PlayerSnapshot snapshot, bool is_favourite);

}  // namespace zendrift::app::features::player_view
