import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "Labels"

    function cleanup() {
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function test_error_texts_data() {
        return [
            { tag: "1", code: 1, fr: ["Connexion impossible", "Vérifie ta connexion Internet, puis réessaie.", "CONNEXION IMPOSSIBLE"],
              en: ["No connection", "Check your Internet connection, then try again.", "NO CONNECTION"] },
            { tag: "2", code: 2, fr: ["Trop de requêtes", "L'API Deadlock limite le nombre de requêtes. Patiente un instant avant de réessayer.", "TROP DE REQUÊTES"],
              en: ["Too many requests", "The Deadlock API limits the number of requests. Wait a moment before trying again.", "TOO MANY REQUESTS"] },
            { tag: "3", code: 3, fr: ["Introuvable", "Aucune donnée ne correspond à cette recherche.", "INTROUVABLE"],
              en: ["Not found", "No data fits this search.", "NOT FOUND"] },
            { tag: "5", code: 5, fr: ["Stockage local indisponible", "Le cache local n'a pas pu être lu ou écrit. L'application reste utilisable en ligne.", "STOCKAGE LOCAL INDISPONIBLE"],
              en: ["Local storage unavailable", "The local cache could not be read or written. The application still works online.", "LOCAL STORAGE UNAVAILABLE"] },
            { tag: "6", code: 6, fr: ["Clé Steam requise", "Les URL personnalisées (/id/pseudo) ne peuvent être résolues que par Steam. Ajoute une clé Steam Web API dans les paramètres, ou cherche le pseudo, le SteamID ou l'URL /profiles/.", "CLÉ STEAM REQUISE"],
              en: ["Steam key required", "Custom URLs (/id/name) can only be resolved by Steam. Add a Steam Web API key in the settings, or search the name, the SteamID or the /profiles/ URL.", "STEAM KEY REQUIRED"] },
            { tag: "7", code: 7, fr: ["Clé Steam refusée", "Steam a refusé la clé enregistrée. Vérifie-la dans les paramètres.", "CLÉ STEAM REFUSÉE"],
              en: ["Steam key refused", "Steam refused the saved key. Check it in the settings.", "STEAM KEY REFUSED"] },
            { tag: "8", code: 8, fr: ["Recherche trop courte", "Saisis au moins trois caractères pour chercher un pseudo.", "RECHERCHE TROP COURTE"],
              en: ["Search too short", "Type at least three characters to search a name.", "SEARCH TOO SHORT"] },
            { tag: "9", code: 9, fr: ["Identifiant Steam invalide", "Ce nombre n'est ni un SteamID64 ni un identifiant de compte valide.", "IDENTIFIANT STEAM INVALIDE"],
              en: ["Invalid Steam identifier", "This number is neither a SteamID64 nor a valid account identifier.", "INVALID STEAM IDENTIFIER"] },
            { tag: "10", code: 10, fr: ["Lien non reconnu", "Colle l'adresse d'un profil Steam : steamcommunity.com/profiles/\u2026 ou /id/\u2026", "LIEN NON RECONNU"],
              en: ["Link not recognised", "Paste the address of a Steam profile: steamcommunity.com/profiles/\u2026 or /id/\u2026", "LINK NOT RECOGNISED"] },
        ].concat([0, 4, 11, 255].map((code) => ({
            tag: "service unavailable " + code, code: code,
            fr: ["Service indisponible", "L'API Deadlock n'a pas répondu comme prévu. Réessaie dans quelques instants.", "SERVICE INDISPONIBLE"],
            en: ["Service unavailable", "The Deadlock API did not answer as expected. Try again in a moment.", "SERVICE UNAVAILABLE"]
        })))
    }

    function test_error_texts(data) {
        // Index 2 and above read as French.
        for (const [index, texts] of [[0, data.fr], [1, data.en], [2, data.fr], [7, data.fr]]) {
            TestHooks.set(AppInfo, "language_index", index)
            compare(Labels.error_title(data.code), texts[0], "title at index " + index)
            compare(Labels.error_message(data.code), texts[1], "message at index " + index)
            compare(Labels.error_title_capitals(data.code), texts[2], "title in capitals at index " + index)
        }
    }

    Component {
        id: bound_texts

        QtObject {
            property int code: 3
            readonly property string title: Labels.error_title(code)
            readonly property string message: Labels.error_message(code)
            readonly property string chosen: Labels.pick("Profil", "Profile")
        }
    }

    function test_bindings_follow_the_language_and_the_code() {
        const texts = createTemporaryObject(bound_texts, test_case)
        compare(texts.title, "Introuvable")
        compare(texts.chosen, "Profil")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(texts.title, "Not found")
        compare(texts.message, "No data fits this search.")
        compare(texts.chosen, "Profile")
        texts.code = 1
        compare(texts.title, "No connection")
        TestHooks.set(AppInfo, "language_index", 0)
        compare(texts.title, "Connexion impossible")
        compare(texts.chosen, "Profil")
    }

    function test_placeholders_are_filled_after_the_choice() {
        const sentence = () => Labels.fill(Labels.pick("Comparer ({}) sur {}", "Compare ({}) on {}"), 3, "Haze")
        compare(sentence(), "Comparer (3) sur Haze")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(sentence(), "Compare (3) on Haze")
        // A hole without a value stays; a value without a hole is dropped.
        compare(Labels.fill("{} et {}", "A"), "A et {}")
        compare(Labels.fill("aucun", "A"), "aucun")
        // A value that itself holds "{}" is not filled again.
        compare(Labels.fill("{} / {}", "{}", "B"), "{} / B")
    }

    function test_plural_is_singular_only_for_exactly_one_data() {
        return [
            { tag: "0", count: 0, expected: "matchs" },
            { tag: "1", count: 1, expected: "match" },
            { tag: "2", count: 2, expected: "matchs" },
            { tag: "-1", count: -1, expected: "matchs" },
            { tag: "1.5", count: 1.5, expected: "matchs" },
        ]
    }

    function test_plural_is_singular_only_for_exactly_one(data) {
        compare(Labels.plural(data.count, "match", "matchs"), data.expected)
    }

    function test_queue_and_team_names_data() {
        return [
            { tag: "ranked", queue: 0, fr: "Classé", en: "Ranked" },
            { tag: "standard", queue: 1, fr: "Standard", en: "Standard" },
            { tag: "street brawl", queue: 2, fr: "Street Brawl", en: "Street Brawl" },
            { tag: "private lobby", queue: 3, fr: "Privé", en: "Private" },
            { tag: "other", queue: 4, fr: "Autre", en: "Other" },
            { tag: "past the kinds", queue: 9, fr: "Autre", en: "Other" },
            { tag: "negative", queue: -1, fr: "Autre", en: "Other" },
            { tag: "Hidden King", team: 0, fr: "ROI DE L'OMBRE", en: "THE HIDDEN KING" },
            { tag: "Archmother", team: 1, fr: "MATRIARCHE", en: "THE ARCHMOTHER" },
            { tag: "no such team", team: 7, fr: "ROI DE L'OMBRE", en: "THE HIDDEN KING" },
        ]
    }

    function test_queue_and_team_names(data) {
        const name = () => data.queue !== undefined ? Labels.queue_label(data.queue) : Labels.team_name(data.team)
        compare(name(), data.fr)
        TestHooks.set(AppInfo, "language_index", 1)
        compare(name(), data.en)
        TestHooks.set(AppInfo, "language_index", 2)
        compare(name(), data.fr)
    }
}

