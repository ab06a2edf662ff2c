// The cache JSON reader: every cached record type reads the payload. A
// payload that reads must write and read back to the same record, or a
// cached copy would change on its next start.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "domain/cache_json.hpp"

namespace {

using namespace zendrift::domain;

template <class T>
void round_trip(std::string_view payload) {
    const auto record = read_json<T>(payload);
    if (!record) return;
    const std::string written = write_json(*record);
    const auto again = read_json<T>(written);
    if (!again || !(*again == *record)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view payload(reinterpret_cast<const char*>(data), size);
    round_trip<PlayerSnapshot>(payload);
    round_trip<MatchDetail>(payload);
    round_trip<MateStats>(payload);
    round_trip<Board>(payload);
    round_trip<Pairs>(payload);
    round_trip<HeroInsights>(payload);
    round_trip<PlayerHeroInsights>(payload);
    round_trip<CatalogData>(payload);
    return 0;
}
