// The interface globals: change-only notifications, whole-model replacement,
// one handler per callback, QML reading the very objects C++ writes, and the
// states and records QML reads by name.

#include <QAbstractItemModelTester>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/globals/globals_holder.hpp"
#include "app/globals/rows_model.hpp"

namespace zendrift::app {
namespace {

// Checks interface globals from both sides: C++ tests write through a GlobalsHolder and count
// change signals, inspect replaced models or count handler calls, while QML tests attach a holder
// to an engine and compare what bindings and functions see with what C++ wrote. Each test builds
// its own holder, so no state carries over. A PropertyCase is one row of the change-signal test:
// how to write a property at step 1 or 2, which signal should follow, and which object emits it.
// The QML tests attach the holder before creating any object.
struct PropertyCase {
    // Shown only in failure messages; the generated test names use the case's index instead.
    const char* name;
    // Writes the first value, a different one, then the second one again.
    std::function<void(GlobalsHolder&, int step)> write;
    // Bare signal name, without arguments: the test turns view_state_changed into
    // 2view_state_changed(), so only a signal with no parameters matches.
    const char* notify;
    // A function rather than a pointer, because the holder does not exist until the test body
    // runs. It has to return the same object that write changes, or the spy counts nothing.
    std::function<QObject*(GlobalsHolder&)> global;
};

class GlobalsTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(GlobalsTest, NotifiesOncePerChangeAndNotOnAnEqualWrite) {
    GlobalsHolder holder;
    const PropertyCase& c = GetParam();
    // The leading 2 is what Qt's SIGNAL() macro puts before a signature, needed here because the
    // name is only known at run time.
    QSignalSpy spy(c.global(holder), QByteArray("2") + c.notify + "()");
    // Stops on a signal name that does not exist, which would otherwise show up only as a puzzling
    // count of zero.
    ASSERT_TRUE(spy.isValid()) << c.notify;
    // Step 1 has to differ from the property's initial value, since this first write must supply
    // the single notification counted after the repeat.
    c.write(holder, 1);
    c.write(holder, 1);
    EXPECT_EQ(spy.count(), 1) << c.name;
    // Step 2 differs from step 1, so the total goes from 1 to 2; a setter that stopped notifying
    // after its first change would stay at 1.
    c.write(holder, 2);
    EXPECT_EQ(spy.count(), 2) << c.name;
}

// The cases differ in how equality is decided: plain values, records and a list of strings. For
// rank_brackets, step 1 passes a fresh list holding "1" both times, so equal contents must count
// as no change. Tests are named by index because the descriptive names contain spaces and
// brackets, which GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Properties, GlobalsTest,
    ::testing::Values(
        PropertyCase{"view_state (LoadState)",
                     [](GlobalsHolder& h, int s) {
                         h.player_state()->set_view_state(s == 1 ? LoadState::Loading : LoadState::Failed);
                     },
                     "view_state_changed", [](GlobalsHolder& h) -> QObject* { return h.player_state(); }},
        PropertyCase{"is_night (bool)", [](GlobalsHolder& h, int s) { h.theme()->set_is_night(s == 1); },
                     "is_night_changed", [](GlobalsHolder& h) -> QObject* { return h.theme(); }},
        PropertyCase{"available_version (string)",
                     [](GlobalsHolder& h, int s) { h.update_state()->set_available_version(QString::number(s)); },
                     "available_version_changed", [](GlobalsHolder& h) -> QObject* { return h.update_state(); }},
        PropertyCase{"win_rate (float)", [](GlobalsHolder& h, int s) { h.player_state()->set_win_rate(s * 0.25); },
                     "win_rate_changed", [](GlobalsHolder& h) -> QObject* { return h.player_state(); }},
        PropertyCase{"started_ago (record)",
                     [](GlobalsHolder& h, int s) {
                         // The unit stays Days while the count goes from 1 to 2, so the count
                         // alone has to make the records unequal.
                         h.match_detail_state()->set_started_ago({.count = s, .unit = RelativeTimeUnit::Days});
                     },
                     "started_ago_changed", [](GlobalsHolder& h) -> QObject* { return h.match_detail_state(); }},
        PropertyCase{"current_profile (record, one field changed)",
                     [](GlobalsHolder& h, int s) {
                         // Both steps carry account "7"; only is_favourite goes from false to
                         // true. Comparing records by account alone would miss the second change.
                         h.player_state()->set_current_profile({.account_text = "7", .is_favourite = s == 2});
                     },
                     "current_profile_changed", [](GlobalsHolder& h) -> QObject* { return h.player_state(); }},
        PropertyCase{"rank_brackets (model of string)",
                     [](GlobalsHolder& h, int s) { h.heroes_state()->set_rank_brackets({QString::number(s)}); },
                     "rank_brackets_changed", [](GlobalsHolder& h) -> QObject* { return h.heroes_state(); }},
        PropertyCase{"current_page (two-way)", [](GlobalsHolder& h, int s) { h.navigation()->set_current_page(s + 2); },
                     "current_page_changed", [](GlobalsHolder& h) -> QObject* { return h.navigation(); }}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(GlobalModels, AReplacementNotifiesAndShowsOnlyTheNewRows) {
    GlobalsHolder holder;
    FriendsState* friends = holder.friends_state();
    // In Fatal mode the tester aborts the run on a broken model rule, so the initial empty model
    // is checked as strictly as a filled one.
    QAbstractItemModelTester before(friends->ladder_rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(friends->ladder_rows()->rowCount(), 0);

    QSignalSpy spy(friends, &FriendsState::ladder_rows_changed);
    // The second row has one cell for two roles, which sets up the short-row check below.
    auto rows = std::make_unique<RowsModel>(QList<QByteArray>{"name", "matches_text"},
                                            std::vector<RowsModel::Row>{{QString("Ada"), QString("12")},
                                                                        {QString("Bo")}});
    // Built before the move, because rows can no longer be relied on to hold the model afterwards.
    QAbstractItemModelTester tester(rows.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    friends->set_ladder_rows(std::move(rows));
    ASSERT_EQ(spy.count(), 1);
    // Fetched again through the getter, since the model seen before the replacement is not the one
    // to inspect now.
    QAbstractItemModel* model = friends->ladder_rows();
    ASSERT_EQ(model->rowCount(), 2);
    // Role numbers are looked up by name, the way QML delegates address them. QHash::key returns 0
    // for a name it does not find, so a wrong name here would read role 0 instead of failing at
    // once.
    const int name = model->roleNames().key("name");
    const int matches = model->roleNames().key("matches_text");
    EXPECT_EQ(model->data(model->index(0, 0), name).toString(), "Ada");
    EXPECT_EQ(model->data(model->index(0, 0), matches).toString(), "12");
    // Row "Bo" has no second cell; reading it must give an invalid QVariant, not an out-of-range
    // access or the "12" of the row above.
    EXPECT_FALSE(model->data(model->index(1, 0), matches).isValid());

    // An empty model is a value of its own: no rows, not the previous ones.
    friends->set_ladder_rows(std::make_unique<RowsModel>(QList<QByteArray>{"name"}, std::vector<RowsModel::Row>{}));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(friends->ladder_rows()->rowCount(), 0);
}

TEST(GlobalCallbacks, HoldAtMostOneHandlerAndDoNothingWithout) {
    GlobalsHolder holder;
    PlayerState* player = holder.player_state();
    Q_EMIT player->search_submitted("nobody listens");  // no handler: nothing happens

    QStringList first;
    QStringList second;
    // Each handler writes to its own list, so the lists show which one ran for each emit.
    player->install(&PlayerState::search_submitted, [&first](const QString& text) { first << text; });
    Q_EMIT player->search_submitted("one");
    player->install(&PlayerState::search_submitted, [&second](const QString& text) { second << text; });
    Q_EMIT player->search_submitted("two");

    // Had the second install added a handler instead of replacing the first, this list would also
    // hold "two".
    EXPECT_EQ(first, QStringList{"one"});
    EXPECT_EQ(second, QStringList{"two"});
    EXPECT_EQ(player->installed_handlers(), 1);
}

TEST(GlobalsInQml, QmlReadsAndRaisesTheHolderAttachedToItsEngine) {
    GlobalsHolder holder;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    holder.attach(engine);
    // Set before the QML object exists, so page tests the initial read, while night, changed after
    // creation, tests that a binding follows the change signal.
    holder.navigation()->set_current_page(3);
    QString submitted;
    holder.player_state()->install(&PlayerState::search_submitted,
                                   [&submitted](const QString& text) { submitted = text; });

    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Zendrift.Globals
        QtObject {
            property int page: Navigation.current_page
            property bool night: Theme.is_night
            function submit() { PlayerState.search_submitted("Ada") }
        })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();


    EXPECT_EQ(object->property("page").toInt(), 3);
    holder.theme()->set_is_night(true);
    EXPECT_TRUE(object->property("night").toBool());
    // Runs the QML function directly on this thread, so the signal it raises has reached the C++
    // handler by the time the call returns.
    QMetaObject::invokeMethod(object.get(), "submit");
    EXPECT_EQ(submitted, "Ada");
    // The object goes before the engine it was created in. At the end of the scope the engine
    // follows, and the holder, declared first, goes last, so QML never outlives the globals it
    // refers to.
    object.reset();
}


// A component over the holder's globals, from QML text that imports them.
std::unique_ptr<QObject> create_in_qml(QQmlEngine& engine, const char* body) {
    // The component ends with this function, but the created object belongs to the caller and
    // lives on. It still needs the engine, which must outlive it.
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQml\nimport Zendrift.Globals\n") + body, QUrl());
    std::unique_ptr<QObject> object(component.create());
    // An EXPECT, because ASSERT macros return void and cannot be used in a function that returns a
    // value. Callers therefore assert on the result themselves.
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
}

TEST(GlobalStatesInQml, EveryNameReadsAsItsValueAndStatePropertiesCompareByName) {
    GlobalsHolder holder;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    holder.attach(engine);
    // The function looks values up by text, so C++ can ask for any name in a loop. The flags use
    // ===, which converts nothing: a state that reached QML as a string would never equal its enum
    // value.
    std::unique_ptr<QObject> object = create_in_qml(engine, R"(
        QtObject {
            function named(space, key) {
                const spaces = { LoadState, UiErrorCode, UpdateStatus, KeyStatus, RelativeTimeUnit }
                return spaces[space][key]
            }
            property bool player_failed: PlayerState.view_state === LoadState.Failed
            property bool key_refused: PlayerState.error_kind === UiErrorCode.SteamKeyRefused
            property bool update_refused: UpdateState.update_status === UpdateStatus.InstallerRefused
            property bool key_write_failed: SettingsState.key_status === KeyStatus.WriteFailed
            property bool days_ago: MatchDetailState.started_ago.unit === RelativeTimeUnit.Days
        })");
    ASSERT_TRUE(object);

    // A further state type has to be added both here and to the spaces object in the QML text, as
    // its name is looked up there.
    for (const QMetaObject* space : {&LoadState::staticMetaObject, &UiErrorCode::staticMetaObject,
                                     &UpdateStatus::staticMetaObject, &KeyStatus::staticMetaObject,
                                     &RelativeTimeUnit::staticMetaObject}) {
        const QMetaEnum values = space->enumerator(0);
        // Keeps what follows the last "::", so a class name such as a::LoadState becomes
        // LoadState, the key used in QML.
        const QString name = QString::fromUtf8(space->className()).section("::", -1);
        for (int i = 0; i < values.keyCount(); ++i) {
            QVariant read;
            // Untyped QML functions take and return QVariant, so the arguments and the result have
            // to be declared as exactly that type.
            QMetaObject::invokeMethod(object.get(), "named", Q_RETURN_ARG(QVariant, read), Q_ARG(QVariant, name),
                                      Q_ARG(QVariant, QString::fromUtf8(values.key(i))));
            EXPECT_EQ(read.toInt(), values.value(i)) << name.toStdString() << "." << values.key(i);
        }
    }

    const char* flags[] = {"player_failed", "key_refused", "update_refused", "key_write_failed", "days_ago"};
    // All flags must start false; otherwise the later check could pass without any binding having
    // been re-evaluated.
    for (const char* flag : flags) EXPECT_FALSE(object->property(flag).toBool()) << flag;
    holder.player_state()->set_view_state(LoadState::Failed);
    holder.player_state()->set_error_kind(UiErrorCode::SteamKeyRefused);
    holder.update_state()->set_update_status(UpdateStatus::InstallerRefused);
    holder.settings_state()->set_key_status(KeyStatus::WriteFailed);
    // The binding reads a field inside the record, yet it is the change signal of the whole
    // started_ago property that makes it run again.
    holder.match_detail_state()->set_started_ago({.count = 3, .unit = RelativeTimeUnit::Days});
    for (const char* flag : flags) EXPECT_TRUE(object->property(flag).toBool()) << flag;
}

// Every field of every record, read in QML by its name, against the value
// C++ wrote; a misspelt field reads as nothing.
TEST(GlobalRecordsInQml, EachFieldReadsByNameAndAMisspeltOneIsUndefined) {
    GlobalsHolder holder;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    holder.attach(engine);
    // Designated initialisers must follow the order in which the fields are declared, so
    // reordering a record's fields means reordering these lists too.
    holder.player_state()->set_current_profile({.account_text = "42", .initial = "A", .name = "Ada",
                                                .rank_text = "Oracle", .has_avatar = true, .avatar = "image://a/1",
                                                .has_rank_image = true, .rank_image = "image://a/2",
                                                .is_favourite = true, .is_me = true});
    holder.player_state()->set_player_hero({.last_played_count = 3, .last_played_unit = RelativeTimeUnit::Hours,
                                            .hero_icon = "image://a/3", .accuracy_text = "41 %",
                                            .damage_per_min_text = "1 200", .kda_text = "3,10", .matches_text = "12",
                                            .hero_name = "Haze", .souls_per_min_text = "800", .win_rate_text = "58 %",
                                            .win_fraction = 0.75f, .has_last_played = true});
    holder.heroes_state()->set_hero({.icon = "image://a/4", .id = "13", .name = "Haze", .win_rate = "51 %",
                                     .pick_rate = "9 %", .ban_rate = "2 %", .matches = "1 024", .win_ratio = 0.25f,
                                     .pick_ratio = 0.125f});
    holder.match_detail_state()->set_started_ago({.count = 5, .unit = RelativeTimeUnit::Months});
    std::unique_ptr<QObject> object = create_in_qml(engine, R"(
        QtObject {
            function field(record, name) {
                const records = { current_profile: PlayerState.current_profile, player_hero: PlayerState.player_hero,
                                  hero: HeroesState.hero, started_ago: MatchDetailState.started_ago }
                return records[record][name]
            }
            property var misspelt: PlayerState.current_profile.nmae
        })");
    ASSERT_TRUE(object);

    struct Record {
        // Used twice: as the Qt property name on the global and as the key in the QML records
        // object, so both must be spelt alike.
        const char* property;
        QObject* global;
    };
    const Record records[] = {{"current_profile", holder.player_state()},
                              {"player_hero", holder.player_state()},
                              {"hero", holder.heroes_state()},
                              {"started_ago", holder.match_detail_state()}};
    for (const Record& record : records) {
        // Holds a copy of the record, and has to stay alive through the loop because each field is
        // read from its storage.
        const QVariant value = record.global->property(record.property);
        const QMetaObject* type = value.metaType().metaObject();
        ASSERT_NE(type, nullptr) << record.property << " is no value type";
        // Without this, a record type exposing no properties would skip the loop and pass with
        // nothing compared.
        ASSERT_GT(type->propertyCount(), 1) << record.property;
        // The fields come from the record's own meta-object, so one added later is compared
        // without touching this test.
        for (int i = 0; i < type->propertyCount(); ++i) {
            const QMetaProperty field = type->property(i);
            QVariant read;
            QMetaObject::invokeMethod(object.get(), "field", Q_RETURN_ARG(QVariant, read),
                                      Q_ARG(QVariant, QString::fromUtf8(record.property)),
                                      Q_ARG(QVariant, QString::fromUtf8(field.name())));
            // Compared in the type QML read, so that an enum field is checked
            // as the whole number QML sees.
            QVariant written = field.readOnGadget(value.constData());
            // Checked before converting: undefined arrives as an invalid QVariant, which has no
            // type to convert to.
            ASSERT_TRUE(read.isValid()) << record.property << "." << field.name();
            ASSERT_TRUE(written.convert(read.metaType())) << record.property << "." << field.name();
            EXPECT_EQ(read, written) << record.property << "." << field.name();
        }
    }
    EXPECT_FALSE(object->property("misspelt").isValid());
}

}  // namespace
}  // namespace zendrift::app
