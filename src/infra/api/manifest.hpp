#pragma once
// The update manifest: its reading and the check that turns it into a
// release the download may trust.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "infra/error.hpp"
#include "infra/version.hpp"

namespace zendrift::api {

struct Manifest {
    std::string version;
    std::string installer;
    std::string sha256;
    std::uint64_t size = 0;
    bool operator==(const Manifest&) const = default;
};

// A checked manifest: `installer` is a plain file name and `sha256` 64
// lower-case hexadecimal digits.
struct Release {
    Version version;
    std::string installer;
    std::string sha256;
    std::uint64_t size = 0;
    bool operator==(const Release&) const = default;
};

// Decode with the label "release manifest".
std::expected<Manifest, InfraError> decode_manifest(std::string_view body);
// Invalid with the label "release manifest" and the first failing step's reason.
std::expected<Release, InfraError> check_manifest(Manifest manifest);
// Both, in that order: the decoder of the manifest answer.
std::expected<Release, InfraError> decode_release(std::string_view body);

}  // namespace zendrift::api
