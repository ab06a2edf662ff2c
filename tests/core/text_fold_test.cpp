/*
 * Pins how names are folded for searching and how a typed query is matched against them. Both
 * tests run a table of cases, and the second relies on the rules the first one sets out, since
 * query and name are folded alike before the search.
 */
#include "core/view/text_fold.hpp"

#include <gtest/gtest.h>

namespace zendrift::view {
namespace {

TEST(FoldText, LowerCasesThenDropsTheAccentsOfLatin1) {
    struct Case {
        std::string_view text;
        std::string_view folded;
    };
    // Lower-casing has to come first: ANGSTROM SIGN becomes å, and only then is it a Latin-1
    // letter that can turn into a. A byte that is not UTF-8 passes through unchanged; its literal
    // is split because C would otherwise count as a further hex digit.
    const Case cases[] = {
        {"Élan", "elan"},
        {"ÀÁÂÃÄÅ ÇÈÉÊË ÌÍÎÏ ÑÒÓÔÕÖ ÙÚÛÜ Ý", "aaaaaa ceeee iiii nooooo uuuu y"},
        {"àçéñöüýÿ", "acenouyy"},
        {"Æther", "æther"},
        {"ÐØÞ ×÷ ß µ", "ðøþ ×÷ ß µ"},
        {"Ÿ", "y"},               // lower-cased to ÿ, which then loses its accent
        {"İ", "i\u0307"},         // the full mapping: two characters
        {"ΣΑΣ", "σασ"},           // one character at a time: no final sigma
        {"Ā ā", "ā ā"},           // accents above U+00FF stay
        {"\u212A\u212B", "ka"},   // KELVIN SIGN, ANGSTROM SIGN
        {"Lady GEIST", "lady geist"},
        {"ab\xFF" "C", "ab\xFF" "c"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fold_text(c.text), c.folded) << c.text;
}

TEST(NameMatchesQuery, FindsTheFoldedTrimmedQueryInTheFoldedName) {
    struct Case {
        std::string_view name;
        std::string_view query;
        bool matches;
    };
    // Only the ends of the query are trimmed, U+3000 included, so two inner spaces do not match
    // one. A blank query matches any name, even an empty one.
    const Case cases[] = {
        {"Élan", "  ÉL ", true},
        {"Pélican", "  ÉL ", true},
        {"Abrams", " ÉL ", false},
        {"Æther", "ae", false},
        {"Æther", "Æ", true},
        {"elan", "ÉLAN", true},
        {"Élan", "el", true},
        {"Abrams", "", true},
        {"Abrams", " \t\u3000", true},
        {"", "", true},
        {"", "a", false},
        {"Lady Geist", "y g", true},
        {"Lady Geist", "y  g", false},
        {"Vyper", "\u3000VY\t", true},
        {"Abrams", "abramss", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name_matches_query(c.name, c.query), c.matches) << c.name << " / " << c.query;
}

}  // namespace
}  // namespace zendrift::view
