import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "LabelsTexts"

    function cleanup() {
        TestHooks.set(AppInfo, "language_index", 0)
    }

    // Checks one call in French, English, and at two indices that read as French.
    function check_languages(call, fr, en) {
        for (const [index, expected] of [[0, fr], [1, en], [2, fr], [5, fr]]) {
            TestHooks.set(AppInfo, "language_index", index)
            compare(call(), expected, "at language index " + index)
        }
    }

    function test_player_name_or_fallback_data() {
        return [
            { tag: "empty name", name: "", account: "123", fr: "Joueur 123", en: "Player 123" },
            { tag: "other account", name: "", account: "76561198000000001",
              fr: "Joueur 76561198000000001", en: "Player 76561198000000001" },
            { tag: "one blank", name: " ", account: "123", fr: " ", en: " " },
            { tag: "name", name: "Haze Main", account: "123", fr: "Haze Main", en: "Haze Main" },
            // The account text is put in as given, never filled again.
            { tag: "account with holes", name: "", account: "{}", fr: "Joueur {}", en: "Player {}" },
        ]
    }

    function test_player_name_or_fallback(data) {
        check_languages(() => Labels.player_name_or_fallback(data.name, data.account), data.fr, data.en)
    }

    function test_hero_name_or_unknown_data() {
        return [
            { tag: "empty", name: "", fr: "Héros inconnu", en: "Unknown hero" },
            { tag: "one blank", name: " ", fr: " ", en: " " },
            { tag: "name", name: "Lady Geist", fr: "Lady Geist", en: "Lady Geist" },
        ]
    }

    function test_hero_name_or_unknown(data) {
        check_languages(() => Labels.hero_name_or_unknown(data.name), data.fr, data.en)
    }

    function test_rank_label_data() {
        return [
            { tag: "empty", name: "", fr: "NON CLASSÉ", en: "UNRANKED" },
            { tag: "one blank", name: " ", fr: " ", en: " " },
            { tag: "name", name: "Archon 3", fr: "Archon 3", en: "Archon 3" },
        ]
    }

    function test_rank_label(data) {
        check_languages(() => Labels.rank_label(data.name), data.fr, data.en)
    }

    function test_relative_time_data() {
        return [
            { tag: "minutes 59", count: 59, unit: 1, fr: "il y a 59 min", en: "59 min ago" },
            { tag: "minutes 1", count: 1, unit: 1, fr: "il y a 1 min", en: "1 min ago" },
            { tag: "hours 2", count: 2, unit: 2, fr: "il y a 2 h", en: "2 h ago" },
            { tag: "days 3", count: 3, unit: 3, fr: "il y a 3 j", en: "3 d ago" },
            { tag: "months 11", count: 11, unit: 4, fr: "il y a 11 mois", en: "11 mo ago" },
            { tag: "months 1", count: 1, unit: 4, fr: "il y a 1 mois", en: "1 mo ago" },
            { tag: "years 1", count: 1, unit: 5, fr: "il y a 1 an", en: "1 y ago" },
            { tag: "years 0", count: 0, unit: 5, fr: "il y a 0 ans", en: "0 y ago" },
            { tag: "years 2", count: 2, unit: 5, fr: "il y a 2 ans", en: "2 y ago" },
            { tag: "years 12", count: 12, unit: 5, fr: "il y a 12 ans", en: "12 y ago" },
            { tag: "years 1000", count: 1000, unit: 5, fr: "il y a 1000 ans", en: "1000 y ago" },
            { tag: "now 5", count: 5, unit: 0, fr: "à l'instant", en: "just now" },
            { tag: "now 0", count: 0, unit: 0, fr: "à l'instant", en: "just now" },
            { tag: "unit 6", count: 3, unit: 6, fr: "à l'instant", en: "just now" },
            { tag: "unit 255", count: 3, unit: 255, fr: "à l'instant", en: "just now" },
        ]
    }

    function test_relative_time(data) {
        check_languages(() => Labels.relative_time(data.count, data.unit), data.fr, data.en)
    }

    function test_years_singular_within_a_millionth_of_one_data() {
        return [
            { tag: "just above", count: 1.0000005, expected: "il y a 1 an" },
            { tag: "too far", count: 1.01, expected: "il y a 1 ans" },
        ]
    }

    function test_years_singular_within_a_millionth_of_one(data) {
        compare(Labels.relative_time(data.count, 5), data.expected)
    }

    function test_month_abbreviation_data() {
        const months = [
            ["JANV.", "JAN"], ["FÉVR.", "FEB"], ["MARS", "MAR"], ["AVR.", "APR"],
            ["MAI", "MAY"], ["JUIN", "JUN"], ["JUIL.", "JUL"], ["AOÛT", "AUG"],
            ["SEPT.", "SEP"], ["OCT.", "OCT"], ["NOV.", "NOV"], ["DÉC.", "DEC"]
        ]
        return months.map((pair, index) => ({ tag: String(index + 1), month: index + 1, fr: pair[0], en: pair[1] }))
            .concat([
                { tag: "0", month: 0, fr: "DÉC.", en: "DEC" },
                { tag: "13", month: 13, fr: "DÉC.", en: "DEC" },
                { tag: "-1", month: -1, fr: "DÉC.", en: "DEC" },
                { tag: "near 8", month: 8.0000005, fr: "AOÛT", en: "AUG" },
                { tag: "between 1 and 2", month: 1.5, fr: "DÉC.", en: "DEC" },
            ])
    }

    function test_month_abbreviation(data) {
        check_languages(() => Labels.month_abbreviation(data.month), data.fr, data.en)
    }

    Component {
        id: bound_texts

        QtObject {
            readonly property string time: Labels.relative_time(2, 5)
            readonly property string month: Labels.month_abbreviation(2)
            readonly property string player: Labels.player_name_or_fallback("", "7")
        }
    }

    function test_bindings_follow_the_language() {
        const texts = createTemporaryObject(bound_texts, test_case)
        compare(texts.time, "il y a 2 ans")
        compare(texts.month, "FÉVR.")
        compare(texts.player, "Joueur 7")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(texts.time, "2 y ago")
        compare(texts.month, "FEB")
        compare(texts.player, "Player 7")
    }
}
