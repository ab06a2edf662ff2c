/*
 * Presents a text input item to assistive technology through an accessible interface written for
 * it. What is read, such as text, caret, selection and geometry, comes from the input's own
 * properties, while changes go to a separate field object through its set_text and select_range.
 * InputAccessibility holds the two objects and enrols the interface once both are set, in either
 * order. After that, a new field for the same input is only handed to the interface already
 * enrolled.
 */
#include "input_accessibility.hpp"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickWindow>
#include <QRectF>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zendrift::ui {
namespace {

// Reading uses displayText, so offsets, counts and ranges refer to what is on the screen, mask
// included. Nothing is cached here: each call asks the input again.
class AccessibleInput final : public QAccessibleObject,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    AccessibleInput(QQuickItem* input, QObject* field) : QAccessibleObject(input), field_(field) {}

    void set_field(QObject* field) { field_ = field; }

    QWindow* window() const override { return item()->window(); }

    QAccessibleInterface* parent() const override {
        QQuickWindow* const window = item()->window();
        QQuickItem* const content = window ? window->contentItem() : nullptr;
        // Takes the nearest ancestor that has an accessible interface and skips plain layout items
        // between. The walk stops before the content item, so an input with no such ancestor has
        // the window itself as parent.
        for (QQuickItem* up = item()->parentItem(); up && up != content; up = up->parentItem()) {
            if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(up)) {
                return found;
            }
        }
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }

    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::EditableText; }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.focused = item()->hasActiveFocus();
        state.editable = true;
        state.selectableText = true;
        // Zero is TextInput.Normal; every other echo mode hides or masks what is typed, so it is
        // reported as a password.
        state.passwordEdit = item()->property("echoMode").toInt() != 0;
        state.invisible = !item()->isVisible();
        state.disabled = !item()->isEnabled();
        return state;
    }

    QRect rect() const override {
        return to_screen(QRectF(0, 0, item()->width(), item()->height()));
    }

    QString text(QAccessible::Text kind) const override {
        // A masked input shows its mask, never the text in clear.
        return kind == QAccessible::Value ? shown_text() : QString();
    }

    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value) {
            set_value(text);
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
        case QAccessible::TextInterface:
            // The cast to the exact base matters: the bases lie at different addresses within the
            // object, and the caller gets only a void pointer.
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            return nullptr;
        }
    }

    // One selection at most, as the input has.
    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = 0;
        const int from = item()->property("selectionStart").toInt();
        const int to = item()->property("selectionEnd").toInt();
        if (index == 0 && from != to) {
            *start = from;
            *end = to;
        }
    }

    int selectionCount() const override {
        return item()->property("selectionStart").toInt() != item()->property("selectionEnd").toInt() ? 1 : 0;
    }

    void addSelection(int start, int end) override { select(start, end); }

    void removeSelection(int index) override {
        if (index == 0) {
            // Collapses the selection onto the cursor, which stays where it is.
            const int cursor = cursorPosition();
            select(cursor, cursor);
        }
    }

    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            select(start, end);
        }
    }

    int cursorPosition() const override { return item()->property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override { select(position, position); }

    QString text(int start, int end) const override {
        const QString shown = shown_text();
        // The end is clamped against the start already clamped, so the bounds stay in order, as
        // std::clamp requires. With 5 characters, -2 to 99 gives 0 to 5, and 4 to 2 gives an empty
        // text at 4.
        start = std::clamp(start, 0, static_cast<int>(shown.size()));
        end = std::clamp(end, start, static_cast<int>(shown.size()));
        return shown.mid(start, end - start);
    }

    int characterCount() const override { return static_cast<int>(shown_text().size()); }

    QRect characterRect(int offset) const override { return to_screen(position_rect(offset)); }

    int offsetAtPoint(const QPoint& point) const override {
        QQuickWindow* const window = item()->window();
        if (!window) {
            return -1;
        }
        // From screen to window to item coordinates, so that the point compares with the caret
        // rectangles, which are local to the item.
        const QPointF local = item()->mapFromScene(window->mapFromGlobal(point));
        if (!QRectF(0, 0, item()->width(), item()->height()).contains(local)) {
            return -1;
        }
        // Inputs hold one short line: the nearest caret position will do.
        int nearest = 0;
        qreal distance = std::numeric_limits<qreal>::max();
        // Runs to characterCount() inclusive, since there is a caret position after the last
        // character. With carets at x 0, 8 and 16 and a point at 11, the distances 11, 3 and 5
        // give offset 1; a tie keeps the lower offset.
        for (int offset = 0; offset <= characterCount(); ++offset) {
            const qreal here = std::abs(position_rect(offset).x() - local.x());
            if (here < distance) {
                distance = here;
                nearest = offset;
            }
        }
        return nearest;
    }

    void scrollToSubstring(int, int) override {}

    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

    // Replacing the whole text is how some platforms set the value; the
    // input accepts no other edit from assistive technology.
    void deleteText(int, int) override {}
    void insertText(int, const QString&) override {}
    void replaceText(int start, int end, const QString& text) override {
        // Accepts only a range that covers everything shown: with 5 characters, 0 to 5 is taken
        // and 1 to 5 is dropped.
        if (start <= 0 && end >= characterCount()) {
            set_value(text);
        }
    }

private:
    QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }
    QString shown_text() const { return item()->property("displayText").toString(); }

    QRectF position_rect(int offset) const {
        // Stays an empty rectangle if the call cannot be made.
        QRectF rect;
        QMetaObject::invokeMethod(item(), "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, offset));
        return rect;
    }

    QRect to_screen(const QRectF& local) const {
        QQuickWindow* const window = item()->window();
        if (!window) {
            return {};
        }
        const QRectF scene = item()->mapRectToScene(local);
        return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    void set_value(const QString& text) {
        // The field may be gone while the input lives on; the change is then dropped.
        if (field_) {
            QMetaObject::invokeMethod(field_, "set_text", Q_ARG(QVariant, QVariant(text)));
        }
    }

    // Offsets from assistive technology count UTF-16 units of the text;
    // the field takes UTF-8 bytes.
    void select(int start, int end) {
        // Cursor moves, new selections and removals all end here; a cursor move is a range whose
        // start equals its end.
        if (!field_) {
            return;
        }
        // Takes the real text, not displayText: mask characters may differ in byte length from the
        // characters they hide.
        const QString text = item()->property("text").toString();
        const auto bytes = [&text](int offset) {
            // In "né!", offset 2 becomes 3, because é takes two bytes. Without the max, a negative
            // offset would make left() return the whole text; an offset past the end gives the
            // full byte length.
            return QVariant(static_cast<int>(text.left(std::max(offset, 0)).toUtf8().size()));
        };
        QMetaObject::invokeMethod(field_, "select_range", Q_ARG(QVariant, bytes(start)), Q_ARG(QVariant, bytes(end)));
    }

    // Clears itself when the field is destroyed, as this interface does not own it.
    QPointer<QObject> field_;
};

}  // namespace

InputAccessibility::InputAccessibility(QObject* parent) : QObject(parent) {}

void InputAccessibility::set_input(QQuickItem* input) {
    if (input == input_) {
        return;
    }
    input_ = input;
    // Does nothing until the other object is set too, so each setter calls it.
    enrol();
    Q_EMIT input_changed();
}

void InputAccessibility::set_field(QObject* field) {
    if (field == field_) {
        return;
    }
    field_ = field;
    enrol();
    Q_EMIT field_changed();
}

// Qt Quick's factory answers for every accessible item before any factory
// of ours is asked, so the interface goes straight into the cache instead,
// replacing one that Qt Quick may have made already. The cache deletes it
// with the input.
void InputAccessibility::enrol() {
    if (!input_ || !field_) {
        return;
    }
    // The query also creates an interface if none is cached yet, so the cast tells one enrolled
    // here from one Qt Quick made.
    if (QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(input_)) {
        if (auto* ours = dynamic_cast<AccessibleInput*>(existing)) {
            ours->set_field(field_);
            return;
        }
        // The cache holds one interface per object, so the old entry has to go before the new one
        // is registered.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
    QAccessible::registerAccessibleInterface(new AccessibleInput(input_, field_));
}

}  // namespace zendrift::ui
