/*
 * Queues settings changes and has one background writer apply each to a copy, save the copy and
 * only then make it the shared record. save adds to the queue and starts a writer when none is
 * running; write_pending empties the queue, and WriterEnd gives up the `writing` flag. The queue,
 * the flag and the record are all accessed under the mutex of SharedSettings. Handlers supply the
 * change and, where the page must learn the outcome, a callback that posts it to the interface.
 */
#include "app/features/settings.hpp"

#include <optional>
#include <string>
#include <utility>

#include <boost/asio/awaitable.hpp>

#include "app/bridge/post.hpp"
#include "app/features/favourites.hpp"
#include "app/features/player.hpp"
#include "app/globals/globals_holder.hpp"
#include "infra/error.hpp"
#include "infra/steam/normalize_key.hpp"
#include "platform/log.hpp"

namespace zendrift::app::features::settings {
namespace {

// Whether the file now holds `copy`.
boost::asio::awaitable<bool> write(std::shared_ptr<SharedSettings> shared, config::Settings copy) {
    // The job owns its copy of the settings and does not refer to this coroutine's frame.
    auto job = [file = shared->file, copy = std::move(copy)] { return file->save(file->reserve_save(), copy); };
    auto writing = shared->bridge->runtime->run_blocking(std::move(job));
    // Two layers of failure: the outer one means the blocking task did not complete, the inner one
    // that the save itself failed. Both are logged and count as not written.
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

// Declared early because the two need each other: WriterEnd starts a new writer, and the writer's
// coroutine holds a WriterEnd.
void spawn_writer(const std::shared_ptr<SharedSettings>& shared);

// However the writer ends, a throw included, it gives up `writing`, or every
// later change would wait for a writer that is gone; what is still queued
// goes to a new one.
class WriterEnd {
public:
    explicit WriterEnd(std::shared_ptr<SharedSettings> shared) : shared_(std::move(shared)) {}
    // Not copyable, since a second copy would give up the flag a second time.
    WriterEnd(const WriterEnd&) = delete;
    WriterEnd& operator=(const WriterEnd&) = delete;
    ~WriterEnd() {
        if (drained_) return;
        bool more = false;
        {
            std::lock_guard lock(shared_->mutex);
            more = !shared_->pending.empty();
            // With changes still queued the flag stays true through the handover, so a save in
            // between only queues and does not start a second writer.
            shared_->writing = more;
        }
        // Done after the lock is released, as the new writer takes the same mutex.
        if (more) spawn_writer(shared_);
    }

    // Under the lock, with nothing left to write.
    void drained() {
        shared_->writing = false;
        // From here on the destructor does nothing: by the time it runs, the flag may already
        // belong to a newer writer.
        drained_ = true;
    }

private:
    std::shared_ptr<SharedSettings> shared_;
    bool drained_ = false;
};

boost::asio::awaitable<void> write_pending(std::shared_ptr<SharedSettings> shared) {
    WriterEnd end(shared);
    while (true) {
        std::optional<SharedSettings::Pending> next;
        config::Settings copy;
        {
            std::lock_guard lock(shared->mutex);
            if (shared->pending.empty()) {
                // Must happen under the same lock that found the queue empty. Otherwise a save
                // could slip in between, see `writing` still true, start no writer, and leave its
                // change waiting.
                end.drained();
                break;
            }
            next.emplace(std::move(shared->pending.front()));
            shared->pending.pop_front();
            // Taken only when the change's turn comes, so it holds every earlier change that was
            // written. Night mode followed by English gives a second file with both; had the first
            // write failed, the second would carry only the language.
            copy = shared->settings;
        }
        // Applied to the private copy without the lock, so readers of the shared record do not see
        // a change that is not yet saved.
        next->change(copy);
        auto writing = write(shared, copy);
        const bool written = co_await std::move(writing);
        config::Settings now;
        {
            std::lock_guard lock(shared->mutex);
            if (written) shared->settings = copy;
            now = shared->settings;
        }
        // Called without the lock and before the next change is taken, so callbacks keep the
        // queue's order. After a failed write `now` is the old record.
        if (next->written) next->written(now, written);
    }
}

// The caller must already have set `writing`, which is what keeps the writers to one.
void spawn_writer(const std::shared_ptr<SharedSettings>& shared) {
    boost::asio::awaitable<void> writer = write_pending(shared);
    shared->bridge->runtime->spawn(std::move(writer));
}

}  // namespace

void save(const std::shared_ptr<SharedSettings>& shared, SharedSettings::Change change,
          SharedSettings::Written written) {
    bool start_writer = false;
    {
        std::lock_guard lock(shared->mutex);
        shared->pending.push_back({std::move(change), std::move(written)});
        // exchange returns the old flag: of three quick saves the first gets false and starts the
        // writer, while the other two get true and only queue.
        start_writer = !std::exchange(shared->writing, true);
    }
    if (start_writer) spawn_writer(shared);
}

void show_my_account(const Bridge& bridge, GlobalsHolder& globals) {
    const std::optional<std::uint32_t> own = bridge.own_account.get();
    globals.settings_state()->set_my_account(own ? QString::number(*own) : QString());
}

void show_key_saved(GlobalsHolder& globals, bool key_present, bool written) {
    SettingsState* state = globals.settings_state();
    // After a failed write the earlier answer about a saved key stands; only the status changes.
    if (written) state->set_steam_key_saved(key_present);
    state->set_key_status(written ? KeyStatus::Written : KeyStatus::WriteFailed);
}

void save_me(const std::shared_ptr<SharedSettings>& settings, std::shared_ptr<FavouritesFeature> favourites,
             std::optional<std::uint32_t> account) {
    auto change = [account](config::Settings& record) { record.account_id = account; };
    auto written = [favourites = std::move(favourites), account](const config::Settings&, bool was_written) {
        // The callback runs on a worker, so the own account and the page are changed in a posted
        // call that carries its own copies.
        bridge::post(favourites->bridge->globals, [favourites, account, was_written](GlobalsHolder& live) {
            // Writes finish in the order they were asked for, so the last
            // choice written is the one that holds.
            if (was_written) favourites->bridge->own_account.set(account);
            live.settings_state()->set_my_account_write_failed(!was_written);
            // Comes after own_account is set, because the page, the marks and the ladder are
            // refreshed from it.
            show_saved_me(favourites, live);
            // Clearing the own account, with `account` empty, starts no follow.
            if (was_written && account) wiring_player::start_follow(favourites, *account);
        });
    };
    save(settings, std::move(change), std::move(written));
}

void show_saved_me(const std::shared_ptr<FavouritesFeature>& favourites, GlobalsHolder& globals) {
    show_my_account(*favourites->bridge, globals);
    player::update_me_mark(favourites->player, globals);
    if (favourites->refresh_ladder) favourites->refresh_ladder(globals);
}

void on_language_selected(const std::shared_ptr<SharedSettings>& settings, int index) {
    // Index 1 is English; every other index, -1 included, gives French.
    std::string code = index == 1 ? "en" : "fr";
    save(settings, [code = std::move(code)](config::Settings& record) { record.language = code; });
}

void on_appearance_selected(const GlobalsHandle& globals, const std::shared_ptr<SharedSettings>& settings, int index) {
    GlobalsHolder* live = globals.upgrade();
    if (live == nullptr) return;
    const bool night = index == 1;
    // The theme changes at once and does not wait for the file.
    live->theme()->set_is_night(night);
    save(settings, [night](config::Settings& record) { record.night = night; });
}

void on_steam_key_submitted(const std::shared_ptr<SharedSettings>& settings, std::string_view text) {
    // When normalize_key gives no key, the change below clears the stored one.
    std::optional<std::string> key = steam::normalize_key(text);
    auto change = [key](config::Settings& record) { record.steam_api_key = key; };
    auto written = [bridge = settings->bridge, key](const config::Settings&, bool was_written) {
        // Set before the post, so the service has the new key by the time the page reports it as
        // saved.
        if (was_written) bridge->services.steam->set_key(key);
        bridge::post(bridge->globals, [present = key.has_value(), was_written](GlobalsHolder& live) {
            show_key_saved(live, present, was_written);
        });
    };
    save(settings, std::move(change), std::move(written));
}

void install(const std::shared_ptr<SharedSettings>& settings, GlobalsHolder& globals) {
    const GlobalsHandle handle(globals);
    SettingsState* state = globals.settings_state();
    state->set_config_path(QString::fromStdString(error::path_text(settings->config_path)));
    {
        // One copy serves all the values below, so they come from the same state of the record.
        const config::Settings stored = settings->copy();
        // The page learns only whether a key exists, not the key itself.
        state->set_steam_key_saved(stored.steam_api_key.has_value());
        // The interface language actually in use, which is the one the
        // restart notice compares the selector with.
        state->set_language_index(settings->language_at_start);
        state->set_language_at_start(settings->language_at_start);
        // Has to agree with on_appearance_selected, which reads index 1 as night.
        state->set_appearance_index(stored.night ? 1 : 0);
        globals.theme()->set_is_night(stored.night);
    }
    show_my_account(*settings->bridge, globals);

    state->install(&SettingsState::steam_key_submitted,
                   [settings](const QString& text) { on_steam_key_submitted(settings, text.toStdString()); });
    state->install(&SettingsState::language_selected, [settings](int index) { on_language_selected(settings, index); });
    state->install(&SettingsState::appearance_selected,
                   [handle, settings](int index) { on_appearance_selected(handle, settings, index); });
}

}  // namespace zendrift::app::features::settings
