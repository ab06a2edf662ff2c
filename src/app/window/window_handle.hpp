#pragma once
// A weak handle to the main window: copies travel to any thread, but only the
// thread that took it can upgrade it, and only while the window exists.

#include <QPointer>
#include <QThread>

namespace zendrift::app {

class MainWindow;

class WindowHandle {
public:
    // Upgrades to nothing, ever.
    WindowHandle() = default;
    // Records the calling thread as the only one allowed to upgrade.
    explicit WindowHandle(MainWindow& window);

    // The window, on the recording thread while it is alive; otherwise null.
    MainWindow* upgrade() const;

private:
    QThread* thread_ = nullptr;
    QPointer<MainWindow> window_;
};

}  // namespace zendrift::app
