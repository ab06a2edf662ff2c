// The Steam Web API's answer to a custom-address resolution.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "infra/api/steam_reply.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)zendrift::api::decode_vanity_resolution(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
