#pragma once
// Decoded pictures as QML sees them: an address "image://pictures/<serial>"
// that a plain `Image { source: row.avatar }` shows through PictureProvider,
// valid while a handle to the picture exists, and "" for no picture.
//
//   PictureHandle avatar(picture);   // any thread
//   avatar.url();                    // "image://pictures/12"
//
// Every copy of one decoded buffer (or of one picture still coming) gets the
// same address, so QML's image cache (keyed by address) holds it once. A
// picture still coming has its address at once: the provider answers it when
// the picture arrives. A picture made into a handle again while its buffer
// lives gets its address again, so that QML's cache still serves it; no
// other picture ever gets that address, so a cached image can never stand
// for another picture. A record that shows a picture keeps a handle
// beside the address it hands to QML; models do it for their rows
// (row_roles.hpp).

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "infra/images/picture.hpp"

namespace zendrift::app {

struct PictureEntry;

// Copies share the address; the last one gone frees it.
class PictureHandle {
public:
    // No picture: the empty address.
    PictureHandle() = default;
    // A decoded picture without pixels counts as none.
    explicit PictureHandle(const images::Picture& picture);
    explicit PictureHandle(const std::optional<images::Picture>& picture);

    QString url() const;
    std::uint64_t serial() const { return serial_; }
    // An address to show: a decoded picture, or one still coming.
    bool has_picture() const { return entry_ != nullptr; }

    bool operator==(const PictureHandle&) const = default;

private:
    std::shared_ptr<const PictureEntry> entry_;
    std::uint64_t serial_ = 0;
};

// The picture of `serial` while a handle still keeps it, perhaps one still
// coming. Any thread.
std::optional<images::Picture> kept_picture(std::uint64_t serial);

}  // namespace zendrift::app
