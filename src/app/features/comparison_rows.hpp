/*
 * Plain records for comparing players: figures arrive as finished texts and the best ones as
 * flags, so showing a row needs no further computation. A player's record owns its hero cells in
 * two vectors, and the role lists at the end pair each field with the name it is read by.
 */
#pragma once
// The rows of `FriendsState.comparison_rows`, each with its models of hero cells.

#include <optional>
#include <string>
#include <vector>

#include "app/globals/row_roles.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::app::features::friends::comparing {

// One hero cell as the interface reads it.
struct ComparedHeroCell {
    std::optional<images::Picture> icon;
    int hero_id = 0;
    std::string hero_name;
    std::string text;
    bool best = false;
};

// One compared player as the interface reads it.
struct ComparedPlayer {
    // Held as text, unlike hero_id: a 32-bit unsigned account such as 3000000000 does not fit a
    // signed int, which ends at 2147483647.
    std::string account_id_text;
    std::string player_name;
    std::string name_initial;
    std::optional<images::Picture> avatar;
    std::string rank_name;
    std::optional<images::Picture> rank_image;
    std::string win_rate_text;
    std::string matches_text;
    std::string kda_text;
    std::string kda_detail;
    // The four flags are independent, so one player can lead in several columns.
    bool best_rank = false;
    bool best_win_rate = false;
    bool best_matches = false;
    bool best_kda = false;
    std::vector<ComparedHeroCell> favourite_heroes;
    std::vector<ComparedHeroCell> common_heroes;
};

}  // namespace zendrift::app::features::friends::comparing

namespace zendrift::app {
// The compiler checks the member pointers but not the quoted names, so renaming a role means
// changing its readers by hand.
ZENDRIFT_ROLES(features::friends::comparing::ComparedHeroCell, role("icon", &R::icon), role("hero_id", &R::hero_id),
               role("hero_name", &R::hero_name), role("text", &R::text), role("best", &R::best));
ZENDRIFT_ROLES(features::friends::comparing::ComparedPlayer, role("account_id_text", &R::account_id_text),
               role("player_name", &R::player_name), role("name_initial", &R::name_initial),
               role("avatar", &R::avatar), role("rank_name", &R::rank_name), role("rank_image", &R::rank_image),
               role("win_rate_text", &R::win_rate_text), role("matches_text", &R::matches_text),
               role("kda_text", &R::kda_text), role("kda_detail", &R::kda_detail), role("best_rank", &R::best_rank),
               role("best_win_rate", &R::best_win_rate), role("best_matches", &R::best_matches),
               role("best_kda", &R::best_kda), role("favourite_heroes", &R::favourite_heroes),
               role("common_heroes", &R::common_heroes));
}  // namespace zendrift::app
