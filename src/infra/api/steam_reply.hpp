#pragma once
// Decoder of the Steam Web API's answer to a custom-address resolution.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "infra/error.hpp"

namespace zendrift::api {

// The result under `response`: `success` 1 resolved, 42 no such custom
// address; `steamid` the SteamID64 as decimal text.
struct Resolution {
    std::uint32_t success = 0;
    std::optional<std::string> steamid;
    bool operator==(const Resolution&) const = default;
};

// The `Envelope` object around the Resolution; label "vanity URL resolution".
std::expected<Resolution, InfraError> decode_vanity_resolution(std::string_view body);

}  // namespace zendrift::api
