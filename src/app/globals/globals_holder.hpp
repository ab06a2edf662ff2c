#pragma once
// One instance of every interface global of a window. The window's engine
// finds its holder when QML first asks for a singleton, so QML and the
// application share the same objects; the holder outlives the engine.

#include <QObject>

#include "app/globals/app_info.hpp"
#include "app/globals/friends_state.hpp"
#include "app/globals/heroes_state.hpp"
#include "app/globals/match_detail_state.hpp"
#include "app/globals/navigation.hpp"
#include "app/globals/player_state.hpp"
#include "app/globals/settings_state.hpp"
#include "app/globals/theme.hpp"
#include "app/globals/update_state.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class GlobalsHolder : public QObject {
    Q_OBJECT

public:
    explicit GlobalsHolder(QObject* parent = nullptr);

    // Makes `engine` hand out this holder's globals. Call before loading.
    void attach(QQmlEngine& engine);

    // The holder attached to `qml`; an engine without one (a test runner's)
    // gets a holder of its own, owned by that engine.
    static GlobalsHolder& for_qml(QQmlEngine* qml, QJSEngine* js);

    AppInfo* app_info() { return &app_info_; }
    Theme* theme() { return &theme_; }
    FriendsState* friends_state() { return &friends_state_; }
    HeroesState* heroes_state() { return &heroes_state_; }
    MatchDetailState* match_detail_state() { return &match_detail_state_; }
    Navigation* navigation() { return &navigation_; }
    PlayerState* player_state() { return &player_state_; }
    SettingsState* settings_state() { return &settings_state_; }
    UpdateState* update_state() { return &update_state_; }

private:
    AppInfo app_info_{nullptr};
    Theme theme_{nullptr};
    FriendsState friends_state_{nullptr};
    HeroesState heroes_state_{nullptr};
    MatchDetailState match_detail_state_{nullptr};
    Navigation navigation_{nullptr};
    PlayerState player_state_{nullptr};
    SettingsState settings_state_{nullptr};
    UpdateState update_state_{nullptr};
};

}  // namespace zendrift::app
