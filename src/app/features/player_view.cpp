/*
 * Turns one player's snapshot into the finished texts, numbers and pictures of the profile. load
 * fetches the pictures together and hands them to build_view, which does the rest without waiting:
 * totals, recent form, monthly activity and one history line per match. The current time is read
 * once in load and passed down, so the ages and the activity window of a view agree with each
 * other. The helpers keep no state between calls.
 */
#include "app/features/player_view.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <fmt/format.h>

#include "core/view/catalog_lookup.hpp"
#include "core/view/labels.hpp"
#include "core/view/number_format.hpp"
#include "core/view/time_texts.hpp"
#include "core/view/view_images.hpp"
#include "platform/clock.hpp"

namespace zendrift::app::features::player_view {
namespace {

constexpr std::int64_t seconds_per_day = 86'400;

// Days since 1970-01-01 to the proleptic Gregorian (year, month).
YearMonth civil_from_days(std::int64_t days) {
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day falls
    // at the end of a year, so month lengths need no special case.
    days += 719'468;
    // An era is 400 years, or 146097 days. Division truncates towards zero, so negative days are
    // shifted first to get the floor.
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t day_of_era = days - era * 146'097;
    // The divisions take out the leap days, giving a year from 0 to 399. For 1970-01-01 the
    // shifted day is 719468: era 4, day of era 135080, year of era 369.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Five months from March on take 153 days, which this line spreads without a table. In the
    // same example the day of year is 306, so the result is 10, which is January.
    const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // 0 is March
    const std::int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    // January and February belong to the March-based year before, hence the extra 1: 369 + 1600 +
    // 1 = 1970.
    const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(year, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max())),
            static_cast<std::uint8_t>(month)};
}

YearMonth month_before(YearMonth month) {
    if (month.month == 1) return {month.year - 1, 12};
    return {month.year, static_cast<std::uint8_t>(month.month - 1)};
}

std::uint32_t clamp_to_u32(std::size_t value) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

std::string no_value() { return std::string(view::no_value); }

}  // namespace

bool counted(domain::MatchKind kind) {
    return kind == domain::MatchKind::Ranked || kind == domain::MatchKind::Standard;
}

// The sum is made in 64 bits so that it cannot wrap. 3 kills, 4 deaths and 7 assists give 10/4,
// shown as 2.50; with no deaths the divisor is 1.
std::string kda_text(const domain::Kda& kda) {
    const view::Ratio ratio{std::uint64_t{kda.kills} + kda.assists, std::max<std::uint64_t>(kda.deaths, 1)};
    return view::format_decimal(ratio, 2, view::number_format().decimal_separator);
}

YearMonth month_of(std::int64_t unix_seconds) {
    std::int64_t days = unix_seconds / seconds_per_day;
    // Second -1 divides to day 0 with remainder -1; the correction makes it day -1, so it falls in
    // December 1969 and not in January 1970.
    if (unix_seconds % seconds_per_day < 0) days -= 1;  // floor, not towards zero
    return civil_from_days(days);
}

std::array<MonthTally, 12> activity(std::span<const domain::MatchSummary> matches, std::int64_t now) {
    std::array<MonthTally, 12> months;
    YearMonth month = month_of(now);
    // Filled from the back, so the last element is the month of now and the first is eleven months
    // earlier.
    for (std::size_t i = months.size(); i-- > 0;) {
        months[i] = MonthTally{month.year, month.month, 0, 0};
        month = month_before(month);
    }
    for (const domain::MatchSummary& match : matches) {
        if (!counted(match.kind)) continue;
        const YearMonth started = month_of(match.started_at);
        const auto found = std::ranges::find_if(
            months, [&](const MonthTally& tally) { return tally.year == started.year && tally.month == started.month; });
        // Matches older than the window, or dated in a month after now, have no slot and are
        // dropped.
        if (found == months.end()) continue;
        found->matches += 1;
        // Any outcome other than a win still counts as a match, so wins never exceeds matches.
        if (match.outcome == domain::Outcome::Win) found->wins += 1;
    }
    return months;
}

// Kinds that are not counted are passed over without using up a place. With fewer than 24 counted
// matches the result is simply shorter.
std::vector<bool> recent_form(std::span<const domain::MatchSummary> matches) {
    std::vector<bool> form;
    for (const domain::MatchSummary& match : matches) {
        if (form.size() == recent_form_length) break;
        if (counted(match.kind)) form.push_back(match.outcome == domain::Outcome::Win);
    }
    return form;
}

MatchLine match_line(const domain::MatchSummary& match, std::span<const domain::Hero> heroes, std::int64_t now) {
    MatchLine line;
    line.match_id_text = fmt::to_string(match.match_id);
    if (const domain::Hero* hero = view::find_hero(heroes, match.hero_id)) line.hero_name = hero->name;
    line.kda_line = fmt::format("{} / {} / {}", match.kda.kills, match.kda.deaths, match.kda.assists);
    line.kda_text = kda_text(match.kda);
    line.souls_text = view::format_count(match.souls);
    line.duration_text = view::duration_text(match.duration_secs);
    const view::RelativeAge ago = view::relative_age(now, match.started_at);
    line.started_ago_count = ago.count;
    line.started_ago_unit = ago.unit;
    line.hero_id = match.hero_id;
    line.kind = static_cast<std::uint8_t>(match.kind);
    line.won = match.outcome == domain::Outcome::Win;
    return line;
}

PlayerView build_view(const domain::PlayerSnapshot& snapshot, std::shared_ptr<const domain::CatalogData> catalog,
                      PlayerPictures pictures, bool is_favourite, std::int64_t now) {
    // Stands in for a null catalogue, so names and ranks are looked up in empty lists. It is
    // static, so the reference below stays valid.
    static const domain::CatalogData no_catalog;
    const domain::CatalogData& known = catalog ? *catalog : no_catalog;
    PlayerView built;
    built.account = snapshot.profile.account_id;
    built.name = snapshot.profile.persona_name.value_or(std::string());
    built.rank_text = view::rank_label(known.ranks, snapshot.badge);
    built.avatar = std::move(pictures.avatar);
    built.rank_image = std::move(pictures.rank_image);
    built.is_favourite = is_favourite;

    built.hero_stats = view::per_hero_rows_from_matches(snapshot.matches);
    const view::PerHeroSummary& totals = built.hero_stats;
    const std::uint32_t played = totals.matches;
    built.matches_text = view::format_count(played);
    built.wins_text = view::format_count(totals.wins);
    // The values are unsigned, so the comparison keeps the subtraction from wrapping. 10 played
    // and 6 won give 4.
    built.losses_text = view::format_count(played > totals.wins ? played - totals.wins : 0);
    built.heroes_played_text = view::format_count(clamp_to_u32(totals.rows.size()));
    // Everything inside divides by played, so a player without matches gets the no-value texts and
    // win_rate keeps its default of 0.
    if (played > 0) {
        built.win_rate_text = view::format_percent(view::Ratio{totals.wins, played});
        built.win_rate = static_cast<float>(static_cast<double>(totals.wins) / static_cast<double>(played));
        // The ratio of the summed figures, not the mean of the ratios of single matches; the next
        // text shows the averages per match instead.
        built.kda_text = kda_text(domain::Kda{totals.kills, totals.deaths, totals.assists});
        built.average_kda_text = view::format_kda(std::optional(view::KdaRatios{
            view::Ratio{totals.kills, played}, view::Ratio{totals.deaths, played}, view::Ratio{totals.assists, played}}));
    } else {
        built.win_rate_text = no_value();
        built.kda_text = no_value();
        built.average_kda_text = view::format_kda(std::optional<view::KdaRatios>{});
    }

    built.recent_form = recent_form(snapshot.matches);
    built.activity = activity(snapshot.matches, now);

    built.matches.lines.reserve(snapshot.matches.size());
    built.matches.filter_rows.reserve(snapshot.matches.size());
    for (const domain::MatchSummary& match : snapshot.matches) {
        MatchLine line = match_line(match, known.heroes, now);
        // One filter row is pushed for each line, in the same order, so that an index fits both
        // lists. It copies the hero name and therefore has to come before the line is moved away.
        built.matches.filter_rows.push_back(
            view::HistoryRow{line.hero_name, line.kind, static_cast<std::uint8_t>(line.won ? 1 : 0)});
        built.matches.lines.push_back(std::move(line));
    }
    // Copied here and moved on the next line; in the opposite order the history would be left
    // without its icons.
    built.matches.icons = pictures.hero_icons;
    built.hero_icons = std::move(pictures.hero_icons);
    built.catalog = std::move(catalog);
    return built;
}

// catalog is dereferenced here and must not be null, although build_view itself accepts null.
boost::asio::awaitable<PlayerView> load(images::ImageStores stores, std::shared_ptr<const domain::CatalogData> catalog,
                                        domain::PlayerSnapshot snapshot, bool is_favourite) {
    using namespace boost::asio::experimental::awaitable_operators;
    auto avatar = view::load_avatar_image(stores, snapshot.profile);
    auto badge = view::load_rank_badge_image(stores, *catalog, snapshot.badge);
    auto icons = view::load_images(stores, catalog->heroes);
    // Awaitables start only when awaited, so joining them with && lets the three loads run side by
    // side. If one throws, the others are cancelled and the error leaves load.
    auto all = std::move(avatar) && std::move(badge) && std::move(icons);
    auto [avatar_picture, badge_picture, loaded] = co_await std::move(all);
    // Reads the catalogue's heroes, so it has to come before catalog is moved into build_view.
    PlayerPictures pictures{std::move(avatar_picture), std::move(badge_picture),
                            view::icons_by_hero(catalog->heroes, loaded)};
    co_return build_view(snapshot, std::move(catalog), std::move(pictures), is_favourite, platform::unix_now());
}

}  // namespace zendrift::app::features::player_view
