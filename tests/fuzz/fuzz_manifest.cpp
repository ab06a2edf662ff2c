// The update manifest: decoded, then checked. A release the check lets
// through must name a plain file and a digest of 64 lower-case hex digits,
// since the download trusts both.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "infra/api/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto release = zendrift::api::decode_release(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!release) return 0;
    if (release->installer.empty() || release->installer.find('/') != std::string_view::npos ||
        release->installer.find('\0') != std::string_view::npos || release->installer == "." ||
        release->installer == "..") {
        __builtin_trap();
    }
    if (release->sha256.size() != 64) __builtin_trap();
    for (const char c : release->sha256) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) __builtin_trap();
    }
    return 0;
}
