// Which language the interface starts in.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/window/language.hpp"

namespace zendrift::app {
namespace {

struct LanguageCase {
    std::optional<std::string> stored;
    std::vector<std::string> preferred;
    int expected;
};

class InterfaceLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(InterfaceLanguageTest, StoredLanguageDecidesElseTheFirstPreferredOne) {
    const LanguageCase& c = GetParam();
    EXPECT_EQ(interface_language_index(c.stored, c.preferred), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterfaceLanguageTest,
    ::testing::Values(
        // Nothing stored: the system's first preferred language.
        LanguageCase{std::nullopt, {"en-GB"}, ENGLISH}, LanguageCase{std::nullopt, {"en"}, ENGLISH},
        LanguageCase{std::nullopt, {"en_AU"}, ENGLISH}, LanguageCase{std::nullopt, {"fr-BE"}, FRENCH},
        LanguageCase{std::nullopt, {"pt-BR"}, FRENCH}, LanguageCase{std::nullopt, {"de-DE", "en-US"}, FRENCH},
        LanguageCase{std::nullopt, {}, FRENCH},
        // A stored language wins over the system, in both directions.
        LanguageCase{"fr", {"en-US"}, FRENCH}, LanguageCase{"en", {"fr-FR"}, ENGLISH},
        // Only exactly "en" is English.
        LanguageCase{"EN", {"en-US"}, FRENCH}, LanguageCase{"en-US", {"en-US"}, FRENCH}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace zendrift::app
