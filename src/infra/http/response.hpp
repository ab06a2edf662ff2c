#pragma once
// What a sent request gives back, before any status check.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "infra/error.hpp"

namespace zendrift::http {

// An HTTP answer before its status check.
struct RawResponse {
    // Host followed by path: never the query, which may hold the Steam key.
    std::string endpoint;
    // The whole body after gzip decoding; empty when a body sink received it.
    std::vector<std::byte> body;
    std::optional<std::chrono::seconds> retry_after;
    std::uint16_t status = 0;
};

// Receives each decoded piece of a body as it arrives, on the client's strand,
// so it must not wait. Returning false stops the transfer, which then fails.
using BodySink = std::move_only_function<bool(std::span<const std::byte>)>;

using SendResult = std::expected<RawResponse, InfraError>;

// The body as the text view the decoders read.
inline std::string_view body_text(const std::vector<std::byte>& body) {
    return std::string_view(reinterpret_cast<const char*>(body.data()), body.size());
}

}  // namespace zendrift::http
