pragma Singleton
import QtQml
import Zendrift.Globals

// The interface's texts chosen by language. Every function reads
// `language_index`, so a binding that shows one of these texts is evaluated
// again as soon as the language changes.
QtObject {
    // 0 French (the source language), 1 English; any other value reads as
    // French. The application writes the language in use into AppInfo.
    readonly property int language_index: AppInfo.language_index

    function pick(french, english) {
        return language_index === 1 ? english : french
    }

    // Fills the "{}" of an already chosen text with the values, in order.
    function fill(text, ...values) {
        let next = 0
        return text.replace(/\{\}/g, (hole) => next < values.length ? String(values[next++]) : hole)
    }

    // The singular only for exactly 1, in both languages.
    function plural(count, singular, plural_form) {
        return count === 1 ? singular : plural_form
    }

    // A text whose form follows a count, French forms first: the singular
    // only within a millionth of 1 (0 and negative counts take the plural),
    // then "{0}", "{1}"… take the arguments by position, "{}" the next one
    // in order and "{n}" the count.
    function plural_text(count, french_singular, french_plural, english_singular, english_plural, ...values) {
        const singular = Math.abs(Number(count) - 1) < 0.000001
        const form = language_index === 1 ? (singular ? english_singular : english_plural)
                                          : (singular ? french_singular : french_plural)
        let next = 0
        return form.replace(/\{(\d*|n)\}/g, (hole, position) => {
            if (position === "n")
                return String(Math.trunc(Number(count)))
            const at = position === "" ? next++ : Number(position)
            return at < values.length ? String(values[at]) : hole
        })
    }

    // None, ServiceUnavailable and every value without a row of its own
    // share the service-unavailable row. Each row holds the title as
    // sentences quote it, then as panels head with it, in capitals.
    readonly property var _error_titles: ({
        [UiErrorCode.NoConnection]: ["Connexion impossible", "No connection", "CONNEXION IMPOSSIBLE", "NO CONNECTION"],
        [UiErrorCode.TooManyRequests]: ["Trop de requêtes", "Too many requests", "TROP DE REQUÊTES", "TOO MANY REQUESTS"],
        [UiErrorCode.NotFound]: ["Introuvable", "Not found", "INTROUVABLE", "NOT FOUND"],
        [UiErrorCode.LocalStorageUnavailable]: ["Stockage local indisponible", "Local storage unavailable", "STOCKAGE LOCAL INDISPONIBLE", "LOCAL STORAGE UNAVAILABLE"],
        [UiErrorCode.SteamKeyRequired]: ["Clé Steam requise", "Steam key required", "CLÉ STEAM REQUISE", "STEAM KEY REQUIRED"],
        [UiErrorCode.SteamKeyRefused]: ["Clé Steam refusée", "Steam key refused", "CLÉ STEAM REFUSÉE", "STEAM KEY REFUSED"],
        [UiErrorCode.SearchTooShort]: ["Recherche trop courte", "Search too short", "RECHERCHE TROP COURTE", "SEARCH TOO SHORT"],
        [UiErrorCode.InvalidSteamIdentifier]: ["Identifiant Steam invalide", "Invalid Steam identifier", "IDENTIFIANT STEAM INVALIDE", "INVALID STEAM IDENTIFIER"],
        [UiErrorCode.LinkNotRecognised]: ["Lien non reconnu", "Link not recognised", "LIEN NON RECONNU", "LINK NOT RECOGNISED"]
    })
    readonly property var _fallback_title: ["Service indisponible", "Service unavailable",
                                            "SERVICE INDISPONIBLE", "SERVICE UNAVAILABLE"]

    readonly property var _error_messages: ({
        [UiErrorCode.NoConnection]: ["Vérifie ta connexion Internet, puis réessaie.",
            "Check your Internet connection, then try again."],
        [UiErrorCode.TooManyRequests]: ["L'API Deadlock limite le nombre de requêtes. Patiente un instant avant de réessayer.",
            "The Deadlock API limits the number of requests. Wait a moment before trying again."],
        [UiErrorCode.NotFound]: ["Aucune donnée ne correspond à cette recherche.",
            "No data fits this search."],
        [UiErrorCode.LocalStorageUnavailable]: ["Le cache local n'a pas pu être lu ou écrit. L'application reste utilisable en ligne.",
            "The local cache could not be read or written. The application still works online."],
        [UiErrorCode.SteamKeyRequired]: ["Les URL personnalisées (/id/pseudo) ne peuvent être résolues que par Steam. Ajoute une clé Steam Web API dans les paramètres, ou cherche le pseudo, le SteamID ou l'URL /profiles/.",
            "Custom URLs (/id/name) can only be resolved by Steam. Add a Steam Web API key in the settings, or search the name, the SteamID or the /profiles/ URL."],
        [UiErrorCode.SteamKeyRefused]: ["Steam a refusé la clé enregistrée. Vérifie-la dans les paramètres.",
            "Steam refused the saved key. Check it in the settings."],
        [UiErrorCode.SearchTooShort]: ["Saisis au moins trois caractères pour chercher un pseudo.",
            "Type at least three characters to search a name."],
        [UiErrorCode.InvalidSteamIdentifier]: ["Ce nombre n'est ni un SteamID64 ni un identifiant de compte valide.",
            "This number is neither a SteamID64 nor a valid account identifier."],
        // The host is the one the search recognises in pasted addresses.
        [UiErrorCode.LinkNotRecognised]: ["Colle l'adresse d'un profil Steam : steamcommunity.com/profiles/\u2026 ou /id/\u2026",
                                          "Paste the address of a Steam profile: steamcommunity.com/profiles/\u2026 or /id/\u2026"]
    })
    readonly property var _fallback_message: [
        "L'API Deadlock n'a pas répondu comme prévu. Réessaie dans quelques instants.",
        "The Deadlock API did not answer as expected. Try again in a moment."
    ]

    function _row(table, fallback, code) {
        const row = table[code]
        return Array.isArray(row) ? row : fallback
    }

    function error_title(code) {
        const row = _row(_error_titles, _fallback_title, code)
        return pick(row[0], row[1])
    }

    // The title in capitals, as the error panels show it.
    function error_title_capitals(code) {
        const row = _row(_error_titles, _fallback_title, code)
        return pick(row[2], row[3])
    }

    function error_message(code) {
        const row = _row(_error_messages, _fallback_message, code)
        return pick(row[0], row[1])
    }

    // True when the value lies within a millionth of the target.
    function _near(value, target) {
        return Math.abs(Number(value) - target) <= 0.000001
    }

    // The name when it is not the empty string (a name of blanks is kept),
    // otherwise the player's account identifier, given as decimal text.
    function player_name_or_fallback(name, account_text) {
        if (name !== "")
            return name
        return fill(pick("Joueur {}", "Player {}"), account_text)
    }

    function hero_name_or_unknown(name) {
        return name !== "" ? name : pick("Héros inconnu", "Unknown hero")
    }

    // An empty rank name means the player is unranked.
    function rank_label(name) {
        return name !== "" ? name : pick("NON CLASSÉ", "UNRANKED")
    }

    // Unit and count are computed by the application; a unit without a row
    // (Now, and any value that is no RelativeTimeUnit) reads as now.
    readonly property var _relative_times: ({
        [RelativeTimeUnit.Minutes]: ["il y a {} min", "{} min ago"],
        [RelativeTimeUnit.Hours]: ["il y a {} h", "{} h ago"],
        [RelativeTimeUnit.Days]: ["il y a {} j", "{} d ago"],
        [RelativeTimeUnit.Months]: ["il y a {} mois", "{} mo ago"]
    })

    function relative_time(count, unit) {
        const number = String(Math.trunc(Number(count)))
        if (unit === RelativeTimeUnit.Years) {
            const text = _near(count, 1) ? pick("il y a {n} an", "{n} y ago")
                                         : pick("il y a {n} ans", "{n} y ago")
            return text.replace("{n}", number)
        }
        const row = _relative_times[unit]
        if (!Array.isArray(row))
            return pick("à l'instant", "just now")
        return fill(pick(row[0], row[1]), number)
    }

    // Match kinds in MatchKind order; 4 and every value without a row of
    // its own read as other.
    readonly property var _queues: [
        ["Classé", "Ranked"], ["Standard", "Standard"], ["Street Brawl", "Street Brawl"], ["Privé", "Private"]
    ]

    function queue_label(kind) {
        for (let index = 0; index < _queues.length; ++index) {
            if (_near(kind, index))
                return pick(_queues[index][0], _queues[index][1])
        }
        return pick("Autre", "Other")
    }

    // 1 is the Archmother's side; 0 and every other value the Hidden King's.
    function team_name(team) {
        return _near(team, 1) ? pick("MATRIARCHE", "THE ARCHMOTHER") : pick("ROI DE L'OMBRE", "THE HIDDEN KING")
    }

    readonly property var _months: [
        ["JANV.", "JAN"], ["FÉVR.", "FEB"], ["MARS", "MAR"], ["AVR.", "APR"],
        ["MAI", "MAY"], ["JUIN", "JUN"], ["JUIL.", "JUL"], ["AOÛT", "AUG"],
        ["SEPT.", "SEP"], ["OCT.", "OCT"], ["NOV.", "NOV"], ["DÉC.", "DEC"]
    ]

    // 1 is January; 12 and every value that is no other month give December.
    function month_abbreviation(month) {
        let row = _months[11]
        for (let number = 1; number <= 11; ++number) {
            if (_near(month, number)) {
                row = _months[number - 1]
                break
            }
        }
        return pick(row[0], row[1])
    }
}
