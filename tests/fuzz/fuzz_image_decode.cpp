// The image decoder over downloaded bytes, reduced to one of the edges the
// program uses (picked by the input's length, so that a seed file stays
// whole). A decoded picture must fit within that edge.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "infra/images/decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zendrift::images;
    static constexpr std::array<std::uint32_t, 3> edges{96, 160, 184};  // icons, rank badges, avatars
    const std::uint32_t edge = edges[size % edges.size()];
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const auto picture = decode_now(bytes, edge);
    if (!picture) return 0;
    if (picture->width() == 0 || picture->height() == 0 || picture->width() > edge || picture->height() > edge) {
        __builtin_trap();
    }
    return 0;
}
