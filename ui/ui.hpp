#pragma once

#include <QIcon>

namespace zendrift::ui {

// Where the program loads its window from.
inline constexpr const char* main_window_url = "qrc:/qt/qml/Zendrift/Main.qml";

// Registers the compiled-in fonts, "Hanken Grotesk" first, then "Jost", and
// makes "Hanken Grotesk" 13 px the default font of every text. Call once the
// QGuiApplication exists and before the window is loaded. False when a font
// file was refused, which only a broken build can cause.
[[nodiscard]] bool register_fonts();

// The window's 64 by 64 vector icon.
QIcon window_icon();

}  // namespace zendrift::ui
