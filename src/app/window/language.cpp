/*
 * Settles the interface language index: a stored choice decides alone, and otherwise only the
 * first entry of the system's list is compared.
 */
#include "app/window/language.hpp"

#include <array>

namespace zendrift::app {
namespace {

// A name's position is the index returned, so the order must agree with FRENCH = 0 and ENGLISH =
// 1.
constexpr std::array<std::string_view, 2> compiled_names{"", "en"};

std::string_view primary_subtag(std::string_view name) {
    return name.substr(0, name.find_first_of("-_@"));
}

}  // namespace

int system_language_index(std::span<const std::string> preferred) {
    if (preferred.empty()) return FRENCH;
    const std::string_view first = preferred.front();
    for (std::size_t i = 0; i < compiled_names.size(); ++i) {
        if (first == compiled_names[i]) return static_cast<int>(i);
    }
    // Reached only without an exact match: "en-GB" is cut to "en" and gives 1, "de_DE" matches
    // neither.
    for (std::size_t i = 0; i < compiled_names.size(); ++i) {
        if (primary_subtag(first) == primary_subtag(compiled_names[i])) return static_cast<int>(i);
    }
    return FRENCH;
}

int interface_language_index(const std::optional<std::string>& stored, std::span<const std::string> preferred) {
    if (stored) return *stored == "en" ? ENGLISH : FRENCH;
    return system_language_index(preferred);
}

}  // namespace zendrift::app
