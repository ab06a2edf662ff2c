#pragma once
// One player's profile as the screens show it, built whole on a worker from
// one snapshot: header texts and pictures, tiles, recent form, the twelve
// months of activity, the per-hero table and the history rows. No interface
// toolkit here; the player feature only turns these rows into models.
//
//   auto building = view::load_player_view(stores, catalog, std::move(snapshot), is_favourite);
//   view::PlayerView built = co_await std::move(building);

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
#include "domain/game_records.hpp"
#include "infra/images/load_image.hpp"

namespace zendrift::view {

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

// One month of the activity chart.
struct ActivityMonth {
    std::string matches_text;
    std::string win_rate_text;
    int month = 1;
    float height = 0.0f;  // matches over the busiest month's
    float win_fraction = 0.5f;
    bool has_matches = false;
};
std::vector<ActivityMonth> activity_months(const std::array<MonthTally, 12>& months);

// One result of the recent form.
struct RecentFormEntry {
    bool won = false;
};

inline constexpr std::size_t recent_form_length = 24;
// Won or not, for the first counted matches in snapshot order.
std::vector<RecentFormEntry> recent_form(std::span<const domain::MatchSummary> matches);

HistoryRow history_row(const domain::MatchSummary& match, std::span<const domain::Hero> heroes, const IconMap& icons,
                       std::int64_t now);

// The history of the player shown, as kept for the filter bar.
struct StoredMatches {
    std::vector<HistoryRow> rows;
    std::string total_count_text;
};

// The rows under one filter, with their count.
struct ShownMatches {
    std::vector<HistoryRow> rows;
    std::string count_text;
    std::int32_t count = 0;
};
ShownMatches shown_matches(const StoredMatches& matches, const HistoryFilter& filter);

struct PlayerPictures {
    std::optional<images::Picture> avatar;
    std::optional<images::Picture> rank_image;
    IconMap hero_icons;
};

struct PlayerView {
    std::uint32_t account = 0;
    std::string name;     // empty when the profile has none
    std::string initial;  // of the name, for a missing avatar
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

    std::vector<RecentFormEntry> recent_form;
    std::array<MonthTally, 12> activity;
    std::vector<ActivityMonth> activity_months;
    StoredMatches matches;
    // The rows of `matches` under `history_filter`, picked with the view.
    HistoryFilter history_filter;
    ShownMatches history;
    ProfileHeroTable hero_table;
};

PlayerView build_player_view(const domain::PlayerSnapshot& snapshot, std::shared_ptr<const domain::CatalogData> catalog,
                             PlayerPictures pictures, bool is_favourite, std::int64_t now);

// Loads the avatar, the rank badge and the hero icons together, then builds
// the view with the time of the build as now.
boost::asio::awaitable<PlayerView> load_player_view(images::ImageStores stores,
                                                    std::shared_ptr<const domain::CatalogData> catalog,
                                                    domain::PlayerSnapshot snapshot, bool is_favourite);

}  // namespace zendrift::view
