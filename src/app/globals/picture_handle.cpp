#include "app/globals/picture_handle.hpp"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace zendrift::app {
namespace {

constexpr const char* url_prefix = "image://pictures/";

const void* identity(const images::Picture& picture) {
    if (picture.arrival()) return picture.arrival().get();
    return picture.rgba().data();
}

// The live addresses by serial and by picture: its pixel buffer, or the
// arrival of a picture still coming. Entries point back to it, so it
// outlives every handle whatever the order of static destruction.
struct PictureRegistry {
    // A picture's live entry, and the serial it had, for as long as its
    // buffer lives: made again from the same buffer, a handle gets the same
    // address, which QML's image cache may still hold.
    struct Slot {
        std::weak_ptr<const PictureEntry> entry;
        std::weak_ptr<const void> holder;
        std::uint64_t serial = 0;
    };

    std::mutex mutex;
    std::uint64_t last_serial = 0;                                                    // guarded by mutex
    std::unordered_map<std::uint64_t, std::weak_ptr<const PictureEntry>> by_serial;    // guarded by mutex
    std::unordered_map<const void*, Slot> by_picture;                                 // guarded by mutex
    // The size of `by_picture` after its last sweep of the buffers gone.
    std::size_t swept_size = 0;  // guarded by mutex

    void sweep() {
        if (by_picture.size() <= 2 * swept_size + 64) return;
        std::erase_if(by_picture, [](const auto& slot) { return slot.second.holder.expired(); });
        swept_size = by_picture.size();
    }

    static const std::shared_ptr<PictureRegistry>& instance() {
        static const std::shared_ptr<PictureRegistry> registry = std::make_shared<PictureRegistry>();
        return registry;
    }
};

}  // namespace

struct PictureEntry {
    PictureEntry(std::uint64_t serial, images::Picture picture, std::shared_ptr<PictureRegistry> registry)
        : serial(serial), picture(std::move(picture)), registry(std::move(registry)) {}
    PictureEntry(const PictureEntry&) = delete;
    PictureEntry& operator=(const PictureEntry&) = delete;

    ~PictureEntry() {
        std::lock_guard lock(registry->mutex);
        // A handle made while this one was dying may already own the picture's
        // serial (it has the same buffer) and its slot.
        const auto at = registry->by_serial.find(serial);
        if (at != registry->by_serial.end() && at->second.expired()) registry->by_serial.erase(at);
        // The picture's slot stays while its buffer lives, for its serial.
    }

    const std::uint64_t serial;
    const images::Picture picture;
    const std::shared_ptr<PictureRegistry> registry;
};

PictureHandle::PictureHandle(const images::Picture& picture) {
    if (picture.rgba().empty() && !picture.arrival()) return;
    const std::shared_ptr<PictureRegistry>& registry = PictureRegistry::instance();
    std::lock_guard lock(registry->mutex);
    PictureRegistry::Slot& slot = registry->by_picture[identity(picture)];
    // Kept past the lock by entry_: no entry can die while it is held.
    if (std::shared_ptr<const PictureEntry> live = slot.entry.lock()) {
        serial_ = live->serial;
        entry_ = std::move(live);
        return;
    }
    // Its former serial while its buffer lives; an expired holder may have
    // left its address to another buffer, which gets a serial of its own.
    if (slot.holder.expired()) slot = {{}, picture.holder(), ++registry->last_serial};
    serial_ = slot.serial;
    auto entry = std::make_shared<const PictureEntry>(serial_, picture, registry);
    slot.entry = entry;
    registry->by_serial.insert_or_assign(serial_, entry);
    entry_ = std::move(entry);
    // Last: the sweep keeps this slot, whose buffer the entry holds.
    registry->sweep();
}

PictureHandle::PictureHandle(const std::optional<images::Picture>& picture) {
    if (picture) *this = PictureHandle(*picture);
}

QString PictureHandle::url() const {
    if (entry_ == nullptr) return {};
    return QLatin1String(url_prefix) + QString::number(serial_);
}

std::optional<images::Picture> kept_picture(std::uint64_t serial) {
    PictureRegistry& registry = *PictureRegistry::instance();
    // Released after the lock: as the last owner, the entry's destructor
    // takes the lock itself.
    std::shared_ptr<const PictureEntry> entry;
    {
        std::lock_guard lock(registry.mutex);
        const auto found = registry.by_serial.find(serial);
        if (found == registry.by_serial.end()) return std::nullopt;
        entry = found->second.lock();
    }
    if (entry == nullptr) return std::nullopt;
    return entry->picture;
}

}  // namespace zendrift::app
