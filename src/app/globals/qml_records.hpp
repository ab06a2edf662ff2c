#pragma once
// The records the globals hand to QML as one value each. They are value
// types of the module rather than maps, so that a misspelt field is an error
// for the QML tools instead of a silent `undefined`. QML only reads them; the
// application writes them whole.
//
// A picture field holds the source an `Image` shows it from; empty: none.
// The record keeps the picture behind that address alive in `pictures`, for as
// long as any copy of it exists (QML holds copies), so the address it hands
// out never goes stale: set a picture field with `show_picture`.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <utility>
#include <vector>

#include "app/globals/picture_handle.hpp"
#include "app/globals/states.hpp"

namespace zendrift::app {

// The address of `picture` for a record's field, its handle kept in `kept`.
inline QString show_picture(std::vector<PictureHandle>& kept, PictureHandle picture) {
    QString url = picture.url();
    if (picture.has_picture()) kept.push_back(std::move(picture));
    return url;
}

// An age as a count and a unit: `MatchDetailState.started_ago`.
struct RelativeTime {
    Q_GADGET
    QML_VALUE_TYPE(relativeTime)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(zendrift::app::RelativeTimeUnit::Value unit MEMBER unit)

public:
    int count = 0;
    RelativeTimeUnit::Value unit = RelativeTimeUnit::Now;

    bool operator==(const RelativeTime&) const = default;
};

// The header of the player shown: `PlayerState.current_profile`.
struct ProfileHeader {
    Q_GADGET
    QML_VALUE_TYPE(profileHeader)
    Q_PROPERTY(QString account_text MEMBER account_text)
    Q_PROPERTY(QString initial MEMBER initial)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString rank_text MEMBER rank_text)
    Q_PROPERTY(bool has_avatar MEMBER has_avatar)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(bool has_rank_image MEMBER has_rank_image)
    Q_PROPERTY(QString rank_image MEMBER rank_image)
    Q_PROPERTY(bool is_favourite MEMBER is_favourite)
    Q_PROPERTY(bool is_me MEMBER is_me)

public:
    QString account_text;
    QString initial;
    QString name;
    QString rank_text;
    bool has_avatar = false;
    QString avatar;
    bool has_rank_image = false;
    QString rank_image;
    bool is_favourite = false;
    bool is_me = false;

    std::vector<PictureHandle> pictures;

    bool operator==(const ProfileHeader&) const = default;
};

// The header and tiles of the player-hero page: `PlayerState.player_hero`.
struct PlayerHeroSummary {
    Q_GADGET
    QML_VALUE_TYPE(playerHeroSummary)
    Q_PROPERTY(int last_played_count MEMBER last_played_count)
    Q_PROPERTY(zendrift::app::RelativeTimeUnit::Value last_played_unit MEMBER last_played_unit)
    Q_PROPERTY(QString hero_icon MEMBER hero_icon)
    Q_PROPERTY(QString accuracy_text MEMBER accuracy_text)
    Q_PROPERTY(QString damage_per_min_text MEMBER damage_per_min_text)
    Q_PROPERTY(QString kda_text MEMBER kda_text)
    Q_PROPERTY(QString matches_text MEMBER matches_text)
    Q_PROPERTY(QString hero_name MEMBER hero_name)
    Q_PROPERTY(QString souls_per_min_text MEMBER souls_per_min_text)
    Q_PROPERTY(QString win_rate_text MEMBER win_rate_text)
    Q_PROPERTY(float win_fraction MEMBER win_fraction)
    Q_PROPERTY(bool has_last_played MEMBER has_last_played)

public:
    int last_played_count = 0;
    RelativeTimeUnit::Value last_played_unit = RelativeTimeUnit::Now;
    QString hero_icon;
    QString accuracy_text;
    QString damage_per_min_text;
    QString kda_text;
    QString matches_text;
    QString hero_name;
    QString souls_per_min_text;
    QString win_rate_text;
    float win_fraction = 0.0f;
    bool has_last_played = false;

    std::vector<PictureHandle> pictures;

    bool operator==(const PlayerHeroSummary&) const = default;
};

// A row of the heroes table, and the hero page's header:
// `HeroesState.hero`. The texts come formatted.
struct HeroListRow {
    Q_GADGET
    QML_VALUE_TYPE(heroListRow)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString win_rate MEMBER win_rate)
    Q_PROPERTY(QString pick_rate MEMBER pick_rate)
    Q_PROPERTY(QString ban_rate MEMBER ban_rate)
    Q_PROPERTY(QString matches MEMBER matches)
    Q_PROPERTY(float win_ratio MEMBER win_ratio)
    Q_PROPERTY(float pick_ratio MEMBER pick_ratio)

public:
    QString icon;
    QString id;
    QString name;
    QString win_rate;
    QString pick_rate;
    QString ban_rate;
    QString matches;
    float win_ratio = 0.5f;
    float pick_ratio = 0.0f;

    std::vector<PictureHandle> pictures;

    bool operator==(const HeroListRow&) const = default;
};

}  // namespace zendrift::app
