/*
 * Checks two small text helpers: rank_label, which looks up a badge's tier by number and appends a
 * Roman numeral, and initial, which picks the leading character of a name. Both answer with an
 * empty string when there is nothing to show.
 */
#include "core/view/labels.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace zendrift::view {
namespace {

using domain::Badge;
using domain::RankTier;

TEST(RankLabel, IsTheTierNameAndTheDivisionNumeral) {
    const std::vector<RankTier> ranks{{1, "Initié", {}, {}}, {4, "Oracle", {}, {}}, {11, "Eternus", {}, {}}};
    struct Case {
        std::optional<Badge> badge;
        std::string_view label;
    };
    // Divisions 1 to 6 get a numeral; 0, 7 and 255 leave the bare tier name. Tiers 2, 12 and 0 are
    // not in the list, so the whole label is empty.
    const Case cases[] = {
        {std::nullopt, ""},
        {Badge{4, 0}, "Oracle"},
        {Badge{4, 1}, "Oracle I"},
        {Badge{4, 2}, "Oracle II"},
        {Badge{4, 3}, "Oracle III"},
        {Badge{4, 4}, "Oracle IV"},
        {Badge{4, 5}, "Oracle V"},
        {Badge{4, 6}, "Oracle VI"},
        {Badge{4, 7}, "Oracle"},
        {Badge{4, 255}, "Oracle"},
        {Badge{1, 2}, "Initié II"},
        {Badge{11, 6}, "Eternus VI"},
        {Badge{2, 3}, ""},
        {Badge{12, 1}, ""},
        {Badge{0, 1}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rank_label(ranks, c.badge), c.label)
            << (c.badge ? fmt::format("{}/{}", c.badge->tier, c.badge->division) : "none");
    }
    EXPECT_EQ(rank_label({}, Badge{4, 1}), "");
}

TEST(RankLabel, DropsTrailingWhiteSpaceOfTheWholeLabel) {
    // Trimming happens after joining: the no-break space goes when it ends the label, but stays
    // when " II" follows.
    const std::vector<RankTier> ranks{{3, " Ritualiste\u00A0", {}, {}}};
    EXPECT_EQ(rank_label(ranks, Badge{3, 0}), " Ritualiste");
    EXPECT_EQ(rank_label(ranks, Badge{3, 2}), " Ritualiste\u00A0 II");
}

TEST(Initial, IsTheUpperCaseOfTheFirstLetterOrDigit) {
    struct Case {
        std::string_view name;
        std::string_view initial;
    };
    // Symbols and the invalid byte are skipped. Upper-casing may lengthen the result, as ß becomes
    // SS. The "\xFF" literal is split because a, b and c would otherwise extend the hex escape.
    const Case cases[] = {
        {"  _3abc", "3"},
        {"élodie", "É"},
        {"---", ""},
        {"", ""},
        {"ßeta", "SS"},
        {"★Zed", "Z"},
        {"\xFF" "abc", "A"},
        {"日本", "日"},
        {"\u0663x", "\u0663"},  // ARABIC-INDIC DIGIT THREE
        {"ǆemal", "Ǆ"},
        {"ﬁona", "FI"},
    };
    for (const auto& c : cases) EXPECT_EQ(initial(c.name), c.initial) << c.name;
}

}  // namespace
}  // namespace zendrift::view
