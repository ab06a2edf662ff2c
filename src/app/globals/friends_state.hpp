#pragma once
// The friends ladder and the comparison.
#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class FriendsState : public Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int ladder_state READ ladder_state NOTIFY ladder_state_changed)
    Q_PROPERTY(int ladder_error READ ladder_error NOTIFY ladder_error_changed)
    Q_PROPERTY(QAbstractItemModel* ladder_rows READ ladder_rows NOTIFY ladder_rows_changed)
    Q_PROPERTY(int refresh_error READ refresh_error NOTIFY refresh_error_changed)
    Q_PROPERTY(bool has_my_profile READ has_my_profile NOTIFY has_my_profile_changed)
    Q_PROPERTY(int sort_key READ sort_key NOTIFY sort_key_changed)
    Q_PROPERTY(int ticked_count READ ticked_count NOTIFY ticked_count_changed)
    Q_PROPERTY(int min_compare READ min_compare NOTIFY min_compare_changed)
    Q_PROPERTY(int max_compare READ max_compare NOTIFY max_compare_changed)
    Q_PROPERTY(bool comparing READ comparing NOTIFY comparing_changed)
    Q_PROPERTY(int comparison_state READ comparison_state NOTIFY comparison_state_changed)
    Q_PROPERTY(int comparison_error READ comparison_error NOTIFY comparison_error_changed)
    Q_PROPERTY(QAbstractItemModel* comparison_rows READ comparison_rows NOTIFY comparison_rows_changed)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit FriendsState(QObject* parent);

    // The instance owned by the engine's window.
    static FriendsState* create(QQmlEngine* qml, QJSEngine* js);

    int ladder_state() const { return ladder_state_; }
    void set_ladder_state(int value);
    int ladder_error() const { return ladder_error_; }
    void set_ladder_error(int value);
    QAbstractItemModel* ladder_rows() const { return ladder_rows_; }
    void set_ladder_rows(std::unique_ptr<QAbstractItemModel> model);
    int refresh_error() const { return refresh_error_; }
    void set_refresh_error(int value);
    bool has_my_profile() const { return has_my_profile_; }
    void set_has_my_profile(bool value);
    int sort_key() const { return sort_key_; }
    void set_sort_key(int value);
    int ticked_count() const { return ticked_count_; }
    void set_ticked_count(int value);
    int min_compare() const { return min_compare_; }
    void set_min_compare(int value);
    int max_compare() const { return max_compare_; }
    void set_max_compare(int value);
    bool comparing() const { return comparing_; }
    void set_comparing(bool value);
    int comparison_state() const { return comparison_state_; }
    void set_comparison_state(int value);
    int comparison_error() const { return comparison_error_; }
    void set_comparison_error(int value);
    QAbstractItemModel* comparison_rows() const { return comparison_rows_; }
    void set_comparison_rows(std::unique_ptr<QAbstractItemModel> model);

Q_SIGNALS:
    void ladder_state_changed();
    void ladder_error_changed();
    void ladder_rows_changed();
    void refresh_error_changed();
    void has_my_profile_changed();
    void sort_key_changed();
    void ticked_count_changed();
    void min_compare_changed();
    void max_compare_changed();
    void comparing_changed();
    void comparison_state_changed();
    void comparison_error_changed();
    void comparison_rows_changed();

    // Callbacks, raised by the interface.
    void sort_by(int key);
    void retry_refresh();
    void compare_with(const QString& account);
    void compare_ticked();
    void back_to_ladder();
    void open_profile(const QString& account);
    void remove_favourite(const QString& account);

private:
    int ladder_state_ = 0;
    int ladder_error_ = 0;
    QAbstractItemModel* ladder_rows_ = nullptr;
    int refresh_error_ = 0;
    bool has_my_profile_ = false;
    int sort_key_ = 0;
    int ticked_count_ = 0;
    int min_compare_ = 0;
    int max_compare_ = 0;
    bool comparing_ = false;
    int comparison_state_ = 0;
    int comparison_error_ = 0;
    QAbstractItemModel* comparison_rows_ = nullptr;
};

}  // namespace zendrift::app
