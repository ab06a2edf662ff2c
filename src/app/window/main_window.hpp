#pragma once
// The program's one window: its globals, the QML engine that draws it from
// the interface module, its language, and the run of the event loop.

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "app/globals/globals_holder.hpp"

class QQmlEngine;
class QTranslator;

namespace zendrift::app {

// The root of the interface module "Zendrift".
inline constexpr const char* MAIN_WINDOW_SOURCE = "qrc:/qt/qml/Zendrift/Main.qml";

class MainWindow : public QObject {
    Q_OBJECT

public:
    struct Options {
        QUrl source = QUrl(QString::fromLatin1(MAIN_WINDOW_SOURCE));
        int language_index = 0;
    };

    // Builds the globals, selects the language and loads the window without
    // showing it. The error is the toolkit's text.
    static std::expected<std::unique_ptr<MainWindow>, std::string> create(const Options& options);

    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    GlobalsHolder& globals() { return globals_; }
    QQuickWindow* window() const { return window_.data(); }
    int language_index() const { return language_index_; }

    // Why the English translation could not be selected; the window then
    // keeps French texts from the translation system.
    const std::optional<std::string>& translation_error() const { return translation_error_; }

    // Shows the window, runs the event loop until the window closes or the
    // loop is told to quit, then hides it. The first frame on screen is
    // logged at DEBUG, "first frame shown" with the milliseconds since
    // `start` (target "zendrift::window"): the start-up benchmark's end mark.
    // A window that makes its first page after that frame (it says so with
    // its property first_page_made) logs "first page shown" as the frame
    // that draws the page is shown.
    std::expected<void, std::string> run(std::chrono::steady_clock::time_point start);

private:
    MainWindow();

    std::optional<std::string> select_english();

    // Declared first: the engine, which reads the globals while it is torn
    // down, goes before them.
    GlobalsHolder globals_;
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<QQmlEngine> engine_;
    // Goes before the engine that made it.
    std::unique_ptr<QObject> root_;
    QPointer<QQuickWindow> window_;
    int language_index_ = 0;
    std::optional<std::string> translation_error_;
};

}  // namespace zendrift::app
