#pragma once
// The roles of every list model of the globals, taken from the C++ row type
// that feeds it (its ZENDRIFT_ROLES line): what the interface tests build
// their models from, so that a role renamed in C++ fails the tests that still
// use the old name.
//
//   const RowShape* rows = model_rows(app::FriendsState::staticMetaObject, "ladder_rows");
//   rows->roles[0].name;   // "account_id"

#include <QByteArray>
#include <QMetaObject>
#include <QVariant>

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "app/globals/row_roles.hpp"

namespace zendrift::app {
class GlobalsHolder;
}

namespace zendrift::testing_support {

struct RowShape;

// One role: its name, what a default row holds in it (undefined for an empty
// optional), and for a nested list the shape of that list's rows.
struct RoleShape {
    QByteArray name;
    QVariant default_value;
    std::shared_ptr<const RowShape> rows;
};

struct RowShape {
    QByteArray type;  // names the rows in messages
    std::vector<RoleShape> roles;

    const RoleShape* role(const QByteArray& name) const {
        for (const RoleShape& each : roles) {
            if (each.name == name) return &each;
        }
        return nullptr;
    }
};

// The shape of the rows that the model property `property` of a global of
// class `global` holds; null when it is no model property.
const RowShape* model_rows(const QMetaObject& global, std::string_view property);

// Each model the globals hold whose roles, nested lists' included, are not
// those of the table's row type, as a message; none when all agree. The
// first model of a property, which has no roles, agrees with any.
std::vector<std::string> models_off_their_rows(app::GlobalsHolder& globals);

template <app::HasRoles Row>
std::shared_ptr<const RowShape> shape_of(QByteArray type);

namespace detail {

template <class T>
inline constexpr bool is_nested_rows = false;
template <app::HasRoles T, class A>
inline constexpr bool is_nested_rows<std::vector<T, A>> = true;

template <class V>
RoleShape role_shape(std::string_view name, const V& value) {
    QByteArray role(name.data(), static_cast<qsizetype>(name.size()));
    if constexpr (is_nested_rows<V>) {
        return {role, {}, shape_of<typename V::value_type>(role)};
    } else {
        app::detail::ModelParts parts;
        return {role, app::detail::role_value(value, parts), nullptr};
    }
}

}  // namespace detail

template <app::HasRoles Row>
std::shared_ptr<const RowShape> shape_of(QByteArray type) {
    auto shape = std::make_shared<RowShape>();
    shape->type = std::move(type);
    const Row row{};
    std::apply([&](const auto&... each) { (shape->roles.push_back(detail::role_shape(each.name, row.*each.member)), ...); },
               app::RowRoles<Row>::roles);
    return shape;
}

}  // namespace zendrift::testing_support
