// Qt Quick tests of the interface modules, over the application's real
// globals. The globals' properties that only the application writes are
// written here through TestHooks, on the instances the QML engine hands out.

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "app/globals/app_info.hpp"
#include "app/globals/friends_state.hpp"
#include "app/globals/heroes_state.hpp"
#include "app/globals/navigation.hpp"
#include "app/globals/player_state.hpp"
#include "app/globals/rows_model.hpp"
#include "app/globals/settings_state.hpp"
#include "app/globals/theme.hpp"
#include "ui/ui.hpp"

Q_IMPORT_QML_PLUGIN(Zendrift_GlobalsPlugin)
ZENDRIFT_IMPORT_UI_PLUGINS()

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
    Q_INVOKABLE void set_version(const QString& value) { global<zendrift::app::AppInfo>("AppInfo")->set_version(value); }
    Q_INVOKABLE void set_update_available(bool value) {
        global<zendrift::app::Navigation>("Navigation")->set_update_available(value);
    }
    Q_INVOKABLE void set_my_profile_set(bool value) {
        global<zendrift::app::Navigation>("Navigation")->set_my_profile_set(value);
    }
    Q_INVOKABLE void set_view_state(int value) { global<zendrift::app::PlayerState>("PlayerState")->set_view_state(value); }
    Q_INVOKABLE void set_stale_error(int value) {
        global<zendrift::app::PlayerState>("PlayerState")->set_stale_error(value);
    }
    // Rows with the given roles: each row is a map from role name to value.
    Q_INVOKABLE void set_search_results(const QStringList& roles, const QVariantList& rows) {
        global<zendrift::app::PlayerState>("PlayerState")->set_search_results(model(roles, rows));
    }
    Q_INVOKABLE void set_hero_page_open(bool value) {
        global<zendrift::app::HeroesState>("HeroesState")->set_hero_page_open(value);
    }
    Q_INVOKABLE void set_rank_brackets(const QStringList& value) {
        global<zendrift::app::HeroesState>("HeroesState")->set_rank_brackets(value);
    }
    Q_INVOKABLE void set_comparing(bool value) { global<zendrift::app::FriendsState>("FriendsState")->set_comparing(value); }
    Q_INVOKABLE void set_ladder_state(int value) {
        global<zendrift::app::FriendsState>("FriendsState")->set_ladder_state(value);
    }
    Q_INVOKABLE void set_ladder_error(int value) {
        global<zendrift::app::FriendsState>("FriendsState")->set_ladder_error(value);
    }
    Q_INVOKABLE void set_ladder_rows(const QStringList& roles, const QVariantList& rows) {
        global<zendrift::app::FriendsState>("FriendsState")->set_ladder_rows(model(roles, rows));
    }
    Q_INVOKABLE void set_steam_key_saved(bool value) {
        global<zendrift::app::SettingsState>("SettingsState")->set_steam_key_saved(value);
    }
    Q_INVOKABLE void set_my_account(const QString& value) {
        global<zendrift::app::SettingsState>("SettingsState")->set_my_account(value);
    }
    Q_INVOKABLE void set_key_status(int value) {
        global<zendrift::app::SettingsState>("SettingsState")->set_key_status(value);
    }
    Q_INVOKABLE void set_language_at_start(int value) {
        global<zendrift::app::SettingsState>("SettingsState")->set_language_at_start(value);
    }
    Q_INVOKABLE void set_config_path(const QString& value) {
        global<zendrift::app::SettingsState>("SettingsState")->set_config_path(value);
    }

private:
    static std::unique_ptr<QAbstractItemModel> model(const QStringList& roles, const QVariantList& rows) {
        QList<QByteArray> names;
        for (const QString& role : roles) names.append(role.toUtf8());
        std::vector<zendrift::app::RowsModel::Row> values;
        for (const QVariant& row : rows) {
            const QVariantMap map = row.toMap();
            zendrift::app::RowsModel::Row line;
            for (const QString& role : roles) line.push_back(map.value(role));
            values.push_back(std::move(line));
        }
        return std::make_unique<zendrift::app::RowsModel>(names, std::move(values));
    }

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
