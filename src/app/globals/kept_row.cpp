/*
 * Builds a fixed property map from one row's values and compares two such copies role by role.
 */
#include "app/globals/kept_row.hpp"

#include <QMetaType>
#include <QVariantHash>
#include <QStringList>

#include <cmath>

#include "app/globals/rows_model.hpp"

namespace zendrift::app {

namespace {

// One floating-point side is enough to compare as doubles: an int 2 equals a double 2.0.
bool same_value(const QVariant& left, const QVariant& right) {
    const auto is_number = [](const QVariant& value) {
        return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    };
    if (is_number(left) || is_number(right)) {
        const double a = left.toDouble();
        const double b = right.toDouble();
        return !std::isnan(a) && !std::isnan(b) && a == b;
    }
    // Models by identity: QVariant compares the pointers it holds.
    return left == right;
}

}  // namespace

// Passing this to the base lets QML see the derived class's own members, such as same_as.
KeptRow::KeptRow(std::vector<std::pair<QString, QVariant>> values, std::vector<std::shared_ptr<RowsModel>> models,
                 std::shared_ptr<const std::vector<PictureHandle>> pictures)
    : QQmlPropertyMap(this, nullptr), models_(std::move(models)), pictures_(std::move(pictures)) {
    // All at once: each insert of one value builds the type's property table anew.
    QVariantHash all;
    all.reserve(static_cast<qsizetype>(values.size()));
    // If a name occurs twice, the later value replaces the earlier one.
    for (auto& [name, value] : values) all.insert(name, std::move(value));
    insert(all);
    // From here no role can be added.
    freeze();
}

bool KeptRow::same_as(QObject* other) const {
    const auto* kept = qobject_cast<const KeptRow*>(other);
    if (kept == nullptr) return false;
    // Comes before the values, so a row holding a NaN still equals itself.
    if (kept == this) return true;
    QStringList names = keys();
    QStringList other_names = kept->keys();
    // Sorted so that the order in which keys() lists the roles does not matter.
    names.sort();
    other_names.sort();
    if (names != other_names) return false;
    for (const QString& name : names) {
        if (!same_value(value(name), kept->value(name))) return false;
    }
    return true;
}

}  // namespace zendrift::app
