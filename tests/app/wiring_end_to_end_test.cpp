// The wiring of the whole program: after start-up every callback the screens
// can raise has its handler, so no click or key is silently lost.

#include <QMetaMethod>
#include <QMetaObject>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"

namespace zendrift::testing_support {
namespace {

// The callbacks of a global: its own signals that notify no property.
std::vector<std::string> callbacks_of(const QObject& global) {
    const QMetaObject* meta = global.metaObject();
    std::vector<std::string> notifiers;
    // Starting at the offset leaves out properties inherited from base classes; the method loop
    // below does the same, which excludes signals such as QObject's destroyed().
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal()) notifiers.push_back(property.notifySignal().name().toStdString());
    }
    std::vector<std::string> callbacks;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal) continue;
        const std::string name = method.name().toStdString();
        // A change signal of a property belongs to the property system and needs no handler, so it
        // is left out. The match is by name, not by signature.
        if (std::ranges::find(notifiers, name) == notifiers.end()) callbacks.push_back(name);
    }
    return callbacks;
}

TEST_F(EndToEndTest, EveryCallbackOfTheGlobalsHasItsHandlerAfterStartUp) {
    // A fatal failure inside start() would only leave that function; the macro ends this test too,
    // before the globals are used.
    ASSERT_NO_FATAL_FAILURE(start());
    app::GlobalsHolder& g = globals();
    const struct {
        const char* name;
        const app::Global* global;
    } globals_with_callbacks[] = {
        {"Navigation", g.navigation()},       {"PlayerState", g.player_state()},
        {"MatchDetailState", g.match_detail_state()}, {"HeroesState", g.heroes_state()},
        {"FriendsState", g.friends_state()},  {"SettingsState", g.settings_state()},
        {"UpdateState", g.update_state()},
    };
    int total = 0;
    for (const auto& entry : globals_with_callbacks) {
        const std::vector<std::string> callbacks = callbacks_of(*entry.global);
        // Only the numbers are compared. On a mismatch the message lists the callbacks, which
        // helps to find the one without a handler.
        EXPECT_EQ(entry.global->installed_handlers(), static_cast<int>(callbacks.size()))
            << entry.name << " has " << callbacks.size() << " callbacks: " << ::testing::PrintToString(callbacks);
        total += static_cast<int>(callbacks.size());
    }
    // Guards the check itself: if the enumeration found no callbacks and no handlers were
    // installed, 0 == 0 would pass for every global.
    EXPECT_GE(total, 41);
}

}  // namespace
}  // namespace zendrift::testing_support
