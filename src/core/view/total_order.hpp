#pragma once
// IEEE 754 totalOrder for the floating-point sort keys: a strict weak order
// even with NaN or signed zeros among the keys.

#include <bit>
#include <cstdint>

namespace zendrift::view {

constexpr std::int64_t total_order_key(double value) {
    const auto bits = std::bit_cast<std::int64_t>(value);
    // Negative values compare reversed once their magnitude bits are flipped.
    return bits ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
}

constexpr bool total_order_less(double a, double b) { return total_order_key(a) < total_order_key(b); }

}  // namespace zendrift::view
