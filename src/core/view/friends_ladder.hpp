#pragma once
// The ladder of the Friends page: one line per followed player, in the order
// of the chosen measure, players whose data has not arrived listed last,
// without the interface toolkit (the bridge writes it into `FriendsState`).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/view/friend_stats.hpp"

namespace zendrift::view {

struct FriendRow {
    std::string account_id;
    // All the texts below are empty on a pending line; a line whose load
    // failed without data has only its position and its figures, as "—".
    std::string initial;
    std::string kda;
    std::string matches;
    std::string name;
    std::string position;
    std::string rank;
    std::string with_me;
    std::string win_rate;
    std::optional<images::Picture> avatar;  // none: an empty image
    std::optional<images::Picture> badge_image;
    bool is_me = false;
    bool pending = false;
    bool ticked = false;
};

// The state of the line sequence; `ladder_row` consumes `ordered`, then `pending`.
struct LadderRowCursor {
    const FriendsLadderState& feature;
    std::optional<std::uint32_t> own_account;
    std::span<const std::size_t> ordered;       // positions into `with_entry`, not yet used
    std::span<const std::uint32_t> with_entry;  // accounts that have an entry, followed order
    std::span<const std::uint32_t> pending;     // accounts without one, not yet used
    std::uint64_t line = 0;                     // lines yielded so far
};

// The next line in ladder order, or none at the end of the ladder.
std::optional<FriendRow> ladder_row(LadderRowCursor& cursor);

// What one build gives the `FriendsState` global, in the order it is written
// (`ladder_state` then becomes loaded).
struct FriendsLadder {
    bool has_my_profile = false;
    std::uint8_t sort_key = 0;
    std::vector<FriendRow> rows;
    std::int32_t ticked_count = 0;
};

FriendsLadder sort_ladder(const FriendsLadderState& feature, std::optional<std::uint32_t> own_account);

}  // namespace zendrift::view
