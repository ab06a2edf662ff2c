#pragma once
// The one-byte states and codes the globals carry, named for C++ and QML
// alike: QML writes `LoadState.Loading`, C++ `LoadState::Loading`. Each enum
// sits in a namespace of its own because QML reaches a namespace's enums
// through the namespace's name.
//
// The values are bytes, but the enums are ints: Qt 6.4's QML reads an enum
// field of a value type as four bytes whatever its size (a one-byte enum
// reads as garbage), and a fixed type keeps a value outside the names, which
// the interface must show as no state, well defined.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zendrift::app {

// The state of every loadable view, always paired with a `UiErrorCode`.
namespace LoadState {
Q_NAMESPACE
QML_ELEMENT
enum Value : int { NothingRequested = 0, Loading = 1, Loaded = 2, Failed = 3 };
Q_ENUM_NS(Value)
}  // namespace LoadState

// The failure kind shown to the user; `Labels` turns it into a title and a
// message. The same values as the core's `view::UiErrorCode`, which
// `bridge/ui_error_code.hpp` maps and checks.
namespace UiErrorCode {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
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
Q_ENUM_NS(Value)
}  // namespace UiErrorCode

// The update card's state.
namespace UpdateStatus {
Q_NAMESPACE
QML_ELEMENT
enum Value : int {
    Idle = 0,
    Checking = 1,
    UpToDate = 2,
    Available = 3,
    Downloading = 4,
    Failed = 5,
    InstallerRefused = 6,
};
Q_ENUM_NS(Value)
}  // namespace UpdateStatus

// What the settings page reports about the last Steam key change.
namespace KeyStatus {
Q_NAMESPACE
QML_ELEMENT
enum Value : int { NoChange = 0, Written = 1, WriteFailed = 2 };
Q_ENUM_NS(Value)
}  // namespace KeyStatus

// The unit written beside a count wherever a relative time is shown;
// `Labels.relative_time` turns the pair into text.
namespace RelativeTimeUnit {
Q_NAMESPACE
QML_ELEMENT
enum Value : int { Now = 0, Minutes = 1, Hours = 2, Days = 3, Months = 4, Years = 5 };
Q_ENUM_NS(Value)
}  // namespace RelativeTimeUnit

}  // namespace zendrift::app
