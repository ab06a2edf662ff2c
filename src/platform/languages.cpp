/*
 * Turns the locale variables of an environment lookup into an ordered list of language tags
 * without duplicates. The deciding locale is found and converted first, since it settles whether
 * LANGUAGE is read at all. LANGUAGE's entries then go through the same conversion, and the
 * locale's own tag is added last.
 */
#include "platform/languages.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include <boost/url/grammar/ci_string.hpp>

namespace zendrift::platform {
namespace {

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
using boost::urls::grammar::to_lower;
using boost::urls::grammar::to_upper;

bool is_alnum_text(std::string_view text) {
    return !text.empty() &&
           std::ranges::all_of(text, [](char c) { return is_ascii_alpha(c) || is_ascii_digit(c); });
}

// "fr_FR.UTF-8@euro" -> "fr-FR"; std::nullopt for C, POSIX and anything that
// does not look like a locale name.
std::optional<std::string> tag_from_locale(std::string_view locale) {
    // Without '.' or '@' the search gives npos, and substr keeps the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return std::nullopt;
    }

    std::string tag;
    std::size_t index = 0;
    while (true) {
        const auto end = locale.find_first_of("_-");
        const auto part = locale.substr(0, end);
        // An empty part fails here too, so "en__US" and a trailing separator as in "en_" are
        // refused.
        if (!is_alnum_text(part) || part.size() > 8) {
            return std::nullopt;
        }
        if (index == 0) {
            if (part.size() < 2 || !std::ranges::all_of(part, is_ascii_alpha)) {
                return std::nullopt;
            }
            std::ranges::transform(part, std::back_inserter(tag), to_lower);
        } else {
            // Later parts are recognised by length, not position: "zh_hant_tw" becomes
            // "zh-Hant-TW", and a part such as "419" is kept as written.
            tag += '-';
            if (part.size() == 2 && std::ranges::all_of(part, is_ascii_alpha)) {
                std::ranges::transform(part, std::back_inserter(tag), to_upper);  // region
            } else if (part.size() == 4 && std::ranges::all_of(part, is_ascii_alpha)) {
                tag += to_upper(part[0]);  // script
                std::ranges::transform(part.substr(1), std::back_inserter(tag), to_lower);
            } else {
                tag += part;
            }
        }
        if (end == std::string_view::npos) {
            return tag;
        }
        locale.remove_prefix(end + 1);
        ++index;
    }
}

// Tags are compared after conversion, so "fr_FR" and "fr-fr" count as one, and the earlier one
// keeps its rank.
void add_unique(std::vector<std::string>& tags, std::string tag) {
    if (std::ranges::find(tags, tag) == tags.end()) {
        tags.push_back(std::move(tag));
    }
}

}  // namespace

std::vector<std::string> preferred_ui_languages(const EnvLookup& env) {
    std::optional<std::string> locale;
    for (const auto* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = env(name); value && !value->empty()) {
            // The first non-empty value ends the search even if it is "C", so LC_ALL=C hides a
            // real locale in LANG.
            locale = std::move(value);
            break;
        }
    }
    if (!locale) {
        return {};
    }
    auto locale_tag = tag_from_locale(*locale);
    if (!locale_tag) {
        return {};
    }

    std::vector<std::string> tags;
    if (auto language = env("LANGUAGE")) {
        std::string_view list = *language;
        while (!list.empty()) {
            const auto end = list.find(':');
            // An empty or unreadable entry is skipped, and the rest of the list still counts.
            if (auto tag = tag_from_locale(list.substr(0, end))) {
                add_unique(tags, std::move(*tag));
            }
            if (end == std::string_view::npos) {
                break;
            }
            list.remove_prefix(end + 1);
        }
    }
    // LANG=de_DE.UTF-8 with LANGUAGE=fr:de_DE gives "fr", "de-DE": the locale's tag is already
    // there and is not repeated.
    add_unique(tags, std::move(*locale_tag));
    return tags;
}

std::vector<std::string> preferred_ui_languages() { return preferred_ui_languages(process_env); }

}  // namespace zendrift::platform
