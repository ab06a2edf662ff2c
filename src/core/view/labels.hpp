#pragma once
// Rank names and avatar initials as the interface shows them.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "domain/game_records.hpp"

namespace zendrift::view {

// The tier's name and the division's Roman numeral (I to VI), e.g. "Oracle IV";
// the name alone for a division without numeral; empty without a badge or
// when `ranks` (ascending `tier`, each once) lacks the badge's tier.
std::string rank_label(std::span<const domain::RankTier> ranks, const std::optional<domain::Badge>& badge);

// The upper-case form of the name's first letter or digit, which may be more
// than one character ("ß" gives "SS"); empty when the name has none.
std::string initial(std::string_view name);

}  // namespace zendrift::view
