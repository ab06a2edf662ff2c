/*
 * Ties model properties of the globals to the row shapes expected of them and compares the live
 * models with those shapes. `models_off_their_rows` walks each listed global's properties through
 * Qt's meta-object system, looks model properties up with `model_rows`, and hands the models that
 * have roles to `check`. `check` compares role names in order and calls itself for nested lists,
 * adding its messages to one vector passed down by reference. The table behind the lookup is built
 * on first use and stays unchanged afterwards.
 */
#include "app/support/model_rows.hpp"

#include <algorithm>

#include "app/features/loadout_rows.hpp"
#include "app/features/comparison_rows.hpp"
#include "app/features/friends_rows.hpp"
#include "app/features/heroes_rows.hpp"
#include "app/features/matches_rows.hpp"
#include "app/features/player_rows.hpp"
#include "app/features/search_rows.hpp"
#include <QAbstractItemModel>
#include <QMetaProperty>
#include <QObject>

#include "app/globals/friends_state.hpp"
#include "app/globals/globals_holder.hpp"
#include "app/globals/heroes_state.hpp"
#include "app/globals/match_detail_state.hpp"
#include "app/globals/player_state.hpp"

namespace zendrift::testing_support {
namespace {

struct ModelOfProperty {
    // Compared by address in `model_rows`, so this has to be the class's own `staticMetaObject`; a
    // subclass's meta-object does not match.
    const QMetaObject* global;
    // A view, not a copy: the entries point at string literals, which live as long as the program.
    std::string_view property;
    std::shared_ptr<const RowShape> rows;
};

// The row type each feature writes into each model property.
const std::vector<ModelOfProperty>& table() {
    using namespace app;
    // Built once, on the first call, because `shape_of` default-constructs a row of each type to
    // read its roles. Later calls return the same vector, so pointers into it stay good.
    static const std::vector<ModelOfProperty> entries = [] {
        // Shapes that several properties use are made once and shared: the ladder of a player's
        // hero and that of a hero's page must offer the same roles.
        const auto ladder = shape_of<view::HeroLadderEntry>("HeroLadderEntry");
        const auto tiers = shape_of<view::ItemTierData>("ItemTierRow");
        const auto builds = shape_of<view::BuildCard>("BuildSummary");
        const auto matchups = shape_of<view::MatchupRowData>("MatchupRow");
        return std::vector<ModelOfProperty>{
            {&PlayerState::staticMetaObject, "recent_form", shape_of<view::RecentFormEntry>("RecentFormEntry")},
            {&PlayerState::staticMetaObject, "activity_months", shape_of<view::ActivityMonth>("ActivityMonth")},
            {&PlayerState::staticMetaObject, "hero_stats_rows", shape_of<view::ProfileHeroRow>("ProfileHeroRow")},
            {&PlayerState::staticMetaObject, "history_rows", shape_of<view::HistoryRow>("MatchRowData")},
            {&PlayerState::staticMetaObject, "search_results",
             shape_of<app::features::search::PlayerSearchResultRow>("PlayerSearchResultRow")},
            {&PlayerState::staticMetaObject, "player_hero_items", tiers},
            {&PlayerState::staticMetaObject, "player_hero_builds", builds},
            {&PlayerState::staticMetaObject, "player_hero_ladder", ladder},
            {&MatchDetailState::staticMetaObject, "teams", shape_of<view::MatchTeamRow>("MatchTeamRow")},
            {&HeroesState::staticMetaObject, "hero_list_rows", shape_of<view::HeroListRow>("HeroListRow")},
            {&HeroesState::staticMetaObject, "hero_ladder", ladder},
            {&HeroesState::staticMetaObject, "hero_item_tiers", tiers},
            {&HeroesState::staticMetaObject, "hero_builds", builds},
            {&HeroesState::staticMetaObject, "strong_against_rows", matchups},
            {&HeroesState::staticMetaObject, "weak_against_rows", matchups},
            {&HeroesState::staticMetaObject, "best_with_rows", matchups},
            {&FriendsState::staticMetaObject, "ladder_rows", shape_of<view::FriendRow>("FriendRow")},
            {&FriendsState::staticMetaObject, "comparison_rows",
             shape_of<app::features::friends::comparing::ComparedPlayer>("ComparedPlayer")},
        };
    }();
    return entries;
}

// `roleNames()` is a hash without a stable order, so the names are put in ascending order of their
// role number. Numbers 258 "c", 256 "a" and 257 "b" come out as a, b, c.
QList<QByteArray> role_names(const QAbstractItemModel& model) {
    const QHash<int, QByteArray> names = model.roleNames();
    QList<int> keys = names.keys();
    std::sort(keys.begin(), keys.end());
    QList<QByteArray> ordered;
    for (int key : keys) ordered.append(names.value(key));
    return ordered;
}

// Adds one message per disagreement and leaves `faults` alone when the model agrees. Nested lists
// can only be reached through rows, so an empty model has just its own roles compared.
void check(const QAbstractItemModel& model, const RowShape& shape, const std::string& where,
           std::vector<std::string>& faults) {
    QList<QByteArray> expected;
    for (const RoleShape& role : shape.roles) expected.append(role.name);
    const QList<QByteArray> actual = role_names(model);
    // Order counts as well as names: the model's role numbers must ascend in the order in which
    // the row type lists its roles.
    if (actual != expected) {
        faults.push_back(where + " has the roles " + actual.join(", ").toStdString() + " instead of " +
                         shape.type.toStdString() + "'s " + expected.join(", ").toStdString());
        // Stops here because the lookups below rely on every expected name being present;
        // `QHash::key` answers 0 for an unknown name, which is a real role number.
        return;
    }
    const QHash<int, QByteArray> names = model.roleNames();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (const RoleShape& role : shape.roles) {
            // Only a role made from a vector of rows carries a shape; plain values have nothing
            // further to compare.
            if (!role.rows) continue;
            // A null pointer, a value that is no QObject and an object of another class all end up
            // as null here, and are reported below.
            const auto* nested =
                qobject_cast<const QAbstractItemModel*>(model.data(model.index(row, 0), names.key(role.name)).value<QObject*>());
            // Extends the path at each level, so row 2 of a list at `P` with the nested role `r`
            // is reported as `P[2].r`.
            const std::string nested_where = where + "[" + std::to_string(row) + "]." + role.name.toStdString();
            if (nested == nullptr) {
                faults.push_back(nested_where + " holds no model");
            } else {
                check(*nested, *role.rows, nested_where, faults);
            }
        }
    }
}

}  // namespace

std::vector<std::string> models_off_their_rows(app::GlobalsHolder& globals) {
    std::vector<std::string> faults;
    // The globals to examine are listed by hand; a new one is only covered once it is added here.
    const QObject* each_global[] = {globals.app_info(),          globals.theme(),           globals.friends_state(),
                                    globals.heroes_state(),      globals.match_detail_state(), globals.navigation(),
                                    globals.player_state(),      globals.settings_state(),  globals.update_state()};
    for (const QObject* global : each_global) {
        const QMetaObject& meta = *global->metaObject();
        // Starting at the offset skips inherited properties such as `objectName`.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            // The declared type must be exactly `QAbstractItemModel*`; a property declared with a
            // derived model type is passed over.
            if (property.metaType() != QMetaType::fromType<QAbstractItemModel*>()) continue;
            const std::string where = std::string(meta.className()) + "." + property.name();
            const auto* model = property.read(global).value<QAbstractItemModel*>();
            const RowShape* shape = model_rows(meta, property.name());
            // Tested before the model itself, so a property without a table entry is reported even
            // while its model is null or has no roles.
            if (shape == nullptr) {
                faults.push_back(where + " has no row type in the table");
            } else if (model != nullptr && !model->roleNames().isEmpty()) {
                check(*model, *shape, where, faults);
            }
        }
    }
    return faults;
}

// Scans the table in order and takes the first match. The result is owned by the static table:
// callers may keep the pointer but must not delete it.
const RowShape* model_rows(const QMetaObject& global, std::string_view property) {
    for (const ModelOfProperty& entry : table()) {
        if (entry.global == &global && entry.property == property) return entry.rows.get();
    }
    return nullptr;
}

}  // namespace zendrift::testing_support
