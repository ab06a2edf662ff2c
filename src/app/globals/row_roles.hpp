#pragma once
// Typed rows into list models. A row type names its roles once, one line per
// role, and to_model turns a list of such rows into the model QML reads:
//
//   namespace zendrift::app {
//   ZENDRIFT_ROLES(view::HeroLadderEntry, role("account_id", &R::account_id), role("avatar", &R::avatar),
//                  role("name", &R::name), role("win_ratio", &R::win_ratio), role("is_me", &R::is_me));
//   ZENDRIFT_ROW_KEY(view::HeroLadderEntry, "account_id");   // optional: fresh copies update in place
//   }
//   state->set_hero_ladder(to_model(view.ladder));   // in the continuation
//
// Member types and what QML gets:
//   std::string, QString         text (std::string read as UTF-8)
//   bool, integers, floats       bool, number (64-bit integers lose precision
//                                past 2^53 in QML: identifiers travel as text)
//   enums                        their number
//   images::Picture              its address "image://pictures/<serial>",
//                                kept alive by the model (picture_handle.hpp)
//   std::optional<Picture>       its address, or "" for none
//   std::optional<T>             T's value, or undefined for none
//   std::vector<std::string>     a list of texts
//   std::vector<Row with roles>  a model of its own, shared by the row's model
//                                and by every row kept from it (RowsModel::keep)

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/globals/picture_handle.hpp"
#include "app/globals/rows_model.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::app {

template <class Row, class Member>
struct Role {
    std::string_view name;
    Member Row::*member;
};

template <class Row, class Member>
constexpr Role<Row, Member> role(std::string_view name, Member Row::*member) {
    return {name, member};
}

// Specialised once per row type, inside namespace zendrift::app, with
// ZENDRIFT_ROLES; `roles` is a tuple of role(...) in the order QML lists them.
template <class Row>
struct RowRoles;

#define ZENDRIFT_ROLES(Type, ...)                              \
    template <>                                                \
    struct RowRoles<Type> {                                    \
        using R = Type;                                        \
        static constexpr auto roles = std::tuple{__VA_ARGS__}; \
    }

template <class Row>
concept HasRoles = requires { RowRoles<Row>::roles; };

// Optionally specialised, after the roles, with ZENDRIFT_ROW_KEY: the role
// that tells a row from the others across fresh copies of its list (a match
// id, an account), whose model then takes each copy in place
// (RowsModel::update).
template <class Row>
struct RowKey;

template <class Row>
concept HasRowKey = requires { RowKey<Row>::role; };

template <HasRoles Row>
constexpr bool has_role(std::string_view name) {
    return std::apply([name](const auto&... each) { return ((each.name == name) || ...); }, RowRoles<Row>::roles);
}

#define ZENDRIFT_ROW_KEY(Type, name)                                    \
    template <>                                                         \
    struct RowKey<Type> {                                               \
        static constexpr std::string_view role = name;                  \
        static_assert(has_role<Type>(role), "the key must be a role"); \
    }

template <HasRoles Row>
QList<QByteArray> role_names() {
    QList<QByteArray> names;
    std::apply([&names](const auto&... each) { (names.push_back(QByteArray(each.name.data(), static_cast<qsizetype>(each.name.size()))), ...); },
               RowRoles<Row>::roles);
    return names;
}

template <HasRoles Row>
std::unique_ptr<RowsModel> to_model(std::span<const Row> rows);

template <HasRoles Row>
std::unique_ptr<RowsModel> to_model(const std::vector<Row>& rows) {
    return to_model(std::span<const Row>(rows));
}

namespace detail {

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

template <class T>
inline constexpr bool is_vector = false;
template <class T, class A>
inline constexpr bool is_vector<std::vector<T, A>> = true;

template <class T>
inline constexpr bool no_role_value = false;

// What a model keeps beside its rows: the pictures' handles and the models of
// nested lists, handed to it once it exists.
struct ModelParts {
    std::vector<RowsModel::Row> rows;
    std::vector<PictureHandle> pictures;
    std::vector<std::unique_ptr<RowsModel>> children;
};

template <class V>
QVariant role_value(const V& value, ModelParts& parts) {
    if constexpr (std::is_same_v<V, images::Picture> || std::is_same_v<V, std::optional<images::Picture>>) {
        PictureHandle handle(value);
        QString url = handle.url();
        if (handle.has_picture()) parts.pictures.push_back(std::move(handle));
        return url;
    } else if constexpr (is_optional<V>) {
        if (!value) return {};
        return role_value(*value, parts);
    } else if constexpr (std::is_same_v<V, std::string>) {
        return QString::fromStdString(value);
    } else if constexpr (std::is_same_v<V, QString> || std::is_same_v<V, QVariant>) {
        return QVariant(value);
    } else if constexpr (std::is_same_v<V, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<V>) {
        return QVariant::fromValue(static_cast<int>(value));
    } else if constexpr (std::is_integral_v<V>) {
        if constexpr (sizeof(V) < sizeof(int) || (std::is_signed_v<V> && sizeof(V) == sizeof(int))) {
            return QVariant::fromValue(static_cast<int>(value));
        } else if constexpr (std::is_signed_v<V> || sizeof(V) == sizeof(int)) {
            return QVariant::fromValue(static_cast<qint64>(value));
        } else {
            return QVariant::fromValue(static_cast<quint64>(value));
        }
    } else if constexpr (std::is_floating_point_v<V>) {
        return QVariant::fromValue(static_cast<double>(value));
    } else if constexpr (is_vector<V> && std::is_same_v<typename V::value_type, std::string>) {
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(value.size()));
        for (const std::string& text : value) texts.push_back(QString::fromStdString(text));
        return texts;
    } else if constexpr (is_vector<V> && HasRoles<typename V::value_type>) {
        std::unique_ptr<RowsModel> child = to_model(std::span<const typename V::value_type>(value));
        QObject* shown = child.get();
        parts.children.push_back(std::move(child));
        return QVariant::fromValue(shown);
    } else {
        static_assert(no_role_value<V>, "this member type has no role value: see row_roles.hpp");
    }
}

}  // namespace detail

// Interface thread: the model is a QObject of the thread that makes it.
template <HasRoles Row>
std::unique_ptr<RowsModel> to_model(std::span<const Row> rows) {
    detail::ModelParts parts;
    parts.rows.reserve(rows.size());
    for (const Row& row : rows) {
        RowsModel::Row& cells = parts.rows.emplace_back();
        cells.reserve(std::tuple_size_v<std::remove_cvref_t<decltype(RowRoles<Row>::roles)>>);
        std::apply([&](const auto&... each) { (cells.push_back(detail::role_value(row.*each.member, parts)), ...); },
                   RowRoles<Row>::roles);
    }
    auto model = std::make_unique<RowsModel>(role_names<Row>(), std::move(parts.rows));
    if constexpr (HasRowKey<Row>) {
        model->key_by(QByteArray(RowKey<Row>::role.data(), static_cast<qsizetype>(RowKey<Row>::role.size())));
    }
    model->keep_pictures(std::move(parts.pictures));
    std::vector<std::shared_ptr<RowsModel>> children;
    children.reserve(parts.children.size());
    for (std::unique_ptr<RowsModel>& child : parts.children) children.emplace_back(std::move(child));
    model->keep_children(std::move(children));
    return model;
}

}  // namespace zendrift::app
