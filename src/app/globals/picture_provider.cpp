#include "app/globals/picture_provider.hpp"

#include <QImage>

#include <cstdint>
#include <optional>
#include <utility>

#include "app/globals/picture_handle.hpp"

namespace zendrift::app {

PictureProvider::PictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QString PictureProvider::id() { return QStringLiteral("pictures"); }

QImage PictureProvider::requestImage(const QString& id, QSize* size, const QSize& requested_size) {
    bool parsed = false;
    const std::uint64_t serial = id.toULongLong(&parsed);
    std::optional<images::Picture> picture = parsed ? kept_picture(serial) : std::nullopt;
    if (!picture) return {};

    const int width = static_cast<int>(picture->width());
    const int height = static_cast<int>(picture->height());
    if (size != nullptr) *size = QSize(width, height);
    // The image owns a copy of the picture, which shares the pixels: they
    // stay valid for as long as QML keeps the image, handle or not.
    auto* owner = new images::Picture(std::move(*picture));
    QImage image(
        owner->rgba().data(), width, height, static_cast<qsizetype>(width) * 4, QImage::Format_RGBA8888,
        [](void* kept) { delete static_cast<images::Picture*>(kept); }, owner);

    if (requested_size.width() > 0 && requested_size.height() > 0 && requested_size != image.size()) {
        return image.scaled(requested_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (requested_size.width() > 0 && requested_size.height() <= 0 && requested_size.width() != width) {
        return image.scaledToWidth(requested_size.width(), Qt::SmoothTransformation);
    }
    if (requested_size.height() > 0 && requested_size.width() <= 0 && requested_size.height() != height) {
        return image.scaledToHeight(requested_size.height(), Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace zendrift::app
