#pragma once
// A weak handle to a window's globals: copies travel to any thread, but only
// the thread that took it can upgrade it, and only while the globals exist.

#include <QPointer>
#include <QThread>

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

class GlobalsHandle {
public:
    // Upgrades to nothing, ever.
    GlobalsHandle() = default;
    // Records the calling thread as the only one allowed to upgrade.
    explicit GlobalsHandle(GlobalsHolder& globals) : thread_(QThread::currentThread()), globals_(&globals) {}

    // The globals, on the recording thread while they are alive; otherwise null.
    GlobalsHolder* upgrade() const {
        if (thread_ == nullptr || QThread::currentThread() != thread_) return nullptr;
        return globals_.data();
    }

private:
    QThread* thread_ = nullptr;
    QPointer<GlobalsHolder> globals_;
};

}  // namespace zendrift::app
