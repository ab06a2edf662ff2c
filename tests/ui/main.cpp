// Qt Quick tests of the interface modules, over the application's real
// globals. The globals' properties that only the application writes are
// written here through TestHooks, on the instances the QML engine hands out.

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "app/globals/app_info.hpp"
#include "app/globals/player_state.hpp"
#include "app/globals/theme.hpp"
#include "ui/ui.hpp"

Q_IMPORT_QML_PLUGIN(ZendriftUiPlugin)
Q_IMPORT_QML_PLUGIN(ZendriftCommonPlugin)
Q_IMPORT_QML_PLUGIN(Zendrift_GlobalsPlugin)

namespace {

class TestHooks : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool fonts_registered MEMBER fonts_registered_ CONSTANT)

public:
    TestHooks(QQmlEngine& engine, bool fonts_registered) : QObject(&engine), engine_(engine), fonts_registered_(fonts_registered) {}

    Q_INVOKABLE void set_language_index(int value) { global<zendrift::app::AppInfo>("AppInfo")->set_language_index(value); }
    Q_INVOKABLE void set_is_night(bool value) { global<zendrift::app::Theme>("Theme")->set_is_night(value); }
    Q_INVOKABLE void set_search_error(int value) { global<zendrift::app::PlayerState>("PlayerState")->set_search_error(value); }
    Q_INVOKABLE void set_search_no_match(bool value) {
        global<zendrift::app::PlayerState>("PlayerState")->set_search_no_match(value);
    }

private:
    template <class T>
    T* global(const char* name) {
        return engine_.singletonInstance<T*>(qmlTypeId("Zendrift.Globals", 1, 0, name));
    }

    QQmlEngine& engine_;
    bool fonts_registered_;
};

class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine) {
        static const bool fonts_registered = zendrift::ui::register_fonts();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("TestHooks"), new TestHooks(*engine, fonts_registered));
    }
};

}  // namespace

QUICK_TEST_MAIN_WITH_SETUP(zendrift_ui, Setup)

#include "main.moc"
