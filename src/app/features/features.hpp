#pragma once
// The per-feature records that handlers, tasks and continuations share, each
// with its task slots and its state behind one lock.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "app/bridge/bridge.hpp"
#include "app/bridge/serial_tasks.hpp"
#include "app/bridge/task_slot.hpp"
#include "core/view/player_view.hpp"
#include "core/view/friend_stats.hpp"
#include "core/view/per_hero.hpp"
#include "core/services/meta_filter.hpp"
#include "core/view/hero_table.hpp"
#include "infra/config/settings.hpp"
#include "infra/version.hpp"

namespace zendrift::app {

class GlobalsHolder;

// The settings as last written (or as read at start), and the queue of the
// changes asked for since. Changes are written one at a time in the order
// they were made, each over the record as last written, so a change is never
// lost to an overlapping save and a failed one is not carried into the next.
struct SharedSettings {
    using Change = std::move_only_function<void(config::Settings&)>;
    // Runs on the interface thread's behalf after the change was written or
    // refused: with the record as it now stands and whether it was written.
    using Written = std::move_only_function<void(const config::Settings& settings, bool written)>;

    SharedSettings(std::shared_ptr<Bridge> bridge, std::shared_ptr<config::SettingsFile> file,
                   config::Settings settings, std::uint8_t language_at_start);

    config::Settings copy() const;

    std::shared_ptr<Bridge> bridge;
    std::shared_ptr<config::SettingsFile> file;
    std::filesystem::path config_path;
    // The interface language the program started in (0 French, 1 English).
    std::uint8_t language_at_start = 0;

    struct Pending {
        Change change;
        Written written;
    };

    mutable std::mutex mutex;
    config::Settings settings;    // guarded by mutex
    std::deque<Pending> pending;  // guarded by mutex
    bool writing = false;         // guarded by mutex: a writer task drains `pending`
};

// The newer release that a check found.
struct UpdateOffer {
    std::string installer;
    std::string sha256;
    std::uint64_t size = 0;
    Version version;
};

struct UpdateFeature {
    explicit UpdateFeature(std::shared_ptr<Bridge> bridge) : bridge(std::move(bridge)) {}

    std::shared_ptr<Bridge> bridge;
    TaskSlot slot;  // the check and the download together

    std::optional<UpdateOffer> offer_copy() const {
        std::lock_guard lock(mutex);
        return offer;
    }
    void set_offer(UpdateOffer value) {
        std::lock_guard lock(mutex);
        offer = std::move(value);
    }

private:
    mutable std::mutex mutex;
    std::optional<UpdateOffer> offer;
};

// What the player feature's handlers, task and continuations agree on.
struct PlayerViewState {
    // The finished per-hero table of the player shown with its catalogue,
    // and the table's sort choice, which outlives the player.
    view::ProfileHeroTableState hero_table;
    // The history of the player shown, for the filter bar; shared with the
    // pick of rows under way.
    std::shared_ptr<const view::StoredMatches> matches;
    // The filter on screen, which the load's worker picks the rows under.
    view::HistoryFilter history_filter;
    // The player shown or being opened.
    std::optional<std::uint32_t> account;
    std::optional<std::uint32_t> open_hero;
};

struct PlayerFeature {
    explicit PlayerFeature(std::shared_ptr<Bridge> bridge) : bridge(std::move(bridge)) {}

    std::shared_ptr<Bridge> bridge;
    TaskSlot view_slot;
    TaskSlot player_hero_slot;
    TaskSlot history_slot;  // the history's rows under a changed filter

    // Never held while Bridge.own_account's lock is taken.
    mutable std::mutex mutex;
    PlayerViewState state;  // guarded by mutex

    std::optional<std::uint32_t> account() const {
        std::lock_guard lock(mutex);
        return state.account;
    }
};

struct SearchFeature {
    SearchFeature(std::shared_ptr<Bridge> bridge, std::shared_ptr<PlayerFeature> player)
        : bridge(std::move(bridge)), player(std::move(player)) {}

    std::shared_ptr<Bridge> bridge;
    // Opened when a search names one account.
    std::shared_ptr<PlayerFeature> player;
    TaskSlot slot;  // the delayed and the submitted search alike
};

// A match to show, and the player whose history it was opened from.
struct MatchRequest {
    std::uint64_t match_id = 0;
    std::optional<std::uint32_t> account;
    bool operator==(const MatchRequest&) const = default;
};

struct MatchFeature {
    explicit MatchFeature(std::shared_ptr<Bridge> bridge) : bridge(std::move(bridge)) {}

    std::shared_ptr<Bridge> bridge;
    TaskSlot slot;  // the match detail task

    // The last match opened, kept so that a retry opens it again.
    std::optional<MatchRequest> shown_match_copy() const {
        std::lock_guard lock(mutex);
        return shown_match;
    }
    void set_shown_match(MatchRequest request) {
        std::lock_guard lock(mutex);
        shown_match = request;
    }

private:
    mutable std::mutex mutex;
    std::optional<MatchRequest> shown_match;
};

// What the heroes list and the hero page share on the interface thread.
struct HeroesData {
    // The rows and icons of the last list value, the name filter and the
    // sort choice: what a rebuild of the table starts from.
    view::HeroList list;
    std::optional<std::uint32_t> selected_hero;
    services::meta::MetaFilter meta_filter;  // no bracket, 30 days
    bool list_started = false;
    bool warm_started = false;
    // The first list came but its warm-up waits for the table's order.
    bool warm_pending = false;
};

struct HeroesFeature {
    explicit HeroesFeature(std::shared_ptr<Bridge> bridge) : bridge(std::move(bridge)) {}

    std::shared_ptr<Bridge> bridge;
    TaskSlot list_slot;
    TaskSlot page_slot;
    TaskSlot table_slot;  // the list's table under a changed text or order

    std::mutex mutex;
    HeroesData state;  // guarded by mutex
};

// Interface thread: the friends ladder refreshed, not forced, after the
// followed players or the own account changed.
using LadderRefresh = std::function<void(GlobalsHolder& globals)>;

// What the favourite star, the ladder's removal and the follow of the own
// account share. Their tasks run one at a time in the order they were asked
// for, so two quick presses end as the last one asked and their results
// reach the screen in that order.
struct FavouritesFeature {
    FavouritesFeature(std::shared_ptr<Bridge> bridge, std::shared_ptr<PlayerFeature> player)
        : bridge(std::move(bridge)), player(std::move(player)) {}

    std::shared_ptr<Bridge> bridge;
    std::shared_ptr<PlayerFeature> player;
    // The friends ladder's refresh, given when the records are built (tests
    // put their own); read on the interface thread only.
    LadderRefresh refresh_ladder;
    SerialTasks changes;
};

// The friends ladder and the comparison agree on this: the followed accounts,
// the ticks, each followed player's latest data, the matches shared with the
// user and the order.
using view::FriendsLadderState;

struct FriendsFeature {
    explicit FriendsFeature(std::shared_ptr<Bridge> bridge) : bridge(std::move(bridge)) {}

    std::shared_ptr<Bridge> bridge;
    TaskSlot refresh_slot;
    TaskSlot comparison_slot;
    TaskSlot ladder_slot;  // the ladder sorted and formatted after each change

    // Taken before Bridge.own_account's lock, never while it is held.
    mutable std::mutex mutex;
    FriendsLadderState state;  // guarded by mutex
};

// The records of the features built so far.
struct Features {
    // Copies the settings' account into the bridge, then builds the records.
    static Features create(std::shared_ptr<Bridge> bridge, std::shared_ptr<config::SettingsFile> file,
                           config::Settings settings, std::uint8_t language_at_start);

    std::shared_ptr<Bridge> bridge;
    std::shared_ptr<PlayerFeature> player;
    std::shared_ptr<SearchFeature> search;
    std::shared_ptr<MatchFeature> match;
    std::shared_ptr<HeroesFeature> heroes;
    std::shared_ptr<FriendsFeature> friends;
    std::shared_ptr<FavouritesFeature> favourites;
    std::shared_ptr<SharedSettings> settings;
    std::shared_ptr<UpdateFeature> update;
};

}  // namespace zendrift::app
