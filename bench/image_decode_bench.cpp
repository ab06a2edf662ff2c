// Decoding a 512 × 512 picture and reducing it to an avatar's 184 px: the
// CPU work that every image load does on the blocking pool.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "infra/images/decode.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Width and height in pixels; the benchmarks' names repeat it.
constexpr int edge = 512;

// Gradients with noise, so neither format compresses it to nothing.
std::vector<std::uint8_t> photo_like_rgb() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(edge) * edge * 3);
    // A fixed seed gives the same pixels on each call, so both formats encode the same picture and
    // runs can be compared.
    std::uint32_t seed = 12345;
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top five bits are 0 to 31, so the noise runs from -16 to 15.
            const int noise = static_cast<int>(seed >> 27) - 16;
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * edge + x) * 3];
            // At x = 511 the gradient is 255 and noise can lift it to 270, at x = 0 it can fall to
            // -16; without the clamp the cast would wrap these round.
            p[0] = static_cast<std::uint8_t>(std::clamp(x / 2 + noise, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(y / 2 + noise, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp((x + y) / 4 + noise, 0, 255));
        }
    }
    return pixels;
}

// stb may hand over the encoded bytes in several pieces, so each is added behind the last;
// `context` is the vector that encoded() passes in.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::byte>*>(context);
    const auto* bytes = static_cast<const std::byte*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::vector<std::byte> encoded(bool jpeg) {
    const std::vector<std::uint8_t> pixels = photo_like_rgb();
    std::vector<std::byte> out;
    if (jpeg) {
        stbi_write_jpg_to_func(append, &out, edge, edge, 3, pixels.data(), 90);
    } else {
        // The last argument is the length of a row in bytes, 512 * 3 = 1536, as the rows lie
        // without gaps.
        stbi_write_png_to_func(append, &out, edge, edge, 3, pixels.data(), edge * 3);
    }
    return out;
}

void decode_to_avatar(benchmark::State& state, bool jpeg) {
    // Encoded before the loop, so that only decoding and reducing are timed.
    const std::vector<std::byte> bytes = encoded(jpeg);
    for (auto _ : state) {
        auto picture = zendrift::images::decode_now(bytes, 184);
        // A failed decode or a wrong size ends the benchmark with an error instead of timing work
        // that was not done.
        if (!picture || picture->width() != 184) {
            state.SkipWithError("the picture did not decode to 184 px");
            break;
        }
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(picture->rgba().data());
    }
    state.counters["input_bytes"] = static_cast<double>(bytes.size());
}

void BM_DecodePng512To184(benchmark::State& state) { decode_to_avatar(state, false); }
void BM_DecodeJpeg512To184(benchmark::State& state) { decode_to_avatar(state, true); }

}  // namespace

// Nine repetitions, of which only the aggregates such as mean, median and deviation are reported.
BENCHMARK(BM_DecodePng512To184)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeJpeg512To184)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
