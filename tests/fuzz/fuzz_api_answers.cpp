// The decoders of the statistics service's answers, each over the same body.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "infra/api/analytics.hpp"
#include "infra/api/assets.hpp"
#include "infra/api/matches.hpp"
#include "infra/api/players.hpp"

// Each decoder's result is dropped, so an input counts as a failure only when a decoder crashes or
// lets an exception escape, not when it refuses the body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zendrift::api;
    // A view of the fuzzer's own buffer: it isn't NUL-terminated, may be empty, and is valid only
    // during this call.
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    (void)decode_hero_counter_stats(body);
    (void)decode_hero_synergy_stats(body);
    (void)decode_hero_ban_stats(body);
    (void)decode_hero_stats(body);
    (void)decode_item_stats(body);
    (void)decode_build_stats(body);
    (void)decode_hero_assets(body);
    (void)decode_item_assets(body);
    (void)decode_rank_assets(body);
    (void)decode_hero_build(body);
    (void)decode_steam_profiles(body);
    (void)decode_player_rank(body);
    (void)decode_mate_stats(body);
    (void)decode_player_hero_stats(body);
    (void)decode_match_history(body);
    (void)decode_match_metadata(body);
    return 0;
}
