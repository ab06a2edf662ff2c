#include "app/features/settings.hpp"

#include <utility>

#include <boost/asio/awaitable.hpp>

#include "app/window/main_window.hpp"
#include "platform/log.hpp"

namespace zendrift::app::features::settings {
namespace {

// Whether the file now holds `copy`.
boost::asio::awaitable<bool> write(std::shared_ptr<SharedSettings> shared, config::Settings copy) {
    auto job = [file = shared->file, copy = std::move(copy)] { return file->save(file->reserve_save(), copy); };
    auto writing = shared->bridge->runtime->run_blocking(std::move(job));
    std::expected<std::expected<void, InfraError>, InfraError> outcome = co_await std::move(writing);
    if (!outcome) {
        log::error(LOG_TARGET, "settings task did not complete", {log::display("error", outcome.error().display())});
        co_return false;
    }
    if (!*outcome) {
        log::error(LOG_TARGET, "settings could not be saved", {log::display("error", outcome->error().display())});
        co_return false;
    }
    co_return true;
}

boost::asio::awaitable<void> write_pending(std::shared_ptr<SharedSettings> shared) {
    while (true) {
        std::optional<SharedSettings::Pending> next;
        config::Settings copy;
        {
            std::lock_guard lock(shared->mutex);
            if (shared->pending.empty()) {
                shared->writing = false;
                break;
            }
            next.emplace(std::move(shared->pending.front()));
            shared->pending.pop_front();
            copy = shared->settings;
        }
        next->change(copy);
        auto writing = write(shared, copy);
        const bool written = co_await std::move(writing);
        config::Settings now;
        {
            std::lock_guard lock(shared->mutex);
            if (written) shared->settings = copy;
            now = shared->settings;
        }
        if (next->written) next->written(now, written);
    }
}

}  // namespace

void save(const std::shared_ptr<SharedSettings>& shared, SharedSettings::Change change,
          SharedSettings::Written written) {
    bool start_writer = false;
    {
        std::lock_guard lock(shared->mutex);
        shared->pending.push_back({std::move(change), std::move(written)});
        start_writer = !std::exchange(shared->writing, true);
    }
    if (!start_writer) return;
    boost::asio::awaitable<void> writer = write_pending(shared);
    shared->bridge->runtime->spawn(std::move(writer));
}

void show_my_account(const Bridge& bridge, MainWindow& window) {
    const std::optional<std::uint32_t> own = bridge.own_account.get();
    window.globals().settings_state()->set_my_account(own ? QString::number(*own) : QString());
}

void show_key_saved(MainWindow& window, bool key_present, bool written) {
    SettingsState* state = window.globals().settings_state();
    if (written) state->set_steam_key_saved(key_present);
    state->set_key_status(written ? KeyStatus::Written : KeyStatus::WriteFailed);
}

}  // namespace zendrift::app::features::settings
