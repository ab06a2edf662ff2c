#pragma once
// Release versions of three numbers, and their one parser.

#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace zendrift {

struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    // Member order makes the defaulted comparison major, then minor, then patch.
    auto operator<=>(const Version&) const = default;
};

// The refused text, exactly as it was given.
struct InvalidVersion {
    std::string input;
    std::string display() const;
    bool operator==(const InvalidVersion&) const = default;
};

namespace updates {

std::expected<Version, InvalidVersion> parse_version(std::string_view text);

}  // namespace updates

}  // namespace zendrift
