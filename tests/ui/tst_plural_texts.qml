import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    name: "PluralTexts"

    function cleanup() {
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function test_the_singular_is_for_exactly_one_in_both_languages_data() {
        return [
            { tag: "1, French", language: 0, count: 1, text: "1 match" },
            { tag: "0, French", language: 0, count: 0, text: "0 matchs" },
            { tag: "2, French", language: 0, count: 2, text: "2 matchs" },
            { tag: "-1, French", language: 0, count: -1, text: "-1 matchs" },
            { tag: "1, English", language: 1, count: 1, text: "1 match" },
            { tag: "0, English", language: 1, count: 0, text: "0 matches" },
            { tag: "2, English", language: 1, count: 2, text: "2 matches" },
            { tag: "2, language 2 reads as French", language: 2, count: 2, text: "2 matchs" },
        ]
    }

    function test_the_singular_is_for_exactly_one_in_both_languages(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        compare(Labels.plural_text(data.count, "{0} match", "{0} matchs", "{0} match", "{0} matches", String(data.count)),
                data.text)
    }

    // The count chooses the form; the argument, already formatted, is what shows.
    function test_the_argument_fills_the_form_and_the_count_only_chooses_it() {
        compare(Labels.plural_text(1234, "{0} match", "{0} matchs", "{0} match", "{0} matches", "1\u00A0234"),
                "1\u00A0234 matchs")
        compare(Labels.plural_text(3, "{} de {}", "{} sur {}", "", "", "a", "b"), "a sur b")
        compare(Labels.plural_text(3, "", "{n} fois {0}", "", "", "x"), "3 fois x")
        compare(Labels.plural_text(3, "", "{1} {0} {2}", "", "", "x", "y"), "y x {2}")
    }
}
