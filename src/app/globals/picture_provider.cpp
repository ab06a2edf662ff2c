#include "app/globals/picture_provider.hpp"

#include <QImage>
#include <QMetaObject>
#include <QQuickTextureFactory>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "app/globals/picture_handle.hpp"
#include "infra/images/picture_arrival.hpp"

namespace zendrift::app {

namespace {

std::optional<images::Picture> picture_of(const QString& id) {
    bool parsed = false;
    const std::uint64_t serial = id.toULongLong(&parsed);
    return parsed ? kept_picture(serial) : std::nullopt;
}

// A decoded picture as QML asked for it.
QImage shown(const images::Picture& picture, const QSize& requested_size) {
    const int width = static_cast<int>(picture.width());
    const int height = static_cast<int>(picture.height());
    if (width == 0 || height == 0) return {};
    // The image owns a copy of the picture, which shares the pixels: they
    // stay valid for as long as QML keeps the image, handle or not.
    auto* owner = new images::Picture(picture);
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

// Finished once, from any thread. The engine deletes a response on its own
// thread after `finished`, so the signal is always raised there, and a
// picture that arrives after the deletion finds no response to write to.
class PictureResponse : public QQuickImageResponse {
public:
    struct Link {
        std::mutex mutex;
        PictureResponse* response = nullptr;  // guarded by mutex
    };

    PictureResponse() : link_(std::make_shared<Link>()) { link_->response = this; }
    ~PictureResponse() override {
        const std::lock_guard lock(link_->mutex);
        link_->response = nullptr;
    }

    const std::shared_ptr<Link>& link() const { return link_; }

    static void finish(const std::shared_ptr<Link>& link, QImage image) {
        const std::lock_guard lock(link->mutex);
        PictureResponse* response = link->response;
        if (response == nullptr || response->finished_) return;
        response->finished_ = true;
        response->image_ = std::move(image);
        QMetaObject::invokeMethod(response, [response] { Q_EMIT response->finished(); }, Qt::QueuedConnection);
    }

    QQuickTextureFactory* textureFactory() const override {
        const std::lock_guard lock(link_->mutex);
        return image_.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(image_);
    }

    // A request the engine no longer needs still has to finish.
    void cancel() override { finish(link_, {}); }

private:
    std::shared_ptr<Link> link_;
    bool finished_ = false;  // guarded by link_->mutex
    QImage image_;           // guarded by link_->mutex
};

}  // namespace

PictureProvider::PictureProvider() = default;

QString PictureProvider::id() { return QStringLiteral("pictures"); }

QQuickImageResponse* PictureProvider::requestImageResponse(const QString& id, const QSize& requested_size) {
    auto* response = new PictureResponse;
    const std::optional<images::Picture> picture = picture_of(id);
    if (!picture || !picture->arrival()) {
        PictureResponse::finish(response->link(), picture ? shown(*picture, requested_size) : QImage());
        return response;
    }
    picture->arrival()->when_arrived(
        [link = response->link(), requested_size](const images::PictureArrival::Outcome& outcome) {
            PictureResponse::finish(link, outcome ? shown(*outcome, requested_size) : QImage());
        });
    return response;
}

QImage PictureProvider::requestImage(const QString& id, QSize* size, const QSize& requested_size) {
    std::optional<images::Picture> picture = picture_of(id);
    if (picture && picture->arrival()) {
        std::optional<images::PictureArrival::Outcome> outcome = picture->arrival()->outcome();
        picture = outcome ? std::move(*outcome) : std::nullopt;
    }
    if (!picture) return {};
    if (size != nullptr) *size = QSize(static_cast<int>(picture->width()), static_cast<int>(picture->height()));
    return shown(*picture, requested_size);
}

// The arrival callbacks run on whichever thread delivers; the owner may be
// going away on its own thread at that moment, hence the lock around it.
struct PictureWatch::Link {
    std::mutex mutex;
    QObject* owner = nullptr;  // guarded by mutex
    std::function<void()> arrived;
    bool announced = false;    // a call is queued; guarded by mutex
};

PictureWatch::PictureWatch(QObject* owner, std::function<void()> arrived) : link_(std::make_shared<Link>()) {
    link_->owner = owner;
    link_->arrived = std::move(arrived);
}

PictureWatch::~PictureWatch() {
    const std::lock_guard lock(link_->mutex);
    link_->owner = nullptr;
}

QImage PictureWatch::picture(const QUrl& address, bool announce) {
    if (address.scheme() != QStringLiteral("image") || address.host() != PictureProvider::id()) return {};
    const std::optional<images::Picture> picture = picture_of(address.path().mid(1));
    if (!picture) return {};
    if (!picture->arrival()) return shown(*picture, {});
    if (const auto outcome = picture->arrival()->outcome()) return *outcome ? shown(**outcome, {}) : QImage();
    if (!announce) return {};
    picture->arrival()->when_arrived([link = link_](const images::PictureArrival::Outcome&) {
        const std::lock_guard lock(link->mutex);
        if (link->owner == nullptr || link->announced) return;
        // One call for all the pictures that come before it runs.
        link->announced = true;
        QMetaObject::invokeMethod(
            link->owner,
            [link] {
                {
                    const std::lock_guard again(link->mutex);
                    link->announced = false;
                }
                link->arrived();
            },
            Qt::QueuedConnection);
    });
    return {};
}

}  // namespace zendrift::app
