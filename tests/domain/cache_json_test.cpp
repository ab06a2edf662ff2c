/*
 * Pins the JSON form in which domain records are cached, from both sides. The writer is held to
 * exact text: key order, no whitespace, number form and escapes. The reader is held to what it
 * accepts beyond the writer's own output, and to the message and position it gives when it
 * refuses. Round trips tie the two together by comparing whole records. Some tests call
 * `write_json` and `read_json`, others `json::write` and `json::read`, and both pairs work on the
 * same record types.
 */
#include "domain/cache_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace zendrift::domain {
namespace {

// The values are picked to break a careless writer or reader. The first match id is the largest
// 64-bit unsigned number, which would lose digits if it passed through a double, and the start
// time is negative. The name needs escapes for quotes, a backslash and a tab, and holds a
// non-ASCII letter. The second match leaves several fields at their defaults.
PlayerSnapshot sample_snapshot() {
    return PlayerSnapshot{
        .profile = {.account_id = 4242, .persona_name = "Zoé \"the\" \\ best\t", .avatar_url = std::nullopt},
        .badge = Badge{.tier = 7, .division = 3},
        .matches = {MatchSummary{.match_id = 18446744073709551615ull,
                                 .hero_id = 12,
                                 .kind = MatchKind::StreetBrawl,
                                 .outcome = Outcome::Win,
                                 .kda = {1, 2, 3},
                                 .souls = 25000,
                                 .duration_secs = 1800,
                                 .started_at = -5},
                    MatchSummary{.match_id = 1, .kind = MatchKind::Ranked, .outcome = Outcome::Loss}},
    };
}

// Item 5 appears twice, so a reader that dropped repeats would fail the comparison, and the
// description has a line break and a non-ASCII sign.
HeroBuild sample_build() {
    return HeroBuild{.id = 77,
                     .hero_id = 3,
                     .name = "Bâtisseur \"rapide\" \\ ok",
                     .description = "Ligne 1\nLigne 2 ✓",
                     .items = {5, 5, 9},
                     .sections = {BuildSection{.name = "Early Game", .items = {5, 9}}}};
}

// `value()` throws if the reader refuses what the writer produced, which fails the test, so each
// line checks acceptance and equality at once.
TEST(CacheJson, RecordsRoundTripEqual) {
    const PlayerSnapshot snapshot = sample_snapshot();
    EXPECT_EQ(read_json<PlayerSnapshot>(write_json(snapshot)).value(), snapshot);

    MatchDetail detail{.match_id = 99, .kind = MatchKind::PrivateLobby, .started_at = 1700000000,
                       .duration_secs = 2000, .winner = std::nullopt,
                       .players = {MatchPlayer{.account_id = 1, .persona_name = std::nullopt, .team = Team::Archmother,
                                               .hero_id = 6, .kda = {0, 0, 0}, .souls = 1, .level = 30,
                                               .owned = {5, 5, 3}}}};
    EXPECT_EQ(read_json<MatchDetail>(write_json(detail)).value(), detail);
    // The same record again with the optional set, so that both the null and the named form of a
    // team are covered.
    detail.winner = Team::HiddenKing;
    EXPECT_EQ(read_json<MatchDetail>(write_json(detail)).value(), detail);

    // Two equal entries must both survive, since the list is neither a set nor keyed by mate.
    const MateStats mates{{.mate = 8, .record = {10, 4}}, {.mate = 8, .record = {10, 4}}};
    EXPECT_EQ(read_json<MateStats>(write_json(mates)).value(), mates);
    // The record is itself a list, so with no entries it becomes an empty array and not an object.
    EXPECT_EQ(write_json(MateStats{}), "[]");
    EXPECT_EQ(read_json<MateStats>("[]").value(), MateStats{});

    const HeroInsights insights{
        .hero_id = 3,
        .record = {1000, 510},
        .item_tiers = {TierRanking{.tier = 255, .items = {RankedItem{.item_id = 4, .record = {10, 5}, .pick_rate = 0.25}}}},
        .relations = {.strong_against = {HeroPairStat{3, 4, {100, 60}}}, .weak_against = {}, .best_with = {}},
        .popular_builds = {PopularBuild{.build = sample_build(), .record = {40, 20}, .players = 7}}};
    EXPECT_EQ(read_json<HeroInsights>(write_json(insights)).value(), insights);

    PlayerHeroInsights player_hero{.hero_id = 3, .career = std::nullopt, .item_tiers = {}, .builds = {}};
    EXPECT_EQ(read_json<PlayerHeroInsights>(write_json(player_hero)).value(), player_hero);
    // Equality of doubles is exact here, so the writer has to give enough digits to restore the
    // same bits. 0.1 and 812.3456789012345 have no exact binary form and would show any rounding.
    player_hero.career = HeroCareer{.hero_id = 3, .record = {5, 2}, .souls_per_min = 812.3456789012345,
                                    .damage_per_min = 1e-7, .accuracy = 0.1, .last_played = 1};
    EXPECT_EQ(read_json<PlayerHeroInsights>(write_json(player_hero)).value(), player_hero);

    // Hero 9 stands before hero 2, so a reader or writer that sorted by id would fail.
    const CatalogData catalog{
        .heroes = {Hero{.id = 9, .name = "Abrams", .icon_url = "https://x/9.png"}, Hero{.id = 2, .name = "B"}},
        .items = {Item{.id = 1, .name = "Item", .icon_url = std::nullopt, .slot = ItemSlot::Spirit, .tier = 4, .cost = 0}},
        .ranks = {RankTier{.tier = 1, .name = "Initiate", .badge_url = std::nullopt, .division_badge_urls = {}}}};
    EXPECT_EQ(read_json<CatalogData>(write_json(catalog)).value(), catalog);

    const Pairs pairs{.matchups = {HeroPairStat{1, 2, {3, 4}}}, .synergies = {}};
    EXPECT_EQ(read_json<Pairs>(write_json(pairs)).value(), pairs);
}

// Whole strings are compared, so a reordered or renamed field shows up here even where a round
// trip would still succeed. An empty optional is written as null and an empty list as brackets;
// neither key is left out.
TEST(CacheJson, WritesKeysInDeclarationOrderWithoutWhitespace) {
    EXPECT_EQ(write_json(PlayerSnapshot{.profile = {.account_id = 5}, .badge = std::nullopt, .matches = {}}),
              R"({"profile":{"account_id":5,"persona_name":null,"avatar_url":null},"badge":null,"matches":[]})");
    EXPECT_EQ(write_json(Board{.picks = {HeroPickStats{1, {10, 6}, 100}}, .bans = {HeroBanStat{1, 2, 3}}}),
              R"({"picks":[{"hero_id":1,"record":{"matches":10,"wins":6},"pool_matches":100}],)"
              R"("bans":[{"hero_id":1,"bans":2,"matches":3}]})");
    EXPECT_EQ(write_json(Board{}), R"({"picks":[],"bans":[]})");
    // A record left at its defaults still writes its nested records in full.
    EXPECT_EQ(write_json(HeroInsights{}),
              R"({"hero_id":0,"record":{"matches":0,"wins":0},"item_tiers":[],)"
              R"("relations":{"strong_against":[],"weak_against":[],"best_with":[]},"popular_builds":[]})");
    // The icon and the cost are not set here, yet their keys appear, with null and 0.
    EXPECT_EQ(write_json(CatalogData{.items = {Item{.id = 1, .name = "x", .slot = ItemSlot::Vitality, .tier = 2}}}),
              R"({"heroes":[],"items":[{"id":1,"name":"x","icon_url":null,"slot":"Vitality","tier":2,"cost":0}],"ranks":[]})");
}

TEST(CacheJson, DoublesUseTheShortestExactForm) {
    struct Case {
        double value;
        const char* written;
    };
    // A whole number keeps a ".0", so 5.0 does not turn into the integer 5. Plain digits reach up
    // to 1e15 and down to 0.00001, while 1e16 and 0.0000015 switch to an exponent, with a plus
    // sign only when it is positive. JSON has no NaN or infinity, so those become null.
    const Case cases[] = {
        {0.0, "0.0"},          {-0.0, "-0.0"},       {100.0, "100.0"},   {12.5, "12.5"},
        {0.25, "0.25"},        {0.00001, "0.00001"}, {1e16, "1e+16"},    {0.0000015, "1.5e-6"},
        {0.1, "0.1"},          {5.0, "5.0"},         {1e15, "1000000000000000.0"},
        {-2.5e-300, "-2.5e-300"}, {123456789012345.6, "123456789012345.6"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        std::string out;
        domain::json::write_double(out, c.value);
        EXPECT_EQ(out, c.written) << c.written;
        // Non-finite values are left out of the way back, because `pick_rate` refuses the null
        // they are written as.
        if (std::isfinite(c.value)) {
            const RankedItem item{.item_id = 1, .record = {}, .pick_rate = c.value};
            const auto back = domain::json::read<RankedItem>(domain::json::write(item)).value();
            // Compared apart from the value because -0.0 equals 0.0, so a lost sign would go
            // unnoticed in the check below.
            EXPECT_EQ(std::signbit(back.pick_rate), std::signbit(c.value));
            EXPECT_EQ(back.pick_rate, c.value) << c.written;
        }
    }
}

TEST(CacheJson, NonFiniteDoubleIsWrittenAsNullAndThenRefused) {
    // `pick_rate` is a plain double with no way to say unknown. Writing succeeds all the same, and
    // the fault shows only on reading.
    const RankedItem item{.item_id = 1, .record = {}, .pick_rate = std::numeric_limits<double>::quiet_NaN()};
    const std::string payload = domain::json::write(item);
    EXPECT_NE(payload.find(R"("pick_rate":null)"), std::string::npos);
    const auto back = domain::json::read<RankedItem>(payload);
    ASSERT_FALSE(back);
    // Only the start is compared; the column that follows is left open.
    EXPECT_TRUE(back.error().message.starts_with("invalid type: null, expected f64 at line 1 column"));

    // Where a figure may be unknown, a non-finite one reads back as unknown.
    const HeroCareer career{.hero_id = 1, .accuracy = std::numeric_limits<double>::quiet_NaN()};
    // The original cannot be the expected value here, as a NaN is not equal to itself. The NaN
    // goes out as null and comes back as an empty optional, which is the default of `accuracy`.
    EXPECT_EQ(domain::json::read<HeroCareer>(domain::json::write(career)).value(), (HeroCareer{.hero_id = 1}));
}

// The three figures are optional doubles: a measured 0.0 is written as a number and an unknown one
// as null. Mixing them up would show a player with no data as one who scored nothing.
TEST(CacheJson, CareerFiguresKeepUnknownApartFromZeroAndOlderRowsStillRead) {
    const HeroCareer career{.hero_id = 3, .record = {5, 2}, .souls_per_min = 0.0, .damage_per_min = std::nullopt,
                            .accuracy = std::nullopt, .last_played = 9};
    const std::string payload = domain::json::write(career);
    EXPECT_EQ(payload, R"({"hero_id":3,"record":{"matches":5,"wins":2},"souls_per_min":0.0,)"
                       R"("damage_per_min":null,"accuracy":null,"last_played":9})");
    EXPECT_EQ(domain::json::read<HeroCareer>(payload).value(), career);

    // Rows written before a figure could be unknown held 0.0 for it; some
    // carry no key for it at all.
    const struct {
        // The first row keeps its zeros as zeros, since the reader cannot tell whether they were
        // measured. The second has no key for two of the figures, and they read as empty rather
        // than failing as missing fields.
        const char* row;
        HeroCareer career;
    } older[] = {
        {R"({"hero_id":3,"record":{"matches":5,"wins":2},"souls_per_min":0.0,"damage_per_min":0.0,)"
         R"("accuracy":0.0,"last_played":9})",
         HeroCareer{.hero_id = 3, .record = {5, 2}, .souls_per_min = 0.0, .damage_per_min = 0.0, .accuracy = 0.0,
                    .last_played = 9}},
        {R"({"hero_id":3,"record":{"matches":5,"wins":2},"souls_per_min":612.5,"last_played":9})",
         HeroCareer{.hero_id = 3, .record = {5, 2}, .souls_per_min = 612.5, .last_played = 9}},
    };
    for (const auto& c : older) {
        // The row is placed inside a full player record, so the career is read as the nested
        // optional it is there.
        const auto read = read_json<PlayerHeroInsights>(std::string(R"({"hero_id":3,"career":)") + c.row +
                                                        R"(,"item_tiers":[],"builds":[]})");
        ASSERT_TRUE(read) << c.row << ": " << read.error().message;
        EXPECT_EQ(read->career, c.career) << c.row;
    }
}

TEST(CacheJson, TextsAreEscapedMinimallyAndReadBack) {
    // 26 is the length in bytes, with é taking two and 漢 three, so it has to change along with the
    // text.
    const std::string text = std::string("q\"b\\ t\t n\n \x01 \x1f \x7f /é漢\b\f\r", 26);
    const PlayerProfile profile{.account_id = 1, .persona_name = text, .avatar_url = std::nullopt};
    const std::string payload = write_json(PlayerSnapshot{.profile = profile});
    EXPECT_NE(payload.find(R"(q\"b\\ t\t n\n \u0001 \u001f )" "\x7f" R"( /é漢\b\f\r")"), std::string::npos) << payload;
    EXPECT_EQ(read_json<PlayerSnapshot>(payload).value().profile, profile);

    // Escapes the writer never produces still read: \/, \u with a surrogate pair.
    const auto escaped = domain::json::read<BuildSection>(R"({"name":"a\/b \u00e9 \ud83d\ude00","items":[1]})").value();
    EXPECT_EQ(escaped.name, "a/b é 😀");
}

// Every failure message a reader can give, with the type it reads.
struct FailureCase {
    const char* name;
    // Hides which record is read, so that cases for different types fit in one table.
    std::function<domain::json::Result<void>(std::string_view)> read;
    std::string payload;
    std::string message;  // without the position suffix
};

// Wraps the reader of one type: the value is dropped and only success or the error is passed on.
template <class T>
std::function<domain::json::Result<void>(std::string_view)> reader() {
    return [](std::string_view payload) -> domain::json::Result<void> {
        auto r = domain::json::read<T>(payload);
        if (!r) return std::unexpected(r.error());
        return {};
    };
}

TEST(CacheJson, RefusedPayloadsNameTheirFault) {
    // An enum may also come as an object with its variant as the single key and null as the value.
    // The second key makes this one fail.
    const std::string deep_enum = R"({"account_id":1,"team":{"Archmother":null,"x":1}})";
    // The reader stops at the first fault it meets. The case with a `last_played` too small also
    // lacks other fields, yet the number is what gets named, because missing fields come up only
    // once the object has been read. Integers are tried just past their range, such as 4294967296
    // for u32, and a fraction is refused even when whole, such as 7.0. A value under an unknown
    // key still has to be well formed, as the last case shows.
    const FailureCase cases[] = {
        {"missing required", reader<PlayerSnapshot>(), R"({"badge":null,"matches":[]})", "missing field `profile`"},
        {"duplicate optional", reader<PlayerSnapshot>(),
         R"({"profile":{"account_id":1},"badge":{"tier":1,"division":1},"badge":{"tier":1,"division":1},"matches":[]})",
         "duplicate field `badge`"},
        {"too few elements", reader<Badge>(), "[7]", "invalid length 1, expected struct Badge with 2 elements"},
        {"empty array shape", reader<Badge>(), "[]", "invalid length 0, expected struct Badge with 2 elements"},
        {"too many elements", reader<Badge>(), "[7,3,1]", "trailing characters"},
        {"comma before bracket", reader<Badge>(), "[7,3,]", "trailing comma"},
        {"comma before brace", reader<Badge>(), R"({"tier":1,"division":2,})", "trailing comma"},
        {"record as string", reader<Badge>(), R"("x")", "invalid type: string \"x\", expected struct Badge"},
        {"u8 too large", reader<Badge>(), R"({"tier":300,"division":1})", "invalid value: integer `300`, expected u8"},
        {"u8 negative", reader<Badge>(), R"({"tier":-1,"division":1})", "invalid value: integer `-1`, expected u8"},
        {"u8 fraction", reader<Badge>(), R"({"tier":7.0,"division":1})", "invalid type: floating point `7.0`, expected u8"},
        {"u8 exponent", reader<Badge>(), R"({"tier":1e3,"division":1})",
         "invalid type: floating point `1000.0`, expected u8"},
        {"u32 too large", reader<Record>(), R"({"matches":4294967296,"wins":0})",
         "invalid value: integer `4294967296`, expected u32"},
        {"u64 too large", reader<MatchDetail>(), R"({"match_id":18446744073709551616})",
         "invalid value: integer `18446744073709551616`, expected u64"},
        {"i64 too small", reader<HeroCareer>(), R"({"last_played":-9223372036854775809})",
         "invalid value: integer `-9223372036854775809`, expected i64"},
        {"integer as boolean", reader<Record>(), R"({"matches":true})", "invalid type: boolean `true`, expected u32"},
        {"f64 as null", reader<RankedItem>(), R"({"item_id":1,"record":[1,1],"pick_rate":null})",
         "invalid type: null, expected f64"},
        {"f64 too large", reader<RankedItem>(), R"({"item_id":1,"record":[1,1],"pick_rate":1e400})",
         "number out of range"},
        {"list as null", reader<MatchPlayer>(), R"({"account_id":1,"team":"Archmother","owned":null})",
         "invalid type: null, expected a sequence"},
        {"list as object", reader<MateStats>(), R"({"mate":1})", "invalid type: map, expected a sequence"},
        {"text as number", reader<Hero>(), R"({"id":1,"name":5})", "invalid type: integer `5`, expected a string"},
        {"list element null", reader<RankTier>(), R"({"tier":1,"name":"x","division_badge_urls":[null]})",
         "invalid type: null, expected a string"},
        {"enum lower case", reader<MatchPlayer>(), R"({"account_id":1,"team":"archmother"})",
         "unknown variant `archmother`, expected `HiddenKing` or `Archmother`"},
        {"enum of five", reader<MatchDetail>(), R"({"match_id":1,"kind":"ranked"})",
         "unknown variant `ranked`, expected one of `Ranked`, `Standard`, `StreetBrawl`, `PrivateLobby`, `Other`"},
        {"item slot", reader<Item>(), R"({"id":1,"name":"x","slot":"spirit"})",
         "unknown variant `spirit`, expected one of `Weapon`, `Vitality`, `Spirit`"},
        {"enum object with value", reader<MatchPlayer>(), R"({"account_id":1,"team":{"Archmother":0}})",
         "invalid type: integer `0`, expected unit"},
        {"enum object with two keys", reader<MatchPlayer>(), deep_enum, "trailing characters"},
        {"enum as number", reader<MatchPlayer>(), R"({"account_id":1,"team":1})",
         "invalid type: integer `1`, expected variant identifier"},
        {"bytes after record", reader<Badge>(), "[7,3] x", "trailing characters"},
        {"second value", reader<Badge>(), "[7,3][7,3]", "trailing characters"},
        {"empty payload", reader<Badge>(), "", "EOF while parsing a value"},
        {"unterminated object", reader<Badge>(), R"({"tier":1)", "EOF while parsing an object"},
        {"missing colon", reader<Badge>(), R"({"tier" 1})", "expected `:`"},
        {"missing comma", reader<Badge>(), R"({"tier":1 "division":1})", "expected `,` or `}`"},
        {"missing list comma", reader<MateStats>(), R"([[1,[1,1]] [2,[1,1]]])", "expected `,` or `]`"},
        {"leading zero", reader<Badge>(), "[07,1]", "invalid number"},
        {"bad escape", reader<Hero>(), R"({"id":1,"name":"\q"})", "invalid escape"},
        {"control character", reader<Hero>(), "{\"id\":1,\"name\":\"a\x01\"}",
         "control character (\\u0000-\\u001F) found while parsing a string"},
        {"invalid UTF-8", reader<Hero>(), "{\"id\":1,\"name\":\"\xC3\x28\"}", "invalid unicode code point"},
        {"lone surrogate", reader<Hero>(), R"({"id":1,"name":"\ud83d"})", "lone leading surrogate in hex escape"},
        {"bad skipped value", reader<Badge>(), R"({"x":[1,},"tier":1,"division":1})", "expected value"},
    };
    for (const auto& c : cases) {
        const auto result = c.read(c.payload);
        // Stops the whole test at the first payload that is wrongly accepted, since there would be
        // no error to look at.
        ASSERT_FALSE(result) << c.name;
        // Adding " at line " pins the end of the message too. With the bare text, a longer message
        // that merely begins the same way would pass.
        EXPECT_TRUE(result.error().message.starts_with(c.message + " at line "))
            << c.name << ": " << result.error().message;
    }
}

TEST(CacheJson, ErrorPositionCountsLines) {
    const auto result = domain::json::read<Badge>("{\n  \"tier\": 1,\n  \"division\": 300\n}");
    ASSERT_FALSE(result);
    // Lines and columns count from 1. On the third line two spaces, the quoted key, the colon and
    // a space fill columns 1 to 14, so 300 takes 15 to 17 and the error points at its last digit.
    EXPECT_EQ(result.error().message, "invalid value: integer `300`, expected u8 at line 3 column 17");
}

// Beyond the writer's own form, a record may have its keys in any order, come as an array of its
// fields in order, or be spread out with whitespace. Unknown keys are skipped with whatever they
// hold; the "}" inside a string checks that the skipping follows strings and does not just count
// braces.
TEST(CacheJson, RecordsReadInEveryAcceptedShape) {
    const Badge expected{.tier = 7, .division = 3};
    for (const char* payload : {
             R"({"tier":7,"division":3})",
             R"({"division":3,"tier":7})",
             "[7,3]",
             " \t\r\n{ \"tier\" : 7 ,\n\"division\" : 3 } \n\t ",
             R"({"extra":{"a":[1,2,{"b":null}],"c":"}"},"tier":7,"x":-1.5e3,"division":3,"y":true})",
         }) {
        EXPECT_EQ(domain::json::read<Badge>(payload).value(), expected) << payload;
    }

    // Optional fields: absent, null and present.
    EXPECT_FALSE(read_json<PlayerSnapshot>(R"({"profile":{"account_id":1},"matches":[]})").value().badge);
    // No `winner` key at all, as opposed to the null that the round trip covers.
    EXPECT_FALSE(read_json<MatchDetail>(R"({"match_id":1,"kind":"Other","started_at":0,"duration_secs":0,"players":[]})")
                     .value()
                     .winner);
    // The team comes in its object form and `kda` as an array inside a record written as an
    // object, so the shapes can be mixed at each level.
    EXPECT_EQ(domain::json::read<MatchPlayer>(R"({"account_id":1,"persona_name":null,"team":{"Archmother":null},"hero_id":2,)"
                                      R"("kda":[1,2,3],"souls":4,"level":5,"owned":[5,5,3]})")
                  .value(),
              (MatchPlayer{1, std::nullopt, Team::Archmother, 2, {1, 2, 3}, 4, 5, {5, 5, 3}}));

    // Array shape of a whole catalogue keeps the stored order: reading never sorts.
    const auto catalog = read_json<CatalogData>(R"([[[9,"b",null],[2,"a","u"]],[],[]])").value();
    ASSERT_EQ(catalog.heroes.size(), 2u);
    EXPECT_EQ(catalog.heroes[0].id, 9u);
    EXPECT_EQ(catalog.heroes[1].icon_url, "u");

    // Integers for f64, boundary integers.
    const auto item = domain::json::read<RankedItem>(R"({"item_id":4294967295,"record":[0,0],"pick_rate":1})").value();
    EXPECT_EQ(item.pick_rate, 1.0);
    EXPECT_EQ(item.item_id, 4294967295u);
    EXPECT_EQ(domain::json::write(item), R"({"item_id":4294967295,"record":{"matches":0,"wins":0},"pick_rate":1.0})");
    EXPECT_EQ(domain::json::read<Badge>("[255,0]").value().tier, 255);
    // 1e-400 is too small for a double but does not make the read fail, whereas 1e400 is refused
    // as out of range. The time is the lowest i64, one above the value the failure table refuses.
    EXPECT_EQ(domain::json::read<HeroCareer>(R"({"hero_id":1,"record":[0,0],"souls_per_min":0,"damage_per_min":1e-400,)"
                                     R"("accuracy":0,"last_played":-9223372036854775808})")
                  .value()
                  .last_played,
              std::numeric_limits<std::int64_t>::min());
}

TEST(CacheJson, SkippedValuesMayNestBeyondTheReadLimit) {
    // 100000 nested arrays under an unknown key. A skipper that called itself once per bracket
    // would need as many stack frames, so this fails if skipping becomes recursive.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(domain::json::read<Badge>(R"({"unused":)" + deep + R"(,"tier":1,"division":2})").value(), (Badge{1, 2}));
    const auto unterminated = domain::json::read<Badge>(R"({"unused":)" + std::string(1000, '['));
    ASSERT_FALSE(unterminated);
    // Only the common start is checked, which leaves open what the reader says it was parsing when
    // the input ran out.
    EXPECT_TRUE(unterminated.error().message.starts_with("EOF while parsing"));
}

}  // namespace
}  // namespace zendrift::domain
