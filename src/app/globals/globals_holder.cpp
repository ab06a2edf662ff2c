/*
 * Ties an engine to its set of globals through a dynamic property: attach() writes it, and
 * for_qml() reads it each time a singleton's create() asks.
 */
#include "app/globals/globals_holder.hpp"

#include <QJSEngine>
#include <QQmlEngine>
#include <QVariant>

namespace zendrift::app {
namespace {

constexpr const char* holder_property = "_zendrift_globals";

}  // namespace

GlobalsHolder::GlobalsHolder(QObject* parent) : QObject(parent) {
    // QML must never delete what C++ owns.
    for (QObject* global : std::initializer_list<QObject*>{&app_info_, &theme_, &friends_state_, &heroes_state_,
                                                          &match_detail_state_, &navigation_, &player_state_,
                                                          &settings_state_, &update_state_}) {
        // The globals are members of the holder, not separate heap objects, so a delete by the
        // engine would corrupt memory.
        QJSEngine::setObjectOwnership(global, QJSEngine::CppOwnership);
    }
}

void GlobalsHolder::attach(QQmlEngine& engine) {
    engine.setProperty(holder_property, QVariant::fromValue(static_cast<QObject*>(this)));
}

GlobalsHolder& GlobalsHolder::for_qml(QQmlEngine* qml, QJSEngine* js) {
    QObject* engine = qml != nullptr ? static_cast<QObject*>(qml) : static_cast<QObject*>(js);
    // An unset property gives a null pointer, which the cast passes on as null.
    if (auto* holder = qobject_cast<GlobalsHolder*>(engine->property(holder_property).value<QObject*>())) {
        return *holder;
    }
    // Stored on the engine, so the next singleton asked for finds this same holder.
    auto* own = new GlobalsHolder(engine);
    engine->setProperty(holder_property, QVariant::fromValue(static_cast<QObject*>(own)));
    return *own;
}

}  // namespace zendrift::app
