// Assistive technology on the buttons: each one is a single node with its
// role and name, its press action clicks once, a disabled one refuses it,
// and the enabled state is not spelled out as a description. The tables'
// sort titles are buttons of the same kind.

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

#include "app/globals/globals_holder.hpp"

namespace {

// The sidebar entry is the one of the page shown, so its click only asks to
// step back and changes no global.
constexpr const char* buttons_in_window = R"(
import QtQuick
import Zendrift
import Zendrift.Common
Window {
    visible: true; width: 400; height: 400
    ActionButton {
        objectName: "action"; label: "Enregistrer"
        icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_search.svg"
    }
    IconButton { objectName: "icon"; y: 50; label: "Fermer le build" }
    SidebarButton { objectName: "entry"; y: 100; page: 0; label: "Profil" }
    SidebarProfileCard { objectName: "card"; y: 200 }
})";

// The two columns differ from each other and from 0, so an argument that is missing or taken from
// the other cell cannot pass for the right one.
constexpr const char* sort_titles_in_window = R"(
import QtQuick
import Zendrift.Heroes
import Zendrift.Profile
Window {
    visible: true; width: 400; height: 200
    HeroSortCell { objectName: "heroes"; width: 120; height: 32; column: 2; title: "CHOISI" }
    ProfileHeroSortCell { objectName: "profile"; y: 50; width: 120; height: 32; column: 3; title: "KDA" }
})";

// Counts the node itself and all its descendants that carry exactly this name. A button whose
// inner caption were a node of its own with the same text would give 1 + 1 = 2, and a screen
// reader would meet the name twice.
int count_named(QAccessibleInterface* node, const QString& name) {
    int count = node->text(QAccessible::Name) == name ? 1 : 0;
    for (int i = 0; i < node->childCount(); ++i) count += count_named(node->child(i), name);
    return count;
}

class ButtonAccessibility : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // As when assistive technology connects, before the buttons exist.
        QAccessible::setActive(true);
        QQmlComponent component(&engine);
        // The text comes from no file: the URL gives error messages a source name and relative
        // paths a base.
        component.setData(buttons_in_window, QUrl(QStringLiteral("inline_buttons.qml")));
        window.reset(component.create());
        // A fatal failure in SetUp skips the test body, so the tests can use the window without
        // checking it again.
        ASSERT_TRUE(window) << component.errorString().toStdString();
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the QML objects need their engine until they are gone.
    QQmlEngine engine;
    std::unique_ptr<QObject> window;
};

TEST_F(ButtonAccessibility, EachButtonIsOneNodeWhosePressActionClicksOnce) {
    struct Case {
        const char* object;
        QAccessible::Role role;
        const char* name;
    };
    // The sidebar entry reads as a tab, the others as push buttons.
    const Case cases[] = {
        {"action", QAccessible::Button, "Enregistrer"},
        {"icon", QAccessible::Button, "Fermer le build"},
        {"entry", QAccessible::PageTab, "Profil"},
        {"card", QAccessible::Button, "Mon profil"},
    };
    // The window's own node, so that the name count below covers everything in the window and not
    // just the button's subtree.
    QAccessibleInterface* const root = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(root, nullptr);
    for (const Case& c : cases) {
        // Every case runs through the same assertions, so a failure would not otherwise say which
        // button it concerns.
        SCOPED_TRACE(c.object);
        auto* const button = window->findChild<QQuickItem*>(QString::fromLatin1(c.object));
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* const access = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(access, nullptr);
        ASSERT_NE(access->actionInterface(), nullptr);
        EXPECT_EQ(access->role(), c.role);
        EXPECT_EQ(access->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(count_named(root, QString::fromUtf8(c.name)), 1) << "the caption repeats the name";
        EXPECT_TRUE(access->state().focusable);

        // The signal is named by its text because the button is known here only as a QQuickItem,
        // which declares no clicked(). The lookup happens at run time, and isValid() catches a
        // type without that signal.
        QSignalSpy clicked(button, SIGNAL(clicked()));
        ASSERT_TRUE(clicked.isValid());
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicked.count(), 1);

        // The spy keeps its earlier record, so a refused press shows as a count that stays at 1.
        button->setEnabled(false);
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicked.count(), 1) << "a disabled button refuses the action";
        EXPECT_FALSE(access->state().focusable);
        EXPECT_EQ(access->text(QAccessible::Description), QString());
        // The description is read after both changes of state, since either of them could have
        // written one.
        button->setEnabled(true);
        EXPECT_EQ(access->text(QAccessible::Description), QString());
    }
}

TEST(SortTitleAccessibility, EachTitleIsOneButtonNamedByItsTitleWhosePressSortsByItsColumn) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The cells have no handlers in the QML above, so the effect of a press is observed on the
    // state objects of this engine's globals.
    zendrift::app::GlobalsHolder& globals = zendrift::app::GlobalsHolder::for_qml(&engine, nullptr);
    QAccessible::setActive(true);
    QQmlComponent component(&engine);
    component.setData(sort_titles_in_window, QUrl(QStringLiteral("inline_sort_titles.qml")));
    // Comes after the engine, so it is destroyed first.
    const std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << component.errorString().toStdString();

    // Both state types are known at compile time, so the signals are given as member pointers and
    // a wrong name would not compile.
    QSignalSpy heroes_sorts(globals.heroes_state(), &zendrift::app::HeroesState::sort_hero_rows);
    QSignalSpy profile_sorts(globals.player_state(), &zendrift::app::PlayerState::sort_hero_stats);
    // Each case points to the spy that its own press must reach, with the column expected as the
    // signal's argument.
    const struct {
        const char* object;
        const char* name;
        QSignalSpy* sorts;
        int column;
    } cases[] = {
        {"heroes", "CHOISI", &heroes_sorts, 2},
        {"profile", "KDA", &profile_sorts, 3},
    };
    QAccessibleInterface* const root = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(root, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        auto* const cell = window->findChild<QQuickItem*>(QString::fromLatin1(c.object));
        ASSERT_NE(cell, nullptr);
        QAccessibleInterface* const access = QAccessible::queryAccessibleInterface(cell);
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->role(), QAccessible::Button);
        EXPECT_EQ(access->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(count_named(root, QString::fromUtf8(c.name)), 1) << "the title repeats the name";
        ASSERT_NE(access->actionInterface(), nullptr);
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Fatal, because front() below needs a recorded signal.
        ASSERT_EQ(c.sorts->count(), 1);
        // The first front() is the earliest emission, the second its first argument: 2 for the
        // heroes cell, 3 for the profile cell.
        EXPECT_EQ(c.sorts->front().front().toInt(), c.column);
    }
    // Each spy is read in the loop only after its own press. The sum also catches the second press
    // sorting the first table again, which would make 3.
    EXPECT_EQ(heroes_sorts.count() + profile_sorts.count(), 2) << "a press sorts one table only";
}

}  // namespace
