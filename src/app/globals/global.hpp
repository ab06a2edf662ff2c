#pragma once
// What every interface global shares: change-only property writes, whole-model
// replacement, and callbacks that hold at most one handler each.

#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

#include <memory>
#include <type_traits>
#include <utility>

class QAbstractItemModel;

namespace zendrift::app {

class Global : public QObject {
    Q_OBJECT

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

    // Takes `model` (an empty one when null) as this global's child and lets
    // the previous one go once the bindings have moved on.
    void replace_model(QAbstractItemModel*& field, std::unique_ptr<QAbstractItemModel> model);

private:
    QHash<int, QMetaObject::Connection> handlers_;
};

}  // namespace zendrift::app
