// Keyed rows take a fresh copy of their list in place: removals, moves,
// insertions and changed rows only, each a signal the model tester accepts
// and that keeps the views' persistent indexes on their rows; a copy that
// shares almost nothing resets. The pictures and nested models the rows hand
// out stay alive while shown, and the globals keep one model per list.

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/globals/globals_holder.hpp"
#include "app/globals/kept_row.hpp"
#include "app/globals/row_roles.hpp"

namespace zendrift::app {
namespace {

struct Tile {
    std::string name;
};

// A keyed row with one plain value, one picture and one nested list. Its roles count from
// Qt::UserRole + 1 in the order given below, and serial_of and tiles_of rely on "icon" being the
// third and "tiles" the fourth.
struct Line {
    std::string id;
    std::string text;
    std::optional<images::Picture> icon;
    std::vector<Tile> tiles;
};

}  // namespace

ZENDRIFT_ROLES(Tile, role("name", &R::name));
ZENDRIFT_ROLES(Line, role("id", &R::id), role("text", &R::text), role("icon", &R::icon), role("tiles", &R::tiles));
// Rows are matched between two copies by their "id"; everything else about a row may change and it
// stays the same row.
ZENDRIFT_ROW_KEY(Line, "id");

namespace {

// "b=2" is the row of key b showing "2"; a row without "=" shows "1".
using Lines = std::vector<std::string>;

// "b=2" gives the key "b" and the text "2"; "b" gives "b" and "1".
std::pair<QString, QString> parse(const std::string& line) {
    const QString text = QString::fromStdString(line);
    const qsizetype equals = text.indexOf('=');
    if (equals < 0) return {text, QStringLiteral("1")};
    return {text.left(equals), text.mid(equals + 1)};
}

std::unique_ptr<RowsModel> keyed(const Lines& lines) {
    std::vector<RowsModel::Row> rows;
    for (const std::string& line : lines) {
        const auto [key, text] = parse(line);
        // Values stand in the order of the role list handed over below: key first, text second.
        rows.push_back({key, text});
    }
    auto model = std::make_unique<RowsModel>(QList<QByteArray>{"id", "text"}, std::move(rows));
    EXPECT_TRUE(model->key_by("id"));
    return model;
}

// The inverse of parse, read through the model's public interface: the text "1" is left out again,
// so "b=2" comes back as "b=2" and "b" as "b". A case must therefore not write "b=1", which would
// come back as "b".
Lines shown(const QAbstractItemModel& model) {
    Lines lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString key = model.data(model.index(row, 0), Qt::UserRole + 1).toString();
        const QString text = model.data(model.index(row, 0), Qt::UserRole + 2).toString();
        lines.push_back((text == "1" ? key : key + "=" + text).toStdString());
    }
    return lines;
}

// What the views were told, in rows.
struct Told {
    // The three counts are of rows, not of signals, so the model may report neighbouring rows in
    // one range or one by one without changing the result.
    int removed = 0;
    int inserted = 0;
    int moved = 0;
    std::set<std::string> changed;  // keys of the rows whose text changed
    bool reset = false;
    bool operator==(const Told&) const = default;
};

// Found by the test library through the argument's namespace; a failed comparison then prints
// these figures instead of raw bytes.
void PrintTo(const Told& told, std::ostream* out) {
    *out << "removed " << told.removed << ", inserted " << told.inserted << ", moved " << told.moved << ", changed {";
    for (const std::string& key : told.changed) *out << key << ' ';
    *out << "}, reset " << told.reset;
}

struct UpdateCase {
    const char* name;
    Lines before;
    Lines after;
    // Fields a case does not name keep their defaults, so an empty one demands complete silence
    // from the model.
    Told told;
};

void PrintTo(const UpdateCase& c, std::ostream* out) { *out << c.name; }

class RowsModelUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(RowsModelUpdate, TellsTheViewsOnlyWhatChangedAndKeepsTheirIndexesOnTheirRows) {
    const UpdateCase& c = GetParam();
    std::unique_ptr<RowsModel> model = keyed(c.before);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::map<std::string, QPersistentModelIndex> places;
    // One persistent index for each key, as a view would hold it. emplace ignores a key it already
    // has, so of two rows "a" and "a=2" the first is followed; the search at the end also takes
    // the first.
    for (int row = 0; row < model->rowCount(); ++row) places.emplace(c.before[row].substr(0, c.before[row].find('=')), model->index(row, 0));

    Told told;
    QObject::connect(model.get(), &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) { told.removed += last - first + 1; });
    QObject::connect(model.get(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { told.inserted += last - first + 1; });
    QObject::connect(model.get(), &QAbstractItemModel::rowsMoved,
                     [&](const QModelIndex&, int first, int last) { told.moved += last - first + 1; });
    QObject::connect(model.get(), &QAbstractItemModel::modelReset, [&] { told.reset = true; });
    QObject::connect(model.get(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                         // Each signal must name a single row, as otherwise recording the key of
                         // "from" would miss the rest of the range.
                         EXPECT_EQ(from, to);
                         EXPECT_EQ(roles, QList<int>{Qt::UserRole + 2}) << "only the text changed";
                         // The key is read while the signal is being handled, so the row must
                         // already stand at the index it is reported under.
                         told.changed.insert(from.data(Qt::UserRole + 1).toString().toStdString());
                     });
    QSignalSpy counted(model.get(), &RowsModel::count_changed);

    // The listeners are connected before this point, so they hear all that the update does. The
    // fresh model has no tester and no listener, as it serves merely as the source.
    std::unique_ptr<RowsModel> fresh = keyed(c.after);
    ASSERT_TRUE(model->update(*fresh));

    EXPECT_EQ(shown(*model), c.after);
    EXPECT_EQ(told, c.told);
    // The count is announced once when the sizes differ, however many ranges were removed or
    // inserted, and not at all when they are equal: two rows out and two in leaves four and stays
    // silent.
    EXPECT_EQ(counted.count(), c.before.size() == c.after.size() ? 0 : 1);
    EXPECT_EQ(model->property("count").toInt(), static_cast<int>(c.after.size()));
    // A view's place on a row (its delegate, the current row) follows the row.
    for (const auto& [key, place] : places) {
        const auto now = std::find_if(c.after.begin(), c.after.end(),
                                      [&key](const std::string& line) { return line.substr(0, line.find('=')) == key; });
        // After a reset all earlier indexes are invalid, even that of a key which is present in
        // both lists.
        if (now == c.after.end() || c.told.reset) {
            EXPECT_FALSE(place.isValid()) << key;
        } else {
            // A surviving row's index must have moved along: when "a" goes from first to last of
            // five, its index goes from 0 to 4.
            EXPECT_EQ(place.row(), now - c.after.begin()) << key;
        }
    }
}

// The expected moves are the fewest possible: reversing four rows takes three, as one can stay
// put. In the combined case a and d go, x comes, f moves to the front, and b and e change in
// place. One shared row in four leads to a reset while two in four do not; going from or to an
// empty list counts as plain insertions or removals.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowsModelUpdate,
    ::testing::Values(
        UpdateCase{"the same rows", {"a", "b", "c"}, {"a", "b", "c"}, {}},
        UpdateCase{"one row changed", {"a", "b", "c"}, {"a", "b=2", "c"}, {.changed = {"b"}}},
        UpdateCase{"new rows on top and in the middle", {"a", "b", "c"}, {"n", "o", "a", "m", "b", "c"}, {.inserted = 3}},
        UpdateCase{"rows gone at both ends and between", {"a", "b", "c", "d", "e", "f", "g"}, {"b", "c", "e", "f"},
                   {.removed = 3}},
        UpdateCase{"the first row moved last", {"a", "b", "c", "d", "e"}, {"b", "c", "d", "e", "a"}, {.moved = 1}},
        UpdateCase{"the last row moved first", {"a", "b", "c", "d", "e"}, {"e", "a", "b", "c", "d"}, {.moved = 1}},
        UpdateCase{"reversed", {"a", "b", "c", "d"}, {"d", "c", "b", "a"}, {.moved = 3}},
        UpdateCase{"removed, moved, inserted and changed at once",
                   {"a", "b", "c", "d", "e", "f"},
                   {"f", "b=2", "x", "c", "e=3"},
                   {.removed = 2, .inserted = 1, .moved = 1, .changed = {"b", "e"}}},
        UpdateCase{"a moved row that also changed", {"a", "b", "c"}, {"c=2", "a", "b"}, {.moved = 1, .changed = {"c"}}},
        UpdateCase{"a repeated key, each occurrence a row of its own", {"a", "a=2", "b"}, {"a", "b", "a=2"}, {.moved = 1}},
        UpdateCase{"from no rows", {}, {"a", "b"}, {.inserted = 2}},
        UpdateCase{"to no rows", {"a", "b"}, {}, {.removed = 2}},
        UpdateCase{"another list sharing one row in four", {"a", "b", "c", "d"}, {"w", "x", "y", "a"}, {.reset = true}},
        UpdateCase{"half of the rows kept", {"a", "b", "c", "d"}, {"a", "b", "x", "y"}, {.removed = 2, .inserted = 2}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names may hold just letters, digits and underscores, so "the same rows" becomes
        // "the_same_rows". The cast is needed because isalnum is undefined for negative values.
        // Two cases must not end up with the same name.
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(RowsModelFreshCopy, RefusesUnkeyedRowsAndOtherRolesAndChangesNothing) {
    std::unique_ptr<RowsModel> model = keyed({"a", "b"});
    // Asking for a role that does not exist fails and leaves the earlier key in force, as the next
    // line shows.
    EXPECT_FALSE(model->key_by("nothing"));
    EXPECT_TRUE(model->keyed());
    RowsModel unkeyed(QList<QByteArray>{"id", "text"}, std::vector<RowsModel::Row>{{QString("a"), QString("1")}});
    // The key is needed on both sides: an unkeyed copy is refused, and so is a keyed copy offered
    // to an unkeyed model.
    EXPECT_FALSE(model->update(unkeyed));
    EXPECT_FALSE(unkeyed.update(*model));
    RowsModel other_roles(QList<QByteArray>{"id"}, std::vector<RowsModel::Row>{{QString("a")}});
    // This model has a valid key, so the refusal that follows can be due to nothing but its
    // different roles.
    ASSERT_TRUE(other_roles.key_by("id"));
    EXPECT_FALSE(model->update(other_roles));
    std::unique_ptr<RowsModel> keyed_by_text = keyed({"a"});
    // Same roles, but matched by another one; the keys of the two lists would not mean the same
    // thing.
    ASSERT_TRUE(keyed_by_text->key_by("text"));
    EXPECT_FALSE(model->update(*keyed_by_text));
    EXPECT_EQ(shown(*model), (Lines{"a", "b"}));
}

// Each call decodes anew, so two calls of square(10) give equal pixels under different serials.
images::Picture square(std::uint8_t red) { return *images::Picture::from_rgba(1, 1, {red, 0, 0, 255}); }

// The third role is the icon, and its address ends in the serial. A row without a picture has an
// empty address, which gives 0.
std::uint64_t serial_of(const QAbstractItemModel& model, int row) {
    return model.data(model.index(row, 0), Qt::UserRole + 3).toString().section('/', -1).toULongLong();
}

QAbstractItemModel* tiles_of(const QAbstractItemModel& model, int row) {
    return qobject_cast<QAbstractItemModel*>(model.data(model.index(row, 0), Qt::UserRole + 4).value<QObject*>());
}

// Typed rows: what row_roles.hpp builds, pictures and nested lists included.
TEST(RowsModelFreshCopy, KeepsThePicturesAndNestedModelsShownAndLetsTheOthersGoOnceTheViewsMovedOn) {
    std::vector<Line> lines{{"a", "1", square(200), {{"Mystic Burst"}}}, {"b", "1", square(10), {{"Kinetic Dash"}}},
                            {"c", "1", std::nullopt, {{"Slowing Hex"}}}};
    std::unique_ptr<RowsModel> model = to_model(lines);
    ASSERT_TRUE(model->keyed());
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::uint64_t red = serial_of(*model, 0);
    const std::uint64_t blue = serial_of(*model, 1);
    // Watched through QPointers, as two of these three nested models are expected to vanish during
    // the test.
    QPointer<QAbstractItemModel> a_tiles = tiles_of(*model, 0);
    QPointer<QAbstractItemModel> b_tiles = tiles_of(*model, 1);
    QPointer<QAbstractItemModel> c_tiles = tiles_of(*model, 2);

    // A fresh copy: a keeps its equal tiles and its picture (the same decoded
    // buffer), b has other tiles, another text and a new decoding of its
    // pixels, c is gone.
    lines[1] = {"b", "2", square(10), {{"Slowing Hex"}}};
    // Drops c from the fresh copy; b was replaced above and a is left untouched, so it still
    // shares its decoded buffer with the row shown.
    lines.pop_back();
    QList<QList<int>> changes;
    QObject::connect(model.get(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex&, const QModelIndex&, const QList<int>& roles) { changes.push_back(roles); });
    {
        // The fresh model is destroyed at the end of this block. What the updated rows show from
        // it, such as the new tiles of b, must therefore have been taken over by then.
        std::unique_ptr<RowsModel> fresh = to_model(lines);
        ASSERT_TRUE(model->update(*fresh));
    }
    ASSERT_EQ(model->rowCount(), 2);
    // The fresh copy brought its own nested model for a, with equal rows. Taking that one would
    // rebuild the views of a for nothing, so the pointer must be the earlier one.
    EXPECT_EQ(tiles_of(*model, 0), a_tiles.data()) << "equal nested rows keep the nested model shown";
    EXPECT_EQ(serial_of(*model, 0), red);
    ASSERT_EQ(changes.size(), 1) << "a did not change";
    // One signal for b with text, icon and tiles. The icon is listed although its pixels are
    // equal, because the new decoding has another address; the id is the key and is absent.
    EXPECT_EQ(changes[0], (QList<int>{Qt::UserRole + 2, Qt::UserRole + 3, Qt::UserRole + 4}));
    QAbstractItemModel* new_tiles = tiles_of(*model, 1);
    ASSERT_NE(new_tiles, b_tiles.data());
    EXPECT_EQ(new_tiles->data(new_tiles->index(0, 0), Qt::UserRole + 1).toString(), "Slowing Hex");
    const std::uint64_t new_blue = serial_of(*model, 1);
    EXPECT_NE(new_blue, blue);
    EXPECT_TRUE(kept_picture(new_blue).has_value());

    // What the rows showed until now lasts until the event loop turns.
    EXPECT_FALSE(b_tiles.isNull());
    EXPECT_FALSE(c_tiles.isNull());
    EXPECT_TRUE(kept_picture(blue).has_value());
    // No event loop runs in the test, so the posted events are sent by hand; this is the point
    // where the model gives up what it still held of b and c.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(b_tiles.isNull());
    EXPECT_TRUE(c_tiles.isNull());
    EXPECT_FALSE(kept_picture(blue).has_value());
    // What is still on show must survive the same turn: the tiles of a, its picture and the new
    // picture of b.
    EXPECT_FALSE(a_tiles.isNull());
    EXPECT_TRUE(kept_picture(red).has_value());
    EXPECT_TRUE(kept_picture(new_blue).has_value());
}

TEST(RowsModelFreshCopy, ARowKeptBeforeAFreshCopyStaysAsItWasAndOneKeptAfterIsTheFreshRow) {
    std::unique_ptr<RowsModel> model = to_model(std::vector<Line>{{"a", "1", square(10), {{"Kinetic Dash"}}}});
    const std::uint64_t blue = serial_of(*model, 0);
    QPointer<QAbstractItemModel> tiles = tiles_of(*model, 0);
    // Kept before the update, so this object and the model share the old tiles and the old picture
    // for a while.
    std::unique_ptr<QObject> before(model->keep(0));
    {
        std::unique_ptr<RowsModel> fresh = to_model(std::vector<Line>{{"a", "2", square(10), {{"Slowing Hex"}}}});
        ASSERT_TRUE(model->update(*fresh));
    }
    // After this the model has let go of the old values and the kept row is their sole holder,
    // which is what the checks below need in order to mean anything.
    QCoreApplication::sendPostedEvents();
    auto* kept = qobject_cast<KeptRow*>(before.get());
    EXPECT_EQ(kept->value("text").toString(), "1");
    ASSERT_FALSE(tiles.isNull());
    EXPECT_EQ(kept->value("tiles").value<QObject*>(), tiles.data());
    EXPECT_EQ(tiles->data(tiles->index(0, 0), Qt::UserRole + 1).toString(), "Kinetic Dash");
    EXPECT_TRUE(kept_picture(blue).has_value());
    // Here the release is immediate, without another turn of events: the kept row was the last
    // holder.
    before.reset();
    EXPECT_TRUE(tiles.isNull());
    EXPECT_FALSE(kept_picture(blue).has_value());

    std::unique_ptr<QObject> after(model->keep(0));
    QPointer<QAbstractItemModel> fresh_tiles = tiles_of(*model, 0);
    EXPECT_EQ(qobject_cast<KeptRow*>(after.get())->value("text").toString(), "2");
    EXPECT_EQ(qobject_cast<KeptRow*>(after.get())->value("tiles").value<QObject*>(), fresh_tiles.data());
    // The other order of endings: the model goes first, and the tiles it took from the fresh copy
    // stay for as long as the kept row does.
    model.reset();
    EXPECT_FALSE(fresh_tiles.isNull());
    after.reset();
    EXPECT_TRUE(fresh_tiles.isNull());
}

TEST(GlobalKeyedModels, KeyedRowsUpdateTheModelShownAndOtherRowsReplaceIt) {
    GlobalsHolder holder;
    FriendsState* friends = holder.friends_state();
    QSignalSpy notified(friends, &FriendsState::ladder_rows_changed);
    friends->set_ladder_rows(keyed({"a", "b"}));
    // Taken after the first write, so the comparison below is with the model that this write left
    // in place.
    QAbstractItemModel* first = friends->ladder_rows();
    // The tester has the model as its parent, so it watches for as long as the model lives and is
    // deleted with it.
    new QAbstractItemModelTester(first, QAbstractItemModelTester::FailureReportingMode::Fatal, first);

    friends->set_ladder_rows(keyed({"b", "a=2", "c"}));
    EXPECT_EQ(friends->ladder_rows(), first) << "a fresh copy updates the model the views show";
    EXPECT_EQ(shown(*first), (Lines{"b", "a=2", "c"}));
    // One notification for each of the two writes, although the second left the pointer as it was.
    EXPECT_EQ(notified.count(), 2) << "every write notifies, for the bindings that count rows";

    QPointer<QAbstractItemModel> watch(first);
    // A single role and no key, so this list cannot be taken in place and the model itself has to
    // change.
    friends->set_ladder_rows(std::make_unique<RowsModel>(QList<QByteArray>{"id"}, std::vector<RowsModel::Row>{}));
    EXPECT_NE(friends->ladder_rows(), first) << "other roles: a new model";
    EXPECT_EQ(notified.count(), 3);
    // The replaced model is deleted later, not at once, so that views can move off it. With no
    // event loop running, a plain sendPostedEvents() would leave such deletions waiting, hence the
    // event type is named.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

}  // namespace
}  // namespace zendrift::app
