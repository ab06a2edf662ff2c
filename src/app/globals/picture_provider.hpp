#pragma once
// The image provider behind "image://pictures/<serial>" (picture_handle.hpp),
// registered once on the window's engine:
//
//   engine.addImageProvider(PictureProvider::id(), new PictureProvider);
//
// Asynchronous, so that a picture still coming is answered when it arrives:
// until then its Image is Loading, and the widgets show their placeholder.

#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace zendrift::app {

// Qt calls it from its image loading thread. Wraps the decoded pixels
// without copying them.
class PictureProvider : public QQuickAsyncImageProvider {
public:
    PictureProvider();

    // The host part of the addresses.
    static QString id();

    // The picture at its decoded size unless QML asks for another (its
    // sourceSize), once it is there: at once for a decoded picture, on its
    // arrival for one still coming. An address that no handle keeps, and a
    // picture that never came, give an empty image (no width), which the
    // widgets show as their placeholder.
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requested_size) override;

    // The same without waiting: a null image while the picture is still coming.
    QImage requestImage(const QString& id, QSize* size, const QSize& requested_size) override;
};

// The same pictures for an item that paints them itself, many at a time,
// rather than through one Image each. Lives on its owner's thread.
class PictureWatch {
public:
    // `arrived` runs on the owner's thread after a picture asked for while
    // still coming has come (or failed); never once the watch is gone.
    PictureWatch(QObject* owner, std::function<void()> arrived);
    ~PictureWatch();
    PictureWatch(const PictureWatch&) = delete;
    PictureWatch& operator=(const PictureWatch&) = delete;

    // The picture at `address`, as the provider answers it: a null image for
    // none, and for one still coming, which `arrived` then announces unless
    // `announce` is false (the caller asked before and is told already).
    QImage picture(const QUrl& address, bool announce = true);

private:
    struct Link;
    std::shared_ptr<Link> link_;
};

}  // namespace zendrift::app
