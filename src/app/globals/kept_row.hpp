#pragma once
// One row of a RowsModel copied out of it (RowsModel::keep): its roles as
// properties (`kept.name`, `kept.sections`), with the nested models and the
// pictures it refers to held for as long as the copy lives.

#include <QObject>
#include <QQmlPropertyMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

#include "app/globals/picture_handle.hpp"

namespace zendrift::app {

class RowsModel;

class KeptRow : public QQmlPropertyMap {
    Q_OBJECT

public:
    KeptRow(std::vector<std::pair<QString, QVariant>> values, std::vector<std::shared_ptr<RowsModel>> models,
            std::shared_ptr<const std::vector<PictureHandle>> pictures);

    // Equal values role by role, a nested model being equal only to itself
    // and a NaN to nothing: a fresh copy of the same build, with new models,
    // is another value.
    Q_INVOKABLE bool same_as(QObject* other) const;

private:
    std::vector<std::shared_ptr<RowsModel>> models_;
    std::shared_ptr<const std::vector<PictureHandle>> pictures_;
};

}  // namespace zendrift::app
