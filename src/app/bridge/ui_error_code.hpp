#pragma once
// The core's error codes as the globals carry them. The core keeps its own
// Qt-free enum; the two must agree value for value, which the table below
// checks at compile time (and a test checks it names every code of both).

#include <array>
#include <cstddef>
#include <utility>

#include "app/globals/states.hpp"
#include "core/view/load_outcome.hpp"

namespace zendrift::app::bridge {

inline constexpr std::array ui_error_codes{
    std::pair{view::UiErrorCode::None, UiErrorCode::None},
    std::pair{view::UiErrorCode::NoConnection, UiErrorCode::NoConnection},
    std::pair{view::UiErrorCode::TooManyRequests, UiErrorCode::TooManyRequests},
    std::pair{view::UiErrorCode::NotFound, UiErrorCode::NotFound},
    std::pair{view::UiErrorCode::ServiceUnavailable, UiErrorCode::ServiceUnavailable},
    std::pair{view::UiErrorCode::LocalStorageUnavailable, UiErrorCode::LocalStorageUnavailable},
    std::pair{view::UiErrorCode::SteamKeyRequired, UiErrorCode::SteamKeyRequired},
    std::pair{view::UiErrorCode::SteamKeyRefused, UiErrorCode::SteamKeyRefused},
    std::pair{view::UiErrorCode::SearchTooShort, UiErrorCode::SearchTooShort},
    std::pair{view::UiErrorCode::InvalidSteamIdentifier, UiErrorCode::InvalidSteamIdentifier},
    std::pair{view::UiErrorCode::LinkNotRecognised, UiErrorCode::LinkNotRecognised},
};

// Each code sits at its own value, so converting by value is converting by name.
static_assert([] {
    for (std::size_t i = 0; i < ui_error_codes.size(); ++i) {
        const auto [core, shown] = ui_error_codes[i];
        if (static_cast<std::size_t>(core) != i || static_cast<std::size_t>(shown) != i) return false;
    }
    return true;
}());

constexpr UiErrorCode::Value to_interface(view::UiErrorCode code) {
    return static_cast<UiErrorCode::Value>(code);
}

}  // namespace zendrift::app::bridge
