#pragma once
// The image provider behind "image://pictures/<serial>" (picture_handle.hpp),
// registered once on the window's engine:
//
//   engine.addImageProvider(PictureProvider::id(), new PictureProvider);
//
// Asynchronous, so that a picture still coming is answered when it arrives:
// until then its Image is Loading, and the widgets show their placeholder.

#include <QQuickAsyncImageProvider>
#include <QString>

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

}  // namespace zendrift::app
