/*
 * Checks how preferred_ui_languages turns locale variables into an ordered list of language tags.
 * LC_ALL goes before LC_MESSAGES and LANG to give the locale, and the entries of LANGUAGE are put
 * in front of it, but only if that locale names a language.
 */
#include "platform/languages.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/support/fake_env.hpp"

namespace zendrift::platform {
namespace {

using Env = std::map<std::string, std::string, std::less<>>;
using Tags = std::vector<std::string>;

struct LanguagesCase {
    const char* name;
    Env env;
    Tags expected;
};

TEST(PreferredUiLanguages, ComeFromTheLocaleVariablesInOrder) {
    // For example, "fr_FR::C:en" with LANG fr_FR.UTF-8 gives fr-FR, skips the empty entry and C,
    // and adds en; the locale's own fr-FR is then a repeat, which leaves two tags. LC_ALL=POSIX
    // ends the search: LANG is not asked.
    const LanguagesCase cases[] = {
        {"lang alone", {{"LANG", "fr_FR.UTF-8"}}, {"fr-FR"}},
        {"encoding and modifier are dropped", {{"LANG", "fr_FR.UTF-8@euro"}}, {"fr-FR"}},
        {"language without region", {{"LANG", "en"}}, {"en"}},
        {"cases are made canonical", {{"LANG", "EN_gb"}}, {"en-GB"}},
        {"lc_all before lc_messages and lang",
         {{"LC_ALL", "en_GB.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}},
         {"en-GB"}},
        {"an empty lc_all is skipped", {{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, {"de-DE"}},
        {"language entries come first, then the locale",
         {{"LANGUAGE", "fr:en_GB"}, {"LANG", "de_DE.UTF-8"}},
         {"fr", "en-GB", "de-DE"}},
        {"repeats and empty or C entries are dropped",
         {{"LANGUAGE", "fr_FR::C:en"}, {"LANG", "fr_FR.UTF-8"}},
         {"fr-FR", "en"}},
        {"an empty language list is no list", {{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, {"en-US"}},
        {"the C locale ignores language, as gettext does", {{"LANGUAGE", "en:fr"}, {"LANG", "C"}}, {}},
        {"no locale ignores language too", {{"LANGUAGE", "en:fr"}}, {}},
        {"C.UTF-8 is no language", {{"LANG", "C.UTF-8"}}, {}},
        {"POSIX is no language", {{"LC_ALL", "POSIX"}, {"LANG", "fr_FR"}}, {}},
        {"nothing set", {}, {}},
        {"garbage is no language", {{"LANG", "/usr/share/locale"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares order and length too, so a repeated tag or a swapped pair fails.
        EXPECT_THAT(preferred_ui_languages(test::fake_env(c.env)), ::testing::ElementsAreArray(c.expected));
    }
}

}  // namespace
}  // namespace zendrift::platform
