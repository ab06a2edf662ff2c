// The app tests run under one QGuiApplication on the offscreen platform,
// with the QML modules of the program linked in.

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include "ui/ui.hpp"

Q_IMPORT_QML_PLUGIN(Zendrift_GlobalsPlugin)
ZENDRIFT_IMPORT_UI_PLUGINS()

// Qt's own libraries keep a few allocations until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Gui.so\nleak:libQt6Quick.so\nleak:libQt6Qml.so\nleak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
