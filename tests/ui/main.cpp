// Qt Quick tests of the interface modules, over the application's real
// globals. The globals' properties that only the application writes are
// written here through TestHooks.set, on the instances the QML engine hands out.

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMetaType>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/globals/rows_model.hpp"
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
    // A record takes the fields given (the others keep their defaults); a
    // model takes one row per object, its roles named by the objects' keys.
    // A name or value that does not fit throws in the calling test.
    Q_INVOKABLE void set(QObject* global, const QString& property, const QVariant& value) {
        if (global == nullptr) return fail(QStringLiteral("TestHooks.set: no global for %1").arg(property));
        const QMetaMethod writer = writer_of(*global->metaObject(), "write_" + property.toUtf8());
        if (!writer.isValid()) {
            return fail(QStringLiteral("TestHooks.set: %1 has no property %2")
                            .arg(QString::fromUtf8(global->metaObject()->className()), property));
        }
        const QMetaType type = writer.parameterMetaType(0);
        if (type == QMetaType::fromType<QAbstractItemModel*>()) {
            std::unique_ptr<QAbstractItemModel> rows = model(value);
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

    // A model of its own, as the application builds one, for a component
    // placed without a global: TestHooks.rows([{ name: "Tank", sections: [{ name: "Early" }] }])
    Q_INVOKABLE QObject* rows(const QVariant& value) {
        QObject* rows = model(value).release();
        QJSEngine::setObjectOwnership(rows, QJSEngine::JavaScriptOwnership);
        return rows;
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

    // A list of objects among a row's values is a nested model, shared as
    // the application's nested lists are (row_roles.hpp).
    static std::unique_ptr<zendrift::app::RowsModel> model(const QVariant& value) {
        const QVariantList rows = value.toList();
        QList<QByteArray> roles;
        for (const QVariant& row : rows) {
            const QVariantMap fields = row.toMap();
            for (auto field = fields.begin(); field != fields.end(); ++field) {
                if (!roles.contains(field.key().toUtf8())) roles.append(field.key().toUtf8());
            }
        }
        std::vector<zendrift::app::RowsModel::Row> values;
        std::vector<std::shared_ptr<zendrift::app::RowsModel>> children;
        for (const QVariant& row : rows) {
            const QVariantMap fields = row.toMap();
            zendrift::app::RowsModel::Row line;
            for (const QByteArray& role : roles) {
                const QVariant field = fields.value(QString::fromUtf8(role));
                if (is_list_of_rows(field)) {
                    children.push_back(model(field));
                    line.push_back(QVariant::fromValue(static_cast<QObject*>(children.back().get())));
                } else {
                    line.push_back(field);
                }
            }
            values.push_back(std::move(line));
        }
        auto result = std::make_unique<zendrift::app::RowsModel>(roles, std::move(values));
        result->keep_children(std::move(children));
        return result;
    }

    static bool is_list_of_rows(const QVariant& value) {
        if (value.typeId() != QMetaType::QVariantList) return false;
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(),
                           [](const QVariant& each) { return each.typeId() == QMetaType::QVariantMap; });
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

QUICK_TEST_MAIN_WITH_SETUP(zendrift_ui, Setup)

#include "main.moc"
