// The start-up benchmark's floor: an empty Qt Quick window of the program's
// size, built and shown the way the program's window is (compiled QML from
// the resources, created hidden, then shown), logging its first frame with
// the same line.

#include <QGuiApplication>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

#include "platform/log.hpp"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    zendrift::log::init_from_environment();
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/ZendriftBench/EmptyWindow/Main.qml")));
    const std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (window == nullptr) return 1;
    engine.setIncubationController(window->incubationController());
    const auto first_frame = [start] {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        zendrift::log::debug("zendrift::window", "first frame shown", {zendrift::log::number("elapsed_ms", elapsed.count())});
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, window, first_frame,
                     static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    window->show();
    return QGuiApplication::exec();
}
