#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace zendrift::ui {

// Hands the requests of assistive technology on a text input to the field
// that owns it: setting the value runs the field's `set_text(text)` and
// setting the selection its `select_range(start, end)` with UTF-8 byte
// offsets. Qt Quick's own accessible text input would write the text
// behind the field's back and drops selection requests.
class InputAccessibility : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* input READ input WRITE set_input NOTIFY input_changed)
    Q_PROPERTY(QObject* field READ field WRITE set_field NOTIFY field_changed)

public:
    explicit InputAccessibility(QObject* parent = nullptr);

    QQuickItem* input() const { return input_; }
    void set_input(QQuickItem* input);
    QObject* field() const { return field_; }
    void set_field(QObject* field);

Q_SIGNALS:
    void input_changed();
    void field_changed();

private:
    void enrol();

    QPointer<QQuickItem> input_;
    QPointer<QObject> field_;
};

}  // namespace zendrift::ui
