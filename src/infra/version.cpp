#include "infra/version.hpp"

#include <array>
#include <limits>

#include <fmt/format.h>

#include "domain/text/unicode.hpp"

namespace zendrift {

std::string InvalidVersion::display() const {
    return fmt::format("`{}` is not a version of the form 1.2.3", input);
}

namespace updates {

namespace {

// One or more ASCII digits and nothing else, at most 2^32 - 1.
bool read_number(std::string_view piece, std::uint32_t& out) {
    if (piece.empty()) return false;
    std::uint64_t value = 0;
    for (const char c : piece) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) return false;
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

std::expected<Version, InvalidVersion> parse_version(std::string_view text) {
    const auto refuse = [&] { return std::unexpected(InvalidVersion{std::string(text)}); };
    std::string_view rest = zendrift::text::trim_white_space(text);
    if (rest.starts_with('v')) rest.remove_prefix(1);

    std::array<std::uint32_t, 3> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::size_t dot = rest.find('.');
        const bool last = i + 1 == numbers.size();
        // The last piece must run to the end; the others must end at a dot.
        if (last != (dot == std::string_view::npos)) return refuse();
        if (!read_number(rest.substr(0, dot), numbers[i])) return refuse();
        if (!last) rest.remove_prefix(dot + 1);
    }
    return Version{numbers[0], numbers[1], numbers[2]};
}

}  // namespace updates

}  // namespace zendrift
