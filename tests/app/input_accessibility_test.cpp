// Assistive technology on an InputField: a new value goes through the field
// as one user edit, a selection lands on the input where it was asked for,
// and a masked field never shows its text.

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QVariant>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The field inside a window and under an accessible holder, so that its
// input has a place in the accessible tree; its text follows `source`.
constexpr const char* field_in_window = R"(
import QtQuick
import Zendrift.Common
Window {
    visible: true; width: 320; height: 100
    property alias field: f
    property string source: ""
    Item {
        Accessible.role: Accessible.Pane; Accessible.name: "holder"
        width: 320; height: 60
        InputField { id: f; width: 300; text: source }
    }
})";

// The fixture opens an InputField in a window and reaches its inner input in two ways: as a QML
// item, to read the state, and through its accessible interface, to act as assistive technology
// does.
class InputAccessibility : public ::testing::Test {
protected:
    void SetUp() override {
        // Lets the engine find Zendrift.Common among the modules built into the program's
        // resources.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // As when assistive technology connects.
        QAccessible::setActive(true);
    }

    // Creates the field showing `text` and finds its input's interface.
    void open(const QString& text) {
        // A test may open several fields in turn. The old window takes its items with it, so
        // `field`, `input` and `access` are valid only until the next call.
        window.reset();
        QQmlComponent component(&engine);
        component.setData(field_in_window, QUrl(QStringLiteral("inline_field.qml")));
        // `source` has its value before the bindings first run, so the field starts with the text
        // instead of changing to it.
        window.reset(component.createWithInitialProperties({{QStringLiteral("source"), text}}));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        field = window->property("field").value<QObject*>();
        ASSERT_NE(field, nullptr);
        // The input is found by its object name inside the InputField, which therefore has to keep
        // that name.
        input = field->findChild<QQuickItem*>(QStringLiteral("input"));
        ASSERT_NE(input, nullptr);
        // Qt keeps and deletes the interface; the fixture must not.
        access = QAccessible::queryAccessibleInterface(input);
        ASSERT_NE(access, nullptr);
        ASSERT_NE(access->textInterface(), nullptr);
        ASSERT_NE(access->editableTextInterface(), nullptr);
    }

    QString text() const { return field->property("text").toString(); }

    // Declared before the window so that it is destroyed after it.
    QQmlEngine engine;
    std::unique_ptr<QObject> window;
    QObject* field = nullptr;
    QQuickItem* input = nullptr;
    QAccessibleInterface* access = nullptr;
};

TEST_F(InputAccessibility, SettingTheValueIsOneUserEditThatKeepsTheBinding) {
    // Two routes by which assistive technology can set a whole value; both must end in the same
    // single edit.
    struct Case {
        const char* name;
        std::function<void(QAccessibleInterface*, const QString&)> set;
    };
    const Case cases[] = {
        {"value text", [](QAccessibleInterface* a, const QString& v) { a->setText(QAccessible::Value, v); }},
        {"replacement of the whole text",
         [](QAccessibleInterface* a, const QString& v) {
             a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), v);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("héros")));
        // The signal is looked up by its text, as it has no C++ member to point to. A wrong
        // signature would never count anything, hence the isValid check.
        QSignalSpy edited(field, SIGNAL(edited(QString)));
        ASSERT_TRUE(edited.isValid());

        c.set(access, QStringLiteral("Hazé"));
        EXPECT_EQ(text(), QStringLiteral("Hazé"));
        ASSERT_EQ(edited.count(), 1);
        EXPECT_EQ(edited.at(0).at(0).toString(), QStringLiteral("Hazé"));
        EXPECT_EQ(access->text(QAccessible::Value), QStringLiteral("Hazé"));

        // Partial edits are refused: the field only takes whole values.
        access->editableTextInterface()->insertText(0, QStringLiteral("x"));
        // None of the three covers the whole of the four-character value: one inserts at 0, one
        // deletes 0 to 2 and one replaces 1 to 3.
        access->editableTextInterface()->deleteText(0, 2);
        access->editableTextInterface()->replaceText(1, 3, QStringLiteral("y"));
        EXPECT_EQ(text(), QStringLiteral("Hazé"));
        EXPECT_EQ(edited.count(), 1);

        // As after typing, the owner's binding still drives the text.
        window->setProperty("source", QStringLiteral("Lash"));
        // Assigning to `text` directly would have removed the binding, and the new source would
        // not arrive here.
        EXPECT_EQ(text(), QStringLiteral("Lash"));
    }
}

TEST_F(InputAccessibility, TheInputIsTheChildOfItsNearestAccessibleAncestor) {
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("héros")));
    QAccessibleInterface* const parent = access->parent();
    ASSERT_NE(parent, nullptr);
    // The InputField itself lies between the input and the holder, yet the input's parent is the
    // holder.
    EXPECT_EQ(parent->text(QAccessible::Name), QStringLiteral("holder"));
    const int index = parent->indexOfChild(access);
    ASSERT_GE(index, 0);
    // Both directions must agree, or a client walking down the tree could not find its way back to
    // the input.
    EXPECT_EQ(parent->child(index), access);
    EXPECT_EQ(access->role(), QAccessible::EditableText);
}

// "hé😀z": h is one UTF-16 unit and one UTF-8 byte, é one unit and two
// bytes, the emoji two units and four bytes, z one and one.
const QString mixed = QStringLiteral("h\u00e9\U0001F600z");

// `start` and `end` are what is asked for, in units or bytes depending on the test, and are
// doubles so that a fraction can be passed. The other three are the expected result in UTF-16
// units.
struct SelectionCase {
    const char* name;
    double start;
    double end;
    int selection_start;
    int selection_end;
    int cursor;
};

void expect_selection(const QQuickItem* input, const SelectionCase& c) {
    EXPECT_EQ(input->property("selectionStart").toInt(), c.selection_start) << c.name;
    EXPECT_EQ(input->property("selectionEnd").toInt(), c.selection_end) << c.name;
    // The selection's bounds are ordered, so only the cursor tells the direction: 4 to 1 selects 1
    // to 4 with the cursor at 1.
    EXPECT_EQ(input->property("cursorPosition").toInt(), c.cursor) << c.name;
}

TEST_F(InputAccessibility, ASelectionRequestCountsUnitsOfTheText) {
    const SelectionCase cases[] = {
        {"ascii", 0, 1, 0, 1, 1},
        {"two-byte letter", 1, 2, 1, 2, 2},
        {"four-byte emoji", 2, 4, 2, 4, 4},
        {"end inside the emoji moves past it", 1, 3, 1, 4, 4},
        {"start below zero", -3, 2, 0, 2, 2},
        {"end past the end", 4, 99, 4, 5, 5},
        {"cursor before the anchor", 4, 1, 1, 4, 1},
    };
    ASSERT_NO_FATAL_FAILURE(open(mixed));
    for (const SelectionCase& c : cases) {
        // Moving the cursor clears the selection left by the previous case.
        input->setProperty("cursorPosition", 0);
        access->textInterface()->setSelection(0, static_cast<int>(c.start), static_cast<int>(c.end));
        expect_selection(input, c);
        // Start from a value no case expects, so a call that wrote nothing would fail.
        int start = -1;
        int end = -1;
        access->textInterface()->selection(0, &start, &end);
        EXPECT_EQ(start, c.selection_start) << c.name;
        EXPECT_EQ(end, c.selection_end) << c.name;
    }
}

TEST_F(InputAccessibility, TheFieldSelectsBetweenUtf8ByteOffsets) {
    // Bytes of "hé😀z": h 0-1, é 1-3, emoji 3-7, z 7-8.
    const SelectionCase cases[] = {
        {"ascii", 0, 1, 0, 1, 1},
        {"inside the two-byte letter moves past it", 0, 2, 0, 2, 2},
        {"inside the emoji moves past it", 1, 5, 1, 4, 4},
        {"start inside the emoji", 4, 8, 4, 5, 5},
        {"start below zero", -3, 3, 0, 2, 2},
        {"start below one byte", 0.5, 3, 0, 2, 2},
        {"end past the end", 7, 100, 4, 5, 5},
        {"cursor before the anchor", 8, 1, 1, 5, 1},
    };
    ASSERT_NO_FATAL_FAILURE(open(mixed));
    // Take bytes 1 to 5: byte 1 begins é, unit 1, and byte 5 lies inside the emoji, so the end
    // moves past it to unit 4. Backwards from 8 to 1, the anchor is unit 5 and the cursor unit 1.
    for (const SelectionCase& c : cases) {
        input->setProperty("cursorPosition", 0);
        // A QML function with untyped parameters takes them as QVariant, so the doubles are
        // wrapped.
        ASSERT_TRUE(QMetaObject::invokeMethod(field, "select_range", Q_ARG(QVariant, QVariant(c.start)),
                                              Q_ARG(QVariant, QVariant(c.end))))
            << c.name;
        expect_selection(input, c);
    }
}

TEST_F(InputAccessibility, AMaskedFieldExposesOnlyItsMask) {
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("secret")));
    field->setProperty("masked", true);
    const QString mask = input->property("passwordCharacter").toString();
    // With a mask of one unit, the six letters of "secret" must appear as six units below.
    ASSERT_EQ(mask.size(), 1);

    EXPECT_EQ(access->text(QAccessible::Value), mask.repeated(6));
    // Reading only a part must be masked as well, not just the whole value.
    EXPECT_EQ(access->textInterface()->text(0, 3), mask.repeated(3));
    EXPECT_EQ(access->textInterface()->characterCount(), 6);
    EXPECT_TRUE(access->state().passwordEdit);

    field->setProperty("masked", false);
    // Masking changes only what is shown; the field still has its text.
    EXPECT_EQ(access->text(QAccessible::Value), QStringLiteral("secret"));
    EXPECT_FALSE(access->state().passwordEdit);
}

}  // namespace
