// Qt Quick tests of the interface modules, over the application's real
// globals. The globals' properties that only the application writes are
// written here through TestHooks.set, on the instances the QML engine hands out.

#include <QAbstractItemModel>
#include <QByteArray>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QJSEngine>
#include <QJSValue>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMetaType>
#include <QMouseEvent>
#include <QObject>
#include <QPointF>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QTest>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "app/globals/rows_model.hpp"
#include "app/support/model_rows.hpp"
#include "ui/common/frame_serials.hpp"
#include "ui/ui.hpp"

Q_IMPORT_QML_PLUGIN(Zendrift_GlobalsPlugin)
ZENDRIFT_IMPORT_UI_PLUGINS()

namespace {

class TestHooks : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool fonts_registered MEMBER fonts_registered_ CONSTANT)
    // Web addresses the interface asked the system to open, oldest first: the
    // tests stand in for the browser, so none is started.
    Q_PROPERTY(QStringList opened_urls READ opened_urls NOTIFY opened_urls_changed)

public:
    TestHooks(QQmlEngine& engine, bool fonts_registered) : QObject(&engine), engine_(engine), fonts_registered_(fonts_registered) {
        for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open_url");
    }
    ~TestHooks() override {
        for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // Writes a property of a global through its typed setter, as the
    // application does:
    //   TestHooks.set(PlayerState, "view_state", LoadState.Loading)
    //   TestHooks.set(MatchDetailState, "started_ago", { count: 2, unit: RelativeTimeUnit.Days })
    //   TestHooks.set(FriendsState, "ladder_rows", [{ name: "Ada" }, { name: "Bo" }])
    // A record takes the fields given (the others keep their defaults). A
    // model has the roles of the C++ row type that feeds the property, and
    // one row per object: a role the object does not give holds what a
    // default row holds, a list of objects is a nested model. A name or
    // value that does not fit (a key that is no role included) throws in the
    // calling test.
    Q_INVOKABLE void set(QObject* global, const QString& property, const QVariant& value) {
        if (global == nullptr) return fail(QStringLiteral("TestHooks.set: no global for %1").arg(property));
        const QMetaMethod writer = writer_of(*global->metaObject(), "write_" + property.toUtf8());
        if (!writer.isValid()) {
            return fail(QStringLiteral("TestHooks.set: %1 has no property %2")
                            .arg(QString::fromUtf8(global->metaObject()->className()), property));
        }
        const QMetaType type = writer.parameterMetaType(0);
        if (type == QMetaType::fromType<QAbstractItemModel*>()) {
            std::unique_ptr<QAbstractItemModel> rows = model_of(*global, property, value);
            if (!rows) return;
            QAbstractItemModel* owned = rows.release();
            writer.invoke(global, Qt::DirectConnection, QGenericArgument(type.name(), &owned));
            return;
        }
        std::optional<QVariant> converted = (type.flags() & QMetaType::IsGadget) ? record(type, value) : value;
        if (!converted) return;
        if (!converted->convert(type)) {
            return fail(QStringLiteral("TestHooks.set: %1 cannot be a %2")
                            .arg(value.toString(), QString::fromUtf8(type.name())));
        }
        writer.invoke(global, Qt::DirectConnection, QGenericArgument(type.name(), converted->constData()));
    }

    // A model of its own with the rows of a global's model property, for a
    // component placed without that global:
    //   TestHooks.rows(HeroesState, "hero_builds", [{ name: "Tank", sections: [{ name: "Early" }] }])
    Q_INVOKABLE QObject* rows(QObject* global, const QString& property, const QVariant& value) {
        if (global == nullptr) {
            fail(QStringLiteral("TestHooks.rows: no global for %1").arg(property));
            return nullptr;
        }
        QObject* rows = model_of(*global, property, value).release();
        if (rows != nullptr) QJSEngine::setObjectOwnership(rows, QJSEngine::JavaScriptOwnership);
        return rows;
    }

    // Input handed to the window at once, as the system hands it over
    // between two frames: nothing else is processed around it, so no frame
    // is drawn before it arrives (the test functions' clicks run the event
    // loop, and a frame with it).
    Q_INVOKABLE void click_now(QWindow* window, const QPointF& point) {
        if (window == nullptr) return fail(QStringLiteral("TestHooks.click_now: no window"));
        const QPointF global = window->mapToGlobal(point);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, point, point, global, Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &event);
        }
    }
    Q_INVOKABLE void key_now(QWindow* window, int key, const QString& text) {
        if (window == nullptr) return fail(QStringLiteral("TestHooks.key_now: no window"));
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(window, &event);
        }
    }

    // Runs the event loop until the item's window has shown a frame begun
    // after this call: what was changed before it is then laid out and
    // drawn. waitForRendering takes any frame swapped meanwhile, and a
    // threaded render loop swaps a frame synced before the changes after
    // them.
    //   TestHooks.frame_shown(card)
    Q_INVOKABLE void frame_shown(QQuickItem* item) {
        QQuickWindow* window = item == nullptr ? nullptr : item->window();
        if (window == nullptr) return fail(QStringLiteral("TestHooks.frame_shown: no window"));
        zendrift::ui::FrameSerials* serials = zendrift::ui::FrameSerials::of(window);
        const zendrift::ui::FrameSerials::Mark mark = serials->mark();
        auto shown = std::make_shared<std::atomic<bool>>(false);
        // Direct: told on the render thread, read here.
        const QMetaObject::Connection swapped = connect(
            serials, &zendrift::ui::FrameSerials::swapped, serials,
            [shown, mark](quint64 serial) {
                if (mark.synced_after(serial)) shown->store(true);
            },
            Qt::DirectConnection);
        // A window with nothing left to draw would show no frame.
        window->update();
        const bool drawn = QTest::qWaitFor([&] { return shown->load(); }, 5000);
        QObject::disconnect(swapped);
        if (!drawn) fail(QStringLiteral("TestHooks.frame_shown: no frame shown within 5 s"));
    }

    QStringList opened_urls() const { return opened_urls_; }
    Q_INVOKABLE void clear_opened_urls() {
        opened_urls_.clear();
        Q_EMIT opened_urls_changed();
    }

Q_SIGNALS:
    void opened_urls_changed();

public Q_SLOTS:
    void open_url(const QUrl& url) {
        opened_urls_.append(url.toString());
        Q_EMIT opened_urls_changed();
    }

private:
    // Each property of a global has a private writer, which QML does not see.
    static QMetaMethod writer_of(const QMetaObject& meta, const QByteArray& name) {
        for (int i = 0; i < meta.methodCount(); ++i) {
            if (meta.method(i).name() == name) return meta.method(i);
        }
        return {};
    }

    std::optional<QVariant> record(QMetaType type, const QVariant& value) {
        QVariant result(type);
        const QMetaObject* meta = type.metaObject();
        const QVariantMap fields = value.toMap();
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            const int index = meta->indexOfProperty(field.key().toUtf8().constData());
            if (index < 0 || !meta->property(index).writeOnGadget(result.data(), field.value())) {
                fail(QStringLiteral("TestHooks.set: %1 has no field %2 taking %3")
                         .arg(QString::fromUtf8(type.name()), field.key(), field.value().toString()));
                return std::nullopt;
            }
        }
        return result;
    }

    std::unique_ptr<zendrift::app::RowsModel> model_of(const QObject& global, const QString& property,
                                                       const QVariant& value) {
        const zendrift::testing_support::RowShape* shape =
            zendrift::testing_support::model_rows(*global.metaObject(), property.toStdString());
        if (shape == nullptr) {
            fail(QStringLiteral("TestHooks: no row type is known for the model %1.%2")
                     .arg(QString::fromUtf8(global.metaObject()->className()), property));
            return nullptr;
        }
        return model(value, *shape);
    }

    // The rows given, with the shape's roles; null after a failure. Nested
    // models are shared, as the application's nested lists are (row_roles.hpp).
    std::unique_ptr<zendrift::app::RowsModel> model(const QVariant& value,
                                                    const zendrift::testing_support::RowShape& shape) {
        using zendrift::testing_support::RoleShape;
        const QString rows_of = QString::fromUtf8(shape.type);
        // A script's array arrives as a QJSValue.
        const QVariant list = value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
        if (list.typeId() != QMetaType::QVariantList) {
            fail(QStringLiteral("TestHooks: the rows of %1 are no list: %2").arg(rows_of, list.toString()));
            return nullptr;
        }
        QList<QByteArray> roles;
        for (const RoleShape& role : shape.roles) roles.append(role.name);
        std::vector<zendrift::app::RowsModel::Row> values;
        std::vector<std::shared_ptr<zendrift::app::RowsModel>> children;
        for (const QVariant& row : list.toList()) {
            if (row.typeId() != QMetaType::QVariantMap) {
                fail(QStringLiteral("TestHooks: a row of %1 is no object: %2").arg(rows_of, row.toString()));
                return nullptr;
            }
            const QVariantMap fields = row.toMap();
            for (auto field = fields.begin(); field != fields.end(); ++field) {
                if (shape.role(field.key().toUtf8()) == nullptr) {
                    fail(QStringLiteral("TestHooks: the rows of %1 have no role %2").arg(rows_of, field.key()));
                    return nullptr;
                }
            }
            zendrift::app::RowsModel::Row line;
            for (const RoleShape& role : shape.roles) {
                const QVariant given = fields.value(QString::fromUtf8(role.name));
                const bool absent = !given.isValid() || given.typeId() == QMetaType::Nullptr;
                if (role.rows) {
                    std::unique_ptr<zendrift::app::RowsModel> nested = model(absent ? QVariantList() : given, *role.rows);
                    if (!nested) return nullptr;
                    children.push_back(std::move(nested));
                    line.push_back(QVariant::fromValue(static_cast<QObject*>(children.back().get())));
                } else if (absent || !role.default_value.isValid()) {
                    line.push_back(absent ? role.default_value : given);
                } else {
                    QVariant converted = given;
                    if (!converted.convert(role.default_value.metaType())) {
                        fail(QStringLiteral("TestHooks: the role %1 of %2 cannot be a %3: %4")
                                 .arg(QString::fromUtf8(role.name), rows_of,
                                      QString::fromUtf8(role.default_value.metaType().name()), given.toString()));
                        return nullptr;
                    }
                    line.push_back(converted);
                }
            }
            values.push_back(std::move(line));
        }
        auto result = std::make_unique<zendrift::app::RowsModel>(roles, std::move(values));
        result->keep_children(std::move(children));
        return result;
    }

    void fail(const QString& message) { engine_.throwError(message); }

    QQmlEngine& engine_;
    bool fonts_registered_;
    QStringList opened_urls_;
};

class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine* engine) {
        static const bool fonts_registered = zendrift::ui::register_fonts();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("TestHooks"), new TestHooks(*engine, fonts_registered));
    }
};

}  // namespace

// Offscreen unless ZENDRIFT_UI_TEST_PLATFORM names a platform (scripts/test:
// xcb), never a shell's QT_QPA_PLATFORM: windows sharing a display take the
// keyboard from each other. There CTest gives each test an X server ("id:N,slots:1").
int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("ZENDRIFT_UI_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    for (const QByteArray& field : qgetenv("CTEST_RESOURCE_GROUP_0_DISPLAY").split(',')) {
        if (field.startsWith("id:")) qputenv("DISPLAY", ":" + field.mid(3));
    }
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "zendrift_ui", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "main.moc"
