#pragma once
// Load outcomes as the interface shows them: one-byte error codes, logged
// once where a load ends in failure.

#include <cstdint>

#include "core/services/load_failure.hpp"
#include "infra/error.hpp"

namespace zendrift::view {

enum class UiErrorCode : std::uint8_t {
    None = 0,
    NoConnection = 1,
    TooManyRequests = 2,
    NotFound = 3,
    ServiceUnavailable = 4,
    LocalStorageUnavailable = 5,
    SteamKeyRequired = 6,
    SteamKeyRefused = 7,
    SearchTooShort = 8,
    InvalidSteamIdentifier = 9,
    LinkNotRecognised = 10,
};

UiErrorCode ui_error_code(const ServiceError& error);

// `failure`: the screen has nothing to show and turns to its failed state.
// `stale`: the screen keeps its cached data and shows the stale-data banner.
struct LoadOutcomeCodes {
    UiErrorCode failure = UiErrorCode::None;
    UiErrorCode stale = UiErrorCode::None;
    bool operator==(const LoadOutcomeCodes&) const = default;
};

// Logs a failed load at WARN (target "zendrift::view") and gives its codes.
LoadOutcomeCodes error_code(const services::swr::LoadResult& result);

// The codes alone, for a load whose failure is logged with a line of its own.
LoadOutcomeCodes outcome_codes(const services::swr::LoadResult& result);

}  // namespace zendrift::view
