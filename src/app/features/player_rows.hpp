#pragma once
// The rows of the player view's models: `PlayerState.recent_form`,
// `activity_months`, `history_rows` and `hero_stats_rows`.

#include <optional>
#include <string>

#include "app/globals/row_roles.hpp"
#include "core/view/per_hero.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::app::features::player {

// One result of the recent form.
struct RecentFormEntry {
    bool won = false;
};

// One month of the activity chart.
struct ActivityMonth {
    std::string matches_text;
    std::string win_rate_text;
    int month = 1;
    float height = 0.0f;
    float win_fraction = 0.5f;
    bool has_matches = false;
};

// One row of the match history.
struct MatchRowData {
    std::string duration_text;
    std::string hero_name;
    std::string kda_text;
    std::string match_id_text;
    std::string kda_line;
    std::string souls_text;
    bool has_hero_icon = false;
    std::optional<images::Picture> hero_icon;
    int started_ago_count = 0;
    int started_ago_unit = 0;
    int queue = 0;
    bool won = false;
};

}  // namespace zendrift::app::features::player

namespace zendrift::app {
ZENDRIFT_ROLES(features::player::RecentFormEntry, role("won", &R::won));
ZENDRIFT_ROLES(features::player::ActivityMonth, role("matches_text", &R::matches_text),
               role("win_rate_text", &R::win_rate_text), role("month", &R::month), role("height", &R::height),
               role("win_fraction", &R::win_fraction), role("has_matches", &R::has_matches));
ZENDRIFT_ROLES(features::player::MatchRowData, role("duration_text", &R::duration_text),
               role("hero_name", &R::hero_name), role("kda_text", &R::kda_text),
               role("match_id_text", &R::match_id_text), role("kda_line", &R::kda_line),
               role("souls_text", &R::souls_text), role("has_hero_icon", &R::has_hero_icon),
               role("hero_icon", &R::hero_icon), role("started_ago_count", &R::started_ago_count),
               role("started_ago_unit", &R::started_ago_unit), role("queue", &R::queue), role("won", &R::won));
ZENDRIFT_ROLES(view::ProfileHeroRow, role("icon", &R::icon), role("average_kda", &R::average_kda), role("id", &R::id),
               role("kda", &R::kda), role("matches", &R::matches), role("name", &R::name),
               role("win_rate", &R::win_rate), role("win_ratio", &R::win_ratio));
ZENDRIFT_ROW_KEY(features::player::MatchRowData, "match_id_text");
ZENDRIFT_ROW_KEY(view::ProfileHeroRow, "id");
}  // namespace zendrift::app
