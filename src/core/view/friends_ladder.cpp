/*
 * Orders the followed players by the chosen measure and turns each one into a line of display
 * text. `sort_ladder` splits the accounts by whether they have an entry, sorts indices into the
 * first group, and hands both groups to `ladder_row` through a cursor of spans. Each call to
 * `ladder_row` takes one account off the front of a span until both are empty. The cursor only
 * borrows, so the vectors and the feature state behind it must outlive it.
 */
#include "core/view/friends_ladder.hpp"

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

#include "core/view/labels.hpp"
#include "core/view/ladder_metric.hpp"
#include "core/view/table_rules.hpp"

namespace zendrift::view {

namespace {

// Empty without a shared record for the account; a record of 0 matches still gives its count, with
// `no_value` in place of a rate that would divide by zero.
std::string with_me_text(const FriendsLadderState& feature, std::uint32_t account) {
    if (feature.mates.empty()) return {};
    const auto it = feature.mates.find(account);
    if (it == feature.mates.end()) return {};
    const auto [matches, wins] = it->second;
    const std::string rate = matches > 0 ? format_percent(Ratio{wins, matches}) : std::string(no_value);
    return fmt::format("{} · {}", format_count(matches), rate);
}

FriendRow complete_line(FriendRow line, const FriendsLadderState& feature, std::uint32_t account,
                        const FriendEntry& entry, std::uint64_t position) {
    const FriendStats& stats = entry.stats;
    const auto [matches, wins] = stats.record;
    line.name = stats.name.value_or(std::string{});
    line.initial = initial(line.name);
    line.kda = stats.kda ? format_decimal(*stats.kda, 2, number_format().decimal_separator) : std::string(no_value);
    line.matches = format_count(matches);
    line.position = fmt::to_string(position);
    line.rank = entry.rank_label;
    line.with_me = with_me_text(feature, account);
    line.win_rate = matches > 0 ? format_percent(Ratio{wins, matches}) : std::string(no_value);
    line.avatar = entry.avatar;
    line.badge_image = entry.badge_image;
    return line;
}

}  // namespace

std::optional<FriendRow> ladder_row(LadderRowCursor& cursor) {
    std::uint32_t account = 0;
    if (!cursor.ordered.empty()) {
        // `ordered` holds indices, not accounts: with `with_entry` {70, 80} and `ordered` {1, 0},
        // the first call yields 80.
        account = cursor.with_entry[cursor.ordered.front()];
        cursor.ordered = cursor.ordered.subspan(1);
    } else if (!cursor.pending.empty()) {
        account = cursor.pending.front();
        cursor.pending = cursor.pending.subspan(1);
    } else {
        return std::nullopt;
    }
    // Raised before the line is built, so positions start at 1. Waiting lines advance it too: a
    // failed line after two sorted lines and one waiting line shows 4.
    cursor.line += 1;

    FriendRow line;
    line.account_id = fmt::to_string(account);
    // An empty `own_account` equals no account, so no line is marked then.
    line.is_me = cursor.own_account == account;
    line.ticked = std::ranges::find(cursor.feature.ticked, account) != cursor.feature.ticked.end();
    const auto entry = cursor.feature.entries.find(account);
    if (entry == cursor.feature.entries.end()) {
        if (cursor.feature.failed.contains(account)) {
            // Nothing is coming for it: figures without a value, not blanks,
            // and its place among the lines like any line that is not waiting.
            line.kda = line.matches = line.win_rate = std::string(no_value);
            line.position = fmt::to_string(cursor.line);
        } else {
            line.pending = true;
        }
        return line;
    }
    return complete_line(std::move(line), cursor.feature, account, entry->second, cursor.line);
}

FriendsLadder sort_ladder(const FriendsLadderState& feature, std::optional<std::uint32_t> own_account) {
    std::vector<std::uint32_t> with_entry;
    std::vector<std::uint32_t> pending;
    std::vector<FriendStats> stats;
    for (const std::uint32_t account : feature.followed) {
        const auto entry = feature.entries.find(account);
        if (entry == feature.entries.end()) {
            pending.push_back(account);
        } else {
            // Both vectors grow together, so one index names the same player in each: the sort
            // reads `stats`, the cursor reads `with_entry`.
            with_entry.push_back(account);
            stats.push_back(entry->second.stats);
        }
    }

    const auto key = domain::ladder::from_friends_sort_key(feature.sort_key);
    std::vector<std::size_t> ordered(stats.size());
    std::iota(ordered.begin(), ordered.end(), std::size_t{0});
    // Stable, so players with equal values, and those without a value for this measure, keep the
    // followed order.
    std::ranges::stable_sort(ordered, [&](std::size_t a, std::size_t b) {
        return domain::ladder::metric_less(key, stats, a, b);
    });

    FriendsLadder ladder;
    ladder.has_my_profile = own_account.has_value();
    ladder.sort_key = feature.sort_key;
    LadderRowCursor cursor{feature, own_account, ordered, with_entry, pending};
    while (auto line = ladder_row(cursor)) ladder.rows.push_back(std::move(*line));
    ladder.ticked_count = capped_count(feature.ticked.size());
    return ladder;
}

}  // namespace zendrift::view
