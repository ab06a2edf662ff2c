// The search input: whatever the user types or pastes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/steam/player_query.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)zendrift::domain::steam::parse_query(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
