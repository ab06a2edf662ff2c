#include "app/window/main_window.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickWindow>
#include <QMetaObject>
#include <QStringList>
#include <QTranslator>

#include <atomic>
#include <future>
#include <memory>

#include "app/globals/picture_provider.hpp"
#include "app/window/language.hpp"
#include "platform/log.hpp"
#include "ui/ui.hpp"

namespace zendrift::app {
namespace {

// Where a compiled English translation of the interface would be, if the
// interface module brings one.
QString english_translation_file() {
    const QStringList found = QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("*_en.qm")}, QDir::Files);
    return found.isEmpty() ? QString() : QStringLiteral(":/i18n/") + found.front();
}

std::string describe(const QList<QQmlError>& errors) {
    QStringList lines;
    for (const QQmlError& error : errors) lines << error.toString();
    return lines.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() {
    root_.reset();
    engine_.reset();
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
}

std::optional<std::string> MainWindow::select_english() {
    const QString file = english_translation_file();
    // Without a compiled translation the interface picks its texts by the
    // language index alone: nothing to select.
    if (file.isEmpty()) return std::nullopt;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file)) return "the translation " + file.toStdString() + " could not be loaded";
    if (!QCoreApplication::installTranslator(translator.get())) return std::string("the translation was refused");
    translator_ = std::move(translator);
    return std::nullopt;
}

std::expected<std::unique_ptr<MainWindow>, std::string> MainWindow::create(const Options& options) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::unexpected(std::string("the interface toolkit is not initialised"));
    }
    // Before the native window exists: Wayland takes its app id from it.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ui::desktop_file_name));
    // Added while the engine is made, on a thread of their own: the texts
    // need them only once the window loads.
    static std::shared_future<bool> fonts_added = std::async(std::launch::async, ui::add_fonts).share();
    std::unique_ptr<MainWindow> window(new MainWindow());
    window->language_index_ = options.language_index == ENGLISH ? ENGLISH : FRENCH;
    window->globals_.app_info()->set_language_index(window->language_index_);
    if (window->language_index_ == ENGLISH) window->translation_error_ = window->select_english();

    // A plain engine: the application engine's file selector looked up
    // every address it resolved in the resources, and no file has variants.
    window->engine_ = std::make_unique<QQmlEngine>();
    QQmlEngine& engine = *window->engine_;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    window->globals_.attach(engine);
    // Owned by the engine from here.
    engine.addImageProvider(PictureProvider::id(), new PictureProvider);
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                     [&warnings](const QList<QQmlError>& more) { warnings << more; });
    // From the resources, so loaded at once. Loading needs no font: the
    // fonts go on being added meanwhile, and are waited for only to make
    // the window's texts.
    QQmlComponent component(&engine, options.source);
    static const bool fonts_registered = [] {
        if (!fonts_added.get()) return false;
        ui::use_default_font();
        return true;
    }();
    if (!fonts_registered) return std::unexpected(std::string("the compiled-in fonts could not be registered"));
    std::unique_ptr<QObject> made(component.isReady() ? component.create() : nullptr);
    warnings << component.errors();
    QObject::disconnect(&engine, &QQmlEngine::warnings, &engine, nullptr);

    auto* root = qobject_cast<QQuickWindow*>(made.get());
    if (root == nullptr) {
        std::string text = describe(warnings);
        if (text.empty()) text = options.source.toString().toStdString() + " did not give a window";
        return std::unexpected(std::move(text));
    }
    window->root_ = std::move(made);
    // As the application engine did for its window: without it, the views
    // make the rows of their cache buffers at once, with the rows in sight.
    engine.setIncubationController(root->incubationController());
    root->create();
    if (root->handle() == nullptr) return std::unexpected(std::string("the native window could not be created"));
    window->window_ = root;
    return window;
}

std::expected<void, std::string> MainWindow::run(std::chrono::steady_clock::time_point start) {
    if (window_.isNull()) return std::unexpected(std::string("the window is gone"));
    const auto elapsed_ms = [start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };
    // The window compiles the other pages' types once its first page
    // shows; queued, since the frame's signal comes on the render thread.
    // The icon waits too: making it loads the vector icon plugin, and no
    // frame of the window shows it.
    const auto held_back = [root = window_] {
        QMetaObject::invokeMethod(
            root.data(),
            [root] {
                if (root.isNull()) return;
                root->setIcon(ui::window_icon());
                if (root->metaObject()->indexOfMethod("prepare_page_types()") < 0) return;
                QMetaObject::invokeMethod(root.data(), "prepare_page_types");
            },
            Qt::QueuedConnection);
    };
    // A window that makes its first page after its first frame says so;
    // the first frame begun once that page is made shows it.
    const bool page_after_frame = window_->metaObject()->indexOfProperty("first_page_made") >= 0;
    // Direct: on the render thread, as the frame is handed to the screen.
    QObject::connect(
        window_.data(), &QQuickWindow::frameSwapped, window_.data(),
        [elapsed_ms, page_after_frame, held_back] {
            log::debug("zendrift::window", "first frame shown", {log::number("elapsed_ms", elapsed_ms())});
            if (!page_after_frame) held_back();
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    if (page_after_frame) {
        const auto drawing = std::make_shared<std::atomic<bool>>(false);
        const auto begun = std::make_shared<QMetaObject::Connection>();
        // On this thread, as each frame begins: the property may be read here.
        *begun = QObject::connect(window_.data(), &QQuickWindow::afterAnimating, window_.data(),
                                  [root = window_.data(), drawing, begun] {
                                      if (!root->property("first_page_made").toBool()) return;
                                      QObject::disconnect(*begun);
                                      drawing->store(true);
                                  });
        const auto swapped = std::make_shared<QMetaObject::Connection>();
        *swapped = QObject::connect(
            window_.data(), &QQuickWindow::frameSwapped, window_.data(),
            [elapsed_ms, drawing, swapped, held_back] {
                if (!drawing->load()) return;
                QObject::disconnect(*swapped);
                log::debug("zendrift::window", "first page shown", {log::number("elapsed_ms", elapsed_ms())});
                held_back();
            },
            Qt::DirectConnection);
    }
    window_->show();
    const int status = QGuiApplication::exec();
    if (!window_.isNull()) window_->hide();
    if (status != 0) return std::unexpected("the event loop ended with status " + std::to_string(status));
    return {};
}

}  // namespace zendrift::app
