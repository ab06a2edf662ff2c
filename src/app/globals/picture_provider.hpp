#pragma once
// The image provider behind "image://pictures/<serial>" (picture_handle.hpp),
// registered once on the window's engine:
//
//   engine.addImageProvider(PictureProvider::id(), new PictureProvider);

#include <QQuickImageProvider>
#include <QString>

namespace zendrift::app {

// Qt may call it from its image loading threads. Wraps the decoded pixels
// without copying them.
class PictureProvider : public QQuickImageProvider {
public:
    PictureProvider();

    // The host part of the addresses.
    static QString id();

    // The picture at its decoded size unless QML asks for another (its
    // sourceSize); a null image for an address that no handle keeps.
    QImage requestImage(const QString& id, QSize* size, const QSize& requested_size) override;
};

}  // namespace zendrift::app
