/*
 * Trims the optional key into an owned string, folding a missing key and an all-white-space one
 * into the same nullopt.
 */
#include "infra/steam/normalize_key.hpp"

#include "domain/text/unicode.hpp"

namespace zendrift::steam {

std::optional<std::string> normalize_key(std::optional<std::string_view> key) {
    if (!key) {
        return std::nullopt;
    }
    const std::string_view trimmed = text::trim_white_space(*key);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

}  // namespace zendrift::steam
