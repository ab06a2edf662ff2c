/*
 * Builds the record that heads a hero's page: from the hero's list row when there is one,
 * otherwise from whatever name and icon are known, with placeholder figures. hero_header reads
 * HeroesData without locking, so its callers hold the feature's mutex around the call.
 */
#include "app/features/hero_header.hpp"

#include <algorithm>
#include <string>

#include "core/view/catalog_lookup.hpp"
#include "core/view/number_format.hpp"

namespace zendrift::app::features::heroes {

namespace {

QString qt_text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

HeroListRow to_record(const view::HeroListRow& row) {
    HeroListRow record;
    // show_picture works on this record's own pictures, so icon and pictures belong together and
    // are copied together.
    record.icon = show_picture(record.pictures, PictureHandle(row.icon));
    record.id = qt_text(row.id);
    record.name = qt_text(row.name);
    record.win_rate = qt_text(row.win_rate);
    record.pick_rate = qt_text(row.pick_rate);
    record.ban_rate = qt_text(row.ban_rate);
    record.matches = qt_text(row.matches);
    record.win_ratio = row.win_ratio;
    record.pick_ratio = row.pick_ratio;
    return record;
}

HeroListRow hero_header(const HeroesData& data, std::uint32_t hero, const HeroListRow& shown,
                        const domain::CatalogData* catalog) {
    const auto icon = data.list.icons.find(hero);
    const images::Picture* picture = icon != data.list.icons.end() ? &icon->second : nullptr;
    const auto row = std::ranges::find(data.list.rows, hero, &view::HeroBoardRow::hero_id);
    // A list row settles the whole header; the catalogue and the header already shown matter only
    // below this return.
    if (row != data.list.rows.end()) return to_record(view::hero_table_row(*row, picture));

    // Figures of this hero are not in the list: never show another hero's.
    const QString id = QString::number(hero);
    // Identifiers are compared as decimal text: hero 17 matches a shown header whose id is "17",
    // while an empty id matches no hero.
    const bool same_hero = shown.id == id;
    HeroListRow header;
    header.id = id;
    if (picture) {
        header.icon = show_picture(header.pictures, PictureHandle(*picture));
    } else if (same_hero) {
        header.icon = shown.icon;
        header.pictures = shown.pictures;
    }
    const domain::Hero* known = catalog ? view::find_hero(catalog->heroes, hero) : nullptr;
    if (known) {
        header.name = qt_text(known->name);
    } else if (same_hero) {
        header.name = shown.name;
    }
    const QString none = qt_text(std::string(view::no_value));
    // Rates without data get the no-value text, but the match count is a real zero; 0.5 is the
    // midpoint of the win ratio.
    header.win_rate = none;
    header.pick_rate = none;
    header.ban_rate = none;
    header.matches = qt_text(view::format_count(0));
    header.win_ratio = 0.5f;
    header.pick_ratio = 0.0f;
    return header;
}

}  // namespace zendrift::app::features::heroes
