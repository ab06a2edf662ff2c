#pragma once
// What every interface global shares: change-only property writes, model
// writes, and callbacks that hold at most one handler each.
//
// A global declares each property in one line, which moc expands like any
// macro (it defines the Q_PROPERTY, getter, setter and signal in one go):
//
//     class PlayerState : public zendrift::app::Global {
//         Q_OBJECT
//         ZENDRIFT_PROPERTY(zendrift::app::LoadState::Value, view_state)
//         ZENDRIFT_TWO_WAY_PROPERTY(int, history_result_filter)
//         ZENDRIFT_MODEL_PROPERTY(history_rows)
//     public:
//         ...
//     };
//
// Types, the base class included, are written fully qualified, since moc
// and the QML tools read them as text. A property macro leaves the class in its private section.

#include <QAbstractItemModel>
#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <type_traits>
#include <utility>

#include "app/globals/qml_records.hpp"
#include "app/globals/states.hpp"

// A property QML reads and the application writes: `name()`, `set_name()`
// (which notifies only on a change) and `name_changed()`. The optional last
// argument initialises the field. The private `write_name()` is invisible to
// QML, which ignores private methods; the interface tests write through it.
#define ZENDRIFT_PROPERTY(Type, name, ...) \
    Q_PROPERTY(Type name READ name NOTIFY name##_changed) \
    ZENDRIFT_PROPERTY_MEMBERS_(Type, name, __VA_ARGS__)

// A property the interface also writes (a selector, a text field bound both ways).
#define ZENDRIFT_TWO_WAY_PROPERTY(Type, name, ...) \
    Q_PROPERTY(Type name READ name WRITE set_##name NOTIFY name##_changed) \
    ZENDRIFT_PROPERTY_MEMBERS_(Type, name, __VA_ARGS__)

#define ZENDRIFT_PROPERTY_MEMBERS_(Type, name, ...) \
public: \
    Type name() const { return name##_; } \
    void set_##name(const Type& value) { \
        if (assign(name##_, value)) Q_EMIT name##_changed(); \
    } \
Q_SIGNALS: \
    void name##_changed(); \
\
private: \
    Q_INVOKABLE void write_##name(const Type& value) { set_##name(value); } \
    Type name##_{__VA_ARGS__};

// A list model (an empty one before the first write): `name()`,
// `set_name(std::unique_ptr<QAbstractItemModel>)`, `name_changed()`;
// `write_name()` takes ownership of the model it is given. Keyed rows with
// the roles of the model shown update it in place (RowsModel::update), so
// that views keep their place; any other write replaces it. Every write
// notifies, so that a binding reading the row count follows it.
#define ZENDRIFT_MODEL_PROPERTY(name) \
    Q_PROPERTY(QAbstractItemModel* name READ name NOTIFY name##_changed) \
public: \
    QAbstractItemModel* name() const { return name##_; } \
    void set_##name(std::unique_ptr<QAbstractItemModel> model) { \
        replace_model(name##_, std::move(model)); \
        Q_EMIT name##_changed(); \
    } \
Q_SIGNALS: \
    void name##_changed(); \
\
private: \
    Q_INVOKABLE void write_##name(QAbstractItemModel* model) { \
        set_##name(std::unique_ptr<QAbstractItemModel>(model)); \
    } \
    QAbstractItemModel* name##_ = empty_model();

namespace zendrift::app {

class Global : public QObject {
    Q_OBJECT
    // Known to the QML tools as the QObject each global is, so that a global
    // can be handed to a property of type QtObject.
    QML_ANONYMOUS

public:
    using QObject::QObject;

    // Installs `handler` on the callback `signal` of this global, releasing
    // the handler installed before. The handler lives as long as the global
    // (and so the window) unless replaced.
    template <class Signal, class Handler>
    void install(Signal signal, Handler handler) {
        using Sender = typename QtPrivate::FunctionPointer<Signal>::Object;
        static_assert(std::is_base_of_v<Global, Sender>);
        const int index = QMetaMethod::fromSignal(signal).methodIndex();
        if (const auto previous = handlers_.find(index); previous != handlers_.end()) {
            QObject::disconnect(previous.value());
        }
        handlers_.insert(index, QObject::connect(static_cast<Sender*>(this), signal, this, std::move(handler)));
    }

    // How many handlers are installed, for tests of the wiring.
    int installed_handlers() const;

protected:
    // Writes `value` and reports whether it differed: an equal write notifies nobody.
    template <class T, class U>
    static bool assign(T& field, const U& value) {
        if (field == value) return false;
        field = value;
        return true;
    }

    // Applies `model` to the one shown when it takes it in place; otherwise
    // takes `model` (an empty one when null) as this global's child and lets
    // the previous one go once the bindings have moved on.
    void replace_model(QAbstractItemModel*& field, std::unique_ptr<QAbstractItemModel> model);

    // A model without roles or rows, owned by this global.
    QAbstractItemModel* empty_model();

private:
    QHash<int, QMetaObject::Connection> handlers_;
};

}  // namespace zendrift::app
