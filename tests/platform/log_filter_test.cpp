/*
 * Checks which events a log filter lets through and how its directive text is parsed.
 * Filter::from_setting falls back to "warn,zendrift=info" when the setting is unset or does not
 * parse, whereas parse_directives reports a broken text as nullopt. The last test covers the
 * separate setting that turns colours off.
 */
#include "platform/log.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zendrift::log {
namespace {

// One question to the filter: passes is the answer expected for an event of this level and target.
struct Probe {
    Level level;
    const char* target;
    bool passes;
};

struct FilterCase {
    const char* name;
    // nullopt stands for an unset variable. An empty text is something else: a valid list without
    // directives, which passes nothing.
    std::optional<std::string_view> setting;
    std::vector<Probe> probes;
};

TEST(LogFilter, AppliesTheDirectiveRules) {
    // The longest directive target that begins the event's target decides alone, even if a shorter
    // one would allow more. With "zendrift=debug,zendrift_infra=error,warn", a Warn from
    // "zendrift_infra::storage" matches all three; the 14 characters of "zendrift_infra" beat the
    // 8 of "zendrift" and the empty target of the bare "warn", so the limit is error and the event
    // is dropped.
    const FilterCase cases[] = {
        {"unset gives warn,zendrift=info",
         std::nullopt,
         {{Level::Info, "zendrift", true},
          {Level::Info, "zendrift::features::update", true},
          {Level::Info, "zendrift_core::services::swr", true},
          {Level::Info, "zendrift_infra::storage::migrations", true},
          {Level::Debug, "zendrift", false},
          {Level::Info, "hyper::client", false},
          {Level::Warn, "hyper::client", true},
          {Level::Error, "", true}}},
        {"a bare level covers every target",
         "debug",
         {{Level::Debug, "hyper", true}, {Level::Debug, "zendrift::x", true}, {Level::Trace, "zendrift", false}}},
        {"level names ignore case", "Trace", {{Level::Trace, "anything", true}}},
        {"an empty text lets nothing through",
         "",
         {{Level::Error, "zendrift", false}, {Level::Error, "other", false}}},
        {"only empty pieces are an empty list too", ",,", {{Level::Error, "zendrift", false}}},
        {"no matching directive means no pass",
         "zendrift=trace",
         {{Level::Trace, "zendrift::a", true}, {Level::Error, "hyper", false}}},
        {"the longest matching target decides",
         "zendrift=debug,zendrift_infra=error,warn",
         {{Level::Debug, "zendrift_core", true},
          {Level::Warn, "zendrift_infra::storage", false},
          {Level::Error, "zendrift_infra::storage", true},
          {Level::Info, "other", false}}},
        {"the order of directives does not matter",
         "zendrift_infra=error,zendrift=debug",
         {{Level::Warn, "zendrift_infra::http", false}, {Level::Debug, "zendrift::main", true}}},
        {"of two equal targets the last counts",
         "zendrift=error,zendrift=trace",
         {{Level::Trace, "zendrift", true}}},
        {"the match is on the text, not on path segments",
         "zendrift::feat=trace",
         {{Level::Trace, "zendrift::features::update", true}, {Level::Trace, "zendrift::main", false}}},
        {"off silences a target",
         "info,zendrift=off",
         {{Level::Error, "zendrift::main", false}, {Level::Info, "hyper", true}}},
        {"blanks around pieces are allowed",
         " warn , zendrift = debug ",
         {{Level::Debug, "zendrift", true}, {Level::Info, "hyper", false}}},
        {"one piece that does not parse brings back the default",
         "debug,zendrift=loud",
         {{Level::Info, "zendrift", true}, {Level::Debug, "zendrift", false}, {Level::Debug, "hyper", false}}},
        {"a word that is not a level brings back the default",
         "verbose",
         {{Level::Info, "zendrift", true}, {Level::Info, "hyper", false}}},
        {"text that is not UTF-8 brings back the default",
         "debug\xff",
         {{Level::Info, "zendrift", true}, {Level::Debug, "zendrift", false}}},
        {"a target beyond ASCII brings back the default",
         "info,zendrift_\xc3\xa9=debug",
         {{Level::Info, "zendrift", true}, {Level::Debug, "zendrift_\xc3\xa9", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fallback is all or nothing: in "debug,zendrift=loud" the valid "debug" goes with the
        // bad piece, so Debug from "hyper" is refused.
        const auto filter = Filter::from_setting(c.setting);
        for (const auto& probe : c.probes) {
            EXPECT_EQ(filter.enabled(probe.level, probe.target), probe.passes)
                << "level " << static_cast<int>(probe.level) << " target '" << probe.target << "'";
        }
    }
}

TEST(ParseDirectives, ReadsLevelsAndTargets) {
    // A piece without "=" is read as a level and gets the empty target, which matches every event.
    EXPECT_THAT(parse_directives("warn,zendrift=info"),
                ::testing::Optional(::testing::ElementsAre(Directive{"", LevelFilter::Warn},
                                                           Directive{"zendrift", LevelFilter::Info})));
    // The colons of a path belong to the target; only "=" separates it from the level.
    EXPECT_THAT(parse_directives("OFF,zendrift_core::services::swr=Debug"),
                ::testing::Optional(::testing::ElementsAre(
                    Directive{"", LevelFilter::Off}, Directive{"zendrift_core::services::swr", LevelFilter::Debug})));

    // One bad piece voids the whole text: a missing target or level, a target alone, a second "=",
    // brackets, a blank inside the target, or a word that only begins like a level.
    for (const auto* broken : {"=info", "zendrift=", "zendrift", "zendrift=info=debug", "zendrift[span]=info",
                               "zen drift=info", "warning"}) {
        EXPECT_EQ(parse_directives(broken), std::nullopt) << broken;
    }
}

// Only the presence of text counts, not its meaning: "false" turns colours off just as "1" does.
TEST(LogColors, StayOnUnlessNoColorHoldsText) {
    EXPECT_TRUE(colors_from_setting(std::nullopt));
    EXPECT_TRUE(colors_from_setting(""));
    EXPECT_FALSE(colors_from_setting("1"));
    EXPECT_FALSE(colors_from_setting("false"));
}

}  // namespace
}  // namespace zendrift::log
