// Typed rows into list models: one role table per row type gives the role
// names and the values QML reads, nested lists become models of their own,
// and every model, the globals' first ones included, passes
// QAbstractItemModelTester.

#include <QAbstractItemModelTester>
#include <QMetaProperty>
#include <QPointer>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/globals/globals_holder.hpp"
#include "app/globals/kept_row.hpp"
#include "app/globals/row_roles.hpp"
#include "domain/game_records.hpp"

namespace zendrift::app {
namespace {

// Eight bytes match two RGBA pixels, so the optional holds a picture and may be dereferenced. Each
// call makes a buffer of its own, which matters wherever picture addresses are compared.
images::Picture two_pixels() {
    return *images::Picture::from_rgba(2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
}

struct ItemCell {
    std::string name;
    std::uint32_t cost = 0;
};

// One member for each kind of value a role table has to convert: signed and unsigned integers,
// both floating types, a flag, an enum, optionals, a picture, a list of texts and a list of rows.
// The test fills it by position, so the order of the members matters.
struct MatchLine {
    std::string hero;
    std::int32_t kills = 0;
    std::uint32_t souls = 0;
    std::uint64_t duration = 0;
    double win_ratio = 0;
    float share = 0;
    bool won = false;
    domain::Outcome outcome = domain::Outcome::Win;
    std::optional<std::string> note;
    std::optional<images::Picture> portrait;
    images::Picture badge = two_pixels();
    std::vector<std::string> tags;
    std::vector<ItemCell> items;
};

}  // namespace

ZENDRIFT_ROLES(ItemCell, role("name", &R::name), role("cost", &R::cost));
// The order of the roles sets their numbers, from Qt::UserRole + 1 for "hero" to Qt::UserRole + 13
// for "items". Inserting one in the middle shifts those after it.
ZENDRIFT_ROLES(MatchLine, role("hero", &R::hero), role("kills", &R::kills), role("souls", &R::souls),
               role("duration", &R::duration), role("win_ratio", &R::win_ratio), role("share", &R::share),
               role("won", &R::won), role("outcome", &R::outcome), role("note", &R::note),
               role("portrait", &R::portrait), role("badge", &R::badge), role("tags", &R::tags),
               role("items", &R::items));

namespace {

// Finds the role number by its name, as the name is what QML uses. For an unknown name the reverse
// lookup gives 0, which is Qt::DisplayRole, so a misspelt role does not fail here but reads
// another one.
QVariant cell(const QAbstractItemModel& model, int row, const char* role) {
    return model.data(model.index(row, 0), model.roleNames().key(role));
}

TEST(RowRoles, EachMemberReachesItsRoleAsQmlReadsIt) {
    // Made once and given to both rows; the member's default would create a separate buffer, and
    // so another address, for each.
    const images::Picture badge = two_pixels();
    std::vector<MatchLine> lines(2);
    lines[0] = {"Zo\u00EB", -3, 4'000'000'000u, std::uint64_t{1} << 40, 0.625, 0.5f, true, domain::Outcome::Loss,
                "note", std::nullopt, badge, {"A", "\u00C9t\u00E9"}, {{"Mystic Burst", 1250}, {"Kinetic Dash", 500}}};
    // All other members of the second row keep their defaults, which supplies the cases of a
    // missing note and an empty item list.
    lines[1].hero = "Seven";
    lines[1].badge = badge;

    std::unique_ptr<RowsModel> model = to_model(lines);
    // In fatal mode the tester ends the process at the first breach of the model rules, so it
    // needs no expectation of its own.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(model->roleNames().size(), 13);
    EXPECT_EQ(model->roleNames().value(Qt::UserRole + 1), "hero");  // in the table's order
    EXPECT_EQ(model->roleNames().value(Qt::UserRole + 13), "items");
    ASSERT_EQ(model->rowCount(), 2);

    EXPECT_EQ(cell(*model, 0, "hero").toString(), QString::fromUtf8("Zo\u00EB"));
    EXPECT_EQ(cell(*model, 0, "kills").toInt(), -3);
    EXPECT_EQ(cell(*model, 0, "souls").toLongLong(), 4'000'000'000LL);  // not wrapped to a negative int
    // 2 to the power of 40 does not fit in 32 bits, so a conversion through int would lose it.
    EXPECT_EQ(cell(*model, 0, "duration").toULongLong(), std::uint64_t{1} << 40);
    EXPECT_DOUBLE_EQ(cell(*model, 0, "win_ratio").toDouble(), 0.625);
    // 0.5 is exact in binary, so widening the float to a double changes nothing and an equal
    // comparison is fair.
    EXPECT_DOUBLE_EQ(cell(*model, 0, "share").toDouble(), 0.5);
    EXPECT_EQ(cell(*model, 0, "won").toBool(), true);
    EXPECT_EQ(cell(*model, 0, "outcome").toInt(), static_cast<int>(domain::Outcome::Loss));
    EXPECT_EQ(cell(*model, 0, "note").toString(), "note");
    EXPECT_FALSE(cell(*model, 1, "note").isValid());  // no value: undefined in QML
    EXPECT_EQ(cell(*model, 0, "portrait").toString(), "");  // no picture: the empty address
    EXPECT_EQ(cell(*model, 0, "tags").toStringList(), (QStringList{"A", QString::fromUtf8("\u00C9t\u00E9")}));

    // One decoded buffer, one address, whichever row shows it.
    const QString address = cell(*model, 0, "badge").toString();
    EXPECT_TRUE(address.startsWith("image://pictures/")) << address.toStdString();
    EXPECT_EQ(cell(*model, 1, "badge").toString(), address);

    // A nested list arrives in the variant as a QObject pointer and has to be cast back to a
    // model.
    auto* items = qobject_cast<QAbstractItemModel*>(cell(*model, 0, "items").value<QObject*>());
    ASSERT_NE(items, nullptr);
    QAbstractItemModelTester items_tester(items, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(items->rowCount(), 2);
    EXPECT_EQ(cell(*items, 1, "name").toString(), "Kinetic Dash");
    EXPECT_EQ(cell(*items, 1, "cost").toLongLong(), 500);
    // The second row was given no items, yet it hands out a model with no rows rather than null,
    // so QML can bind to it in the same way.
    auto* none = qobject_cast<QAbstractItemModel*>(cell(*model, 1, "items").value<QObject*>());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->rowCount(), 0);
    EXPECT_EQ(none->roleNames().size(), 2);  // an empty list still names its roles

    // The nested models go with their row's model.
    QPointer<QAbstractItemModel> watch(items);
    model.reset();
    EXPECT_TRUE(watch.isNull());
}

// The build overlay keeps the build it shows while the application replaces
// the builds with a fresh copy: the kept row outlives the model it came from.
TEST(RowRoles, AKeptRowOutlivesItsModelWithItsNestedModelsAndPictures) {
    std::vector<MatchLine> lines(1);
    lines[0].hero = "Seven";
    lines[0].items = {{"Mystic Burst", 1250}, {"Kinetic Dash", 500}};
    std::unique_ptr<RowsModel> model = to_model(lines);
    auto* items = qobject_cast<QAbstractItemModel*>(cell(*model, 0, "items").value<QObject*>());
    ASSERT_NE(items, nullptr);

    // keep() hands over a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<QObject> kept(model->keep(0));
    auto* row = qobject_cast<KeptRow*>(kept.get());
    ASSERT_NE(row, nullptr);
    const QString badge = row->value("badge").toString();
    // Set before the model goes, so the checks below can tell whether the nested model survived,
    // before anything is read through the plain pointer.
    QPointer<QAbstractItemModel> watch(items);
    model.reset();

    ASSERT_FALSE(watch.isNull()) << "the nested model went with the replaced model";
    EXPECT_EQ(row->value("items").value<QObject*>(), items);
    ASSERT_EQ(items->rowCount(), 2);
    EXPECT_EQ(cell(*items, 1, "name").toString(), "Kinetic Dash");
    EXPECT_EQ(row->value("hero").toString(), "Seven");
    // The picture behind the kept address is still handed out.
    const auto serial = badge.section('/', -1).toULongLong();
    ASSERT_TRUE(badge.startsWith("image://pictures/")) << badge.toStdString();
    EXPECT_TRUE(kept_picture(serial).has_value());
    kept.reset();
    // The source row in "lines" still owns the picture, yet its serial is forgotten. An address
    // lives as long as a model row or a kept row holds it, not as long as the pixels exist.
    EXPECT_FALSE(kept_picture(serial).has_value());
    EXPECT_TRUE(watch.isNull()) << "the last holder frees the nested model";
}

TEST(RowRoles, KeptRowsAreTheSameOnlyWithEqualValuesAndTheSameNestedModels) {
    std::vector<MatchLine> lines(2);
    lines[0].hero = "Seven";
    lines[0].win_ratio = 0.5;
    lines[0].items = {{"Mystic Burst", 1250}};
    // A full copy, same badge buffer included, so the two rows differ in nothing but the nested
    // model each is given.
    lines[1] = lines[0];
    std::unique_ptr<RowsModel> model = to_model(lines);
    // Built from the same rows before the ratio is changed, so its values are equal while its
    // nested models are its own.
    std::unique_ptr<RowsModel> fresh = to_model(lines);
    lines[0].win_ratio = std::nan("");
    std::unique_ptr<RowsModel> not_a_number = to_model(lines);

    const auto keep = [](const RowsModel& from, int row) { return std::unique_ptr<QObject>(from.keep(row)); };
    // The cast result is used without a check, so the first argument must be a kept row; the
    // second may be any object.
    const auto same = [](const std::unique_ptr<QObject>& a, const std::unique_ptr<QObject>& b) {
        return qobject_cast<KeptRow*>(a.get())->same_as(b.get());
    };
    const auto first = keep(*model, 0);
    // Two separate objects are compared here, so sameness rests on values and nested models and
    // not on the identity of the kept row.
    EXPECT_TRUE(same(first, keep(*model, 0))) << "the same row kept twice";
    EXPECT_FALSE(same(first, keep(*model, 1))) << "equal texts, other nested models";
    EXPECT_FALSE(same(first, keep(*fresh, 0))) << "a fresh copy of the same rows";
    // NaN compares unequal to itself, so even one and the same row, kept twice, counts as
    // different.
    EXPECT_FALSE(same(keep(*not_a_number, 0), keep(*not_a_number, 0))) << "a NaN ratio is never equal";
    EXPECT_FALSE(same(first, keep(*model, 7))) << "a row out of range keeps nothing";
    // For row 7 of a model with two rows, keep() returns an object without keys and not null, so a
    // caller can use the result without a null check.
    EXPECT_TRUE(qobject_cast<KeptRow*>(keep(*model, 7).get())->keys().isEmpty());
    EXPECT_FALSE(qobject_cast<KeptRow*>(first.get())->same_as(nullptr));
}

TEST(RowRoles, AnEmptyListStillNamesItsRoles) {
    // The role names come from the type's table, not from the first row, so a view can bind its
    // roles before any data has arrived.
    std::unique_ptr<RowsModel> model = to_model(std::vector<ItemCell>{});
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->roleNames().values().size(), 2);
    EXPECT_TRUE(model->roleNames().values().contains("cost"));
}

TEST(RowRoles, EveryModelOfTheGlobalsPassesTheModelTester) {
    // Declared before the testers, so it is destroyed after them and the models outlive what
    // watches them.
    GlobalsHolder holder;
    const std::vector<QObject*> globals{holder.app_info(),      holder.theme(),          holder.friends_state(),
                                        holder.heroes_state(),  holder.match_detail_state(), holder.navigation(),
                                        holder.player_state(),  holder.settings_state(), holder.update_state()};
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (QObject* global : globals) {
        const QMetaObject* meta = global->metaObject();
        // Starting at the offset leaves out inherited properties such as objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // A property that holds no model gives null here and is passed over, so a model added
            // to a global later is tested without changing this list.
            auto* model = qobject_cast<QAbstractItemModel*>(property.read(global).value<QObject*>());
            if (model == nullptr) continue;
            SCOPED_TRACE(std::string(meta->className()) + "::" + property.name());
            // The testers are stored so that they stay attached to the end of the test, beyond the
            // turn of the loop that made them.
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::Fatal));
            EXPECT_EQ(model->rowCount(), 0);
        }
    }
    // Guards against an empty success: if the loop found no model at all, none of its checks would
    // have run.
    EXPECT_FALSE(testers.empty());

    // A replacement is a typed model like any other.
    std::vector<ItemCell> cells{{"Mystic Burst", 1250}};
    holder.heroes_state()->set_hero_item_tiers(to_model(cells));
    QAbstractItemModelTester tester(holder.heroes_state()->hero_item_tiers(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(cell(*holder.heroes_state()->hero_item_tiers(), 0, "name").toString(), "Mystic Burst");
}

}  // namespace
}  // namespace zendrift::app
