#pragma once

#include <QIcon>
#include <QtQml/qqmlextensionplugin.h>

// The static QML modules of the interface, for the program's and the tests'
// main files (an import must sit in the linked program, not in a library).
#define ZENDRIFT_IMPORT_UI_PLUGINS()               \
    Q_IMPORT_QML_PLUGIN(ZendriftUiPlugin)          \
    Q_IMPORT_QML_PLUGIN(ZendriftCommonPlugin)      \
    Q_IMPORT_QML_PLUGIN(ZendriftProfilePlugin)     \
    Q_IMPORT_QML_PLUGIN(ZendriftHistoryPlugin)     \
    Q_IMPORT_QML_PLUGIN(ZendriftHeroesPlugin)      \
    Q_IMPORT_QML_PLUGIN(ZendriftFriendsPlugin)     \
    Q_IMPORT_QML_PLUGIN(ZendriftSettingsPlugin)    \
    Q_IMPORT_QML_PLUGIN(ZendriftAboutPlugin)       \
    Q_IMPORT_QML_PLUGIN(ZendriftBuildPlugin)       \
    Q_IMPORT_QML_PLUGIN(ZendriftShellPlugin)

namespace zendrift::ui {

// Where the program loads its window from.
inline constexpr const char* main_window_url = "qrc:/qt/qml/Zendrift/Main.qml";

// Registers the compiled-in fonts, "Hanken Grotesk" first, then "Jost", and
// makes "Hanken Grotesk" 13 px the default font of every text. Call once the
// QGuiApplication exists and before the window is loaded. False when a font
// file was refused, which only a broken build can cause.
[[nodiscard]] bool register_fonts();

// The two halves of register_fonts: add_fonts may run on any thread, since
// the font database has a lock of its own; use_default_font on the
// interface thread, after it.
[[nodiscard]] bool add_fonts();
void use_default_font();

// The name of the installed desktop file, without ".desktop": desktops and
// Wayland compositors find the program's icon and entry by it.
inline constexpr const char* desktop_file_name = ZENDRIFT_APP_ID;

// The window's 64 by 64 vector icon.
QIcon window_icon();

}  // namespace zendrift::ui
