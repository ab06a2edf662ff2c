// Pictures into QML: a picture decoded by the image stores shows in a plain
// QML Image through its row's address, at its real size and with its pixels;
// the address lives exactly as long as something holds the picture's handle,
// from any thread.

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/globals/picture_handle.hpp"
#include "app/globals/picture_provider.hpp"
#include "app/globals/player_state.hpp"
#include "app/globals/qml_records.hpp"
#include "app/globals/row_roles.hpp"
#include "app/support/app_fixture.hpp"
#include "infra/images/load_image.hpp"
#include "infra/images/picture_arrival.hpp"

namespace zendrift::testing_support {
namespace {

struct AvatarRow {
    std::string name;
    std::optional<images::Picture> avatar;
};

}  // namespace
}  // namespace zendrift::testing_support

namespace zendrift::app {
ZENDRIFT_ROLES(testing_support::AvatarRow, role("name", &R::name), role("avatar", &R::avatar));
}

namespace zendrift::testing_support {
namespace {

std::string read_fixture(const char* name) {
    std::ifstream file(std::string(ZENDRIFT_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the provider hands out for an address, as QML would ask for it.
QImage requested(const QString& address, QSize requested_size = {}) {
    app::PictureProvider provider;
    QSize size;
    return provider.requestImage(address.mid(QStringLiteral("image://pictures/").size()), &size, requested_size);
}

// Repeater's delegates are children of its parent item, not of its object.
QQuickItem* item_named(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = item_named(child, name)) return found;
    }
    return nullptr;
}

images::Picture tiny_picture() { return *images::Picture::from_rgba(1, 1, {10, 20, 30, 255}); }

class PictureInQmlTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        build_features();
    }
};

TEST_F(PictureInQmlTest, APictureFromTheImageStoresShowsInAQmlImageAtItsRealSize) {
    server.route("/avatar.png", ScriptedResponse::text(read_fixture("grey16_200x120.png")));
    images::ImageStores stores{bridge->images.store, bridge->images.memory};
    std::optional<images::Picture> picture = run(images::load_image(stores, server.url("/avatar.png"), 256));
    ASSERT_TRUE(picture);
    std::vector<AvatarRow> rows{{"Ada", std::move(picture)}, {"Bo", std::nullopt}};
    std::unique_ptr<app::RowsModel> model = app::to_model(rows);

    std::ofstream(folder / "Avatars.qml") << R"(
        import QtQuick
        Item {
            id: root
            property QtObject rows
            width: 320; height: 140
            Row {
                Repeater {
                    id: repeater
                    model: root.rows
                    Image { objectName: "avatar" + index; source: model.avatar }
                }
            }
            Image {
                objectName: "reduced"; y: 130
                source: repeater.count > 0 ? repeater.itemAt(0).source : ""
                sourceSize.width: 100
            }
        })";
    QQuickView view;
    view.engine()->addImageProvider(app::PictureProvider::id(), new app::PictureProvider);
    view.setInitialProperties({{"rows", QVariant::fromValue<QObject*>(model.get())}});
    view.setSource(QUrl::fromLocalFile(QString::fromStdString((folder / "Avatars.qml").string())));
    ASSERT_EQ(view.status(), QQuickView::Ready) << (view.errors().isEmpty() ? "" : view.errors().front().toString().toStdString());

    auto* shown = item_named(view.rootObject(), "avatar0");
    auto* none = item_named(view.rootObject(), "avatar1");
    auto* reduced = item_named(view.rootObject(), "reduced");
    ASSERT_TRUE(shown && none && reduced);
    ASSERT_TRUE(pump_until([&] { return shown->property("status").toInt() == 1; }));  // Image.Ready
    EXPECT_TRUE(shown->property("source").toUrl().toString().startsWith("image://pictures/"));
    EXPECT_EQ(shown->property("sourceSize").toSize(), QSize(200, 120));
    EXPECT_EQ(shown->implicitWidth(), 200);
    EXPECT_EQ(shown->implicitHeight(), 120);
    EXPECT_EQ(none->property("status").toInt(), 0);  // Image.Null: no picture, no request
    EXPECT_EQ(none->implicitWidth(), 0);
    ASSERT_TRUE(pump_until([&] { return reduced->property("status").toInt() == 1; }));
    EXPECT_EQ(reduced->implicitWidth(), 100);
    EXPECT_EQ(reduced->implicitHeight(), 60);

    // The decoded pixels themselves are drawn: the fixture is a diagonal
    // ramp from black at the top left to white at the bottom right.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage frame = view.grabWindow();
    ASSERT_FALSE(frame.isNull());
    EXPECT_LE(qGray(frame.pixel(0, 0)), 3);
    EXPECT_GE(qGray(frame.pixel(199, 119)), 252);
    EXPECT_NEAR(qGray(frame.pixel(100, 59)), 127, 4);
}

TEST_F(PictureInQmlTest, APictureStillComingShowsWhenItArrivesAndOneThatNeverComesHasNoWidth) {
    auto coming = std::make_shared<images::PictureArrival>();
    auto failing = std::make_shared<images::PictureArrival>();
    std::vector<AvatarRow> rows{{"Ada", images::Picture::coming(coming)}, {"Bo", images::Picture::coming(failing)}};
    std::unique_ptr<app::RowsModel> model = app::to_model(rows);
    for (int row = 0; row < 2; ++row) {
        EXPECT_TRUE(model->data(model->index(row, 0), Qt::UserRole + 2).toString().startsWith("image://pictures/"));
    }

    std::ofstream(folder / "Coming.qml") << R"(
        import QtQuick
        Row {
            id: root
            property QtObject rows
            Repeater {
                model: root.rows
                Image { objectName: "avatar" + index; source: model.avatar }
            }
        })";
    QQuickView view;
    view.engine()->addImageProvider(app::PictureProvider::id(), new app::PictureProvider);
    view.setInitialProperties({{"rows", QVariant::fromValue<QObject*>(model.get())}});
    view.setSource(QUrl::fromLocalFile(QString::fromStdString((folder / "Coming.qml").string())));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    auto* ada = item_named(view.rootObject(), "avatar0");
    auto* bo = item_named(view.rootObject(), "avatar1");
    ASSERT_TRUE(ada && bo);
    EXPECT_EQ(ada->property("status").toInt(), 2);  // Image.Loading
    EXPECT_EQ(bo->property("status").toInt(), 2);

    failing->deliver(std::nullopt);
    ASSERT_TRUE(pump_until([&] { return bo->property("status").toInt() == 1; }));  // Ready, without a picture
    EXPECT_EQ(bo->implicitWidth(), 0);
    EXPECT_EQ(ada->property("status").toInt(), 2) << "each waits for its own picture";

    // Delivered from a loading thread, as the image stores do.
    std::thread([&coming] { coming->deliver(*images::Picture::from_rgba(3, 2, std::vector<std::uint8_t>(24, 200))); })
        .join();
    ASSERT_TRUE(pump_until([&] { return ada->property("status").toInt() == 1; }));
    EXPECT_EQ(ada->implicitWidth(), 3);
    EXPECT_EQ(ada->implicitHeight(), 2);
    // Once arrived, the address is answered at once too.
    EXPECT_EQ(requested(model->data(model->index(0, 0), Qt::UserRole + 2).toString()).size(), QSize(3, 2));
}

TEST(PictureAddresses, APictureStillComingThatNobodyHoldsAnyMoreEndsItsRequest) {
    // A request still waiting when the last row holding its picture goes:
    // the engine must still be told it finished.
    app::PictureProvider provider;
    QString address;
    std::unique_ptr<QQuickImageResponse> response;
    {
        std::vector<AvatarRow> rows{{"Ada", images::Picture::coming(std::make_shared<images::PictureArrival>())}};
        std::unique_ptr<app::RowsModel> model = app::to_model(rows);
        address = model->data(model->index(0, 0), Qt::UserRole + 2).toString();
        response.reset(provider.requestImageResponse(address.mid(QStringLiteral("image://pictures/").size()), {}));
    }
    bool finished = false;
    QObject::connect(response.get(), &QQuickImageResponse::finished, [&finished] { finished = true; });
    EXPECT_TRUE(pump_until([&] { return finished; }));
    EXPECT_EQ(response->textureFactory(), nullptr);
    EXPECT_TRUE(requested(address).isNull());
}

TEST(PictureAddresses, AnAddressLivesWhileAModelOrAHandleHoldsItsPictureAndNeverReturns) {
    const images::Picture picture = tiny_picture();
    std::vector<AvatarRow> rows{{"Ada", picture}};
    std::unique_ptr<app::RowsModel> first = app::to_model(rows);
    std::unique_ptr<app::RowsModel> second = app::to_model(rows);
    const QString address = first->data(first->index(0, 0), Qt::UserRole + 2).toString();
    ASSERT_FALSE(address.isEmpty());
    EXPECT_EQ(second->data(second->index(0, 0), Qt::UserRole + 2).toString(), address);

    const QImage image = requested(address);
    ASSERT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 20, 30));

    first.reset();
    EXPECT_FALSE(requested(address).isNull());  // the second model still shows it
    app::PictureHandle copy(picture);            // and so does a record's handle
    const std::uint64_t serial = copy.serial();
    second.reset();
    EXPECT_FALSE(requested(address).isNull());
    copy = app::PictureHandle();
    // Dropped from every model and record: freed, although the rows still
    // hold the decoded picture.
    EXPECT_TRUE(requested(address).isNull());
    EXPECT_FALSE(app::kept_picture(serial));

    // Shown again while its buffer lives, it gets its address again, which
    // QML's cache may still hold: it can only hold this picture under it.
    std::unique_ptr<app::RowsModel> third = app::to_model(rows);
    EXPECT_EQ(third->data(third->index(0, 0), Qt::UserRole + 2).toString(), address);
    EXPECT_EQ(requested(address).size(), QSize(1, 1));
    third.reset();

    // Another buffer, even of the same pixels, never gets it.
    const app::PictureHandle other(tiny_picture());
    ASSERT_TRUE(other.has_picture());
    EXPECT_NE(other.url(), address);
}

TEST(PictureAddresses, ABufferGoneLeavesItsAddressToNoOtherPicture) {
    QString address;
    {
        const app::PictureHandle handle(tiny_picture());
        address = handle.url();
    }
    // Freed, and its buffer with it: a new picture, which may be allocated
    // where the old one was, gets an address of its own, every time.
    for (int i = 0; i < 200; ++i) {
        const app::PictureHandle handle(tiny_picture());
        ASSERT_NE(handle.url(), address);
        address = handle.url();
    }
}

TEST(PictureAddresses, ARecordKeepsItsPicturesWhileAnyCopyOfItIsShown) {
    app::PlayerState state(nullptr);
    QString address;
    {
        app::ProfileHeader header;
        header.name = QStringLiteral("Ada");
        header.avatar = app::show_picture(header.pictures, app::PictureHandle(tiny_picture()));
        header.has_avatar = !header.avatar.isEmpty();
        address = header.avatar;
        state.set_current_profile(header);
    }
    // Only the global's copy is left, and QML may still ask for the address.
    ASSERT_FALSE(address.isEmpty());
    EXPECT_EQ(requested(address).size(), QSize(1, 1));

    state.set_current_profile(app::ProfileHeader{});
    EXPECT_TRUE(requested(address).isNull());
    // No picture: no address and nothing kept.
    std::vector<app::PictureHandle> kept;
    EXPECT_TRUE(app::show_picture(kept, app::PictureHandle()).isEmpty());
    EXPECT_TRUE(kept.empty());
}

TEST(PictureAddresses, NoPictureOrNoPixelsIsTheEmptyAddressAndUnknownAddressesGiveNothing) {
    EXPECT_EQ(app::PictureHandle().url(), "");
    EXPECT_EQ(app::PictureHandle(std::optional<images::Picture>{}).url(), "");
    const app::PictureHandle empty(*images::Picture::from_rgba(0, 0, {}));
    EXPECT_FALSE(empty.has_picture());
    EXPECT_EQ(empty.url(), "");
    EXPECT_TRUE(requested("image://pictures/not-a-number").isNull());
    EXPECT_TRUE(requested("image://pictures/18446744073709551615").isNull());
}

TEST(PictureAddresses, HandlesAndRequestsFromManyThreadsAtOnceStayConsistent) {
    // Handles are made and dropped on several threads while others ask the
    // provider, as Qt's loader threads do; last handles die under contention.
    const std::vector<images::Picture> pictures{tiny_picture(), tiny_picture(), tiny_picture()};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&pictures, &failures, t] {
            for (int i = 0; i < 3000; ++i) {
                const images::Picture& picture = pictures[static_cast<std::size_t>((i + t) % 3)];
                const app::PictureHandle handle(picture);
                const QImage image = requested(handle.url());
                if (image.size() != QSize(1, 1)) ++failures;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Equal pixels in separate buffers are separate pictures.
    const app::PictureHandle a(pictures[0]);
    const app::PictureHandle b(pictures[1]);
    EXPECT_EQ(app::PictureHandle(pictures[0]).url(), a.url());
    EXPECT_NE(a.url(), b.url());
}

}  // namespace
}  // namespace zendrift::testing_support
