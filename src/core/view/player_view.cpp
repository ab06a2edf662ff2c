/*
 * Builds a player's whole profile view from one snapshot. The loader fetches the pictures
 * concurrently, then hands them with the snapshot and the current time to a synchronous builder,
 * which derives the header texts, recent form, monthly activity, history rows and hero table. The
 * header totals, form and activity use counted kinds only, while the history keeps every match.
 * Months come from integer day arithmetic in UTC, so the result depends on the time passed in and
 * not on a local time zone.
 */
#include "core/view/player_view.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <fmt/format.h>

#include "core/view/catalog_lookup.hpp"
#include "core/view/labels.hpp"
#include "core/view/number_format.hpp"
#include "core/view/table_rules.hpp"
#include "core/view/time_texts.hpp"
#include "core/view/view_images.hpp"
#include "platform/clock.hpp"

namespace zendrift::view {
namespace {

constexpr std::int64_t seconds_per_day = 86'400;
// The Gregorian calendar repeats every 400 years, which are this many days.
constexpr std::int64_t days_per_400_years = 146'097;

// Rounds down where C++ division truncates toward zero; the divisor must be positive. -1 / 86400
// truncates to 0 with remainder -1, so the result becomes -1 and the last second of 1969 stays out
// of 1970.
std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if (value % divisor < 0) quotient -= 1;
    return quotient;
}

// Days since 1970-01-01 to the proleptic Gregorian (year, month). The whole
// 400-year cycles are taken out first: the calendar only holds years up to
// 32767, and a Unix time can lie far beyond.
YearMonth civil_from_days(std::int64_t days) {
    // The remaining days lie in 0 to 146096, so the calendar sees only the years 1970 to 2369. Day
    // -1 gives cycle -1 and remainder 146096, which is 2369-12-31; adding -400 years makes it
    // December 1969.
    const std::int64_t cycles = floor_div(days, days_per_400_years);
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{days - cycles * days_per_400_years}}};
    const std::int64_t year = static_cast<std::int64_t>(static_cast<int>(date.year())) + cycles * 400;
    // A 64-bit count of seconds can reach years in the hundreds of billions, so the year is
    // clamped before it is narrowed to 32 bits.
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(year, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max())),
            static_cast<std::uint8_t>(static_cast<unsigned>(date.month()))};
}

YearMonth month_before(YearMonth month) {
    if (month.month == 1) return {month.year - 1, 12};
    return {month.year, static_cast<std::uint8_t>(month.month - 1)};
}

// Caps at the largest 32-bit value, where a plain cast would wrap to a small count.
std::uint32_t clamp_to_u32(std::size_t value) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

std::string no_value_text() { return std::string(no_value); }

}  // namespace

// Must accept the same kinds as `counts` in per_hero.cpp: the header totals come from there, the
// form and activity from here, and they would disagree otherwise.
bool counted(domain::MatchKind kind) {
    return kind == domain::MatchKind::Ranked || kind == domain::MatchKind::Standard;
}

// The sum is widened to 64 bits before adding, so it cannot wrap. Zero deaths count as one: 5
// kills, 0 deaths and 7 assists give 12 / 1, a ratio of 12 with two decimals.
std::string kda_text(const domain::Kda& kda) {
    const Ratio ratio{std::uint64_t{kda.kills} + kda.assists, std::max<std::uint64_t>(kda.deaths, 1)};
    return format_decimal(ratio, 2, number_format().decimal_separator);
}

YearMonth month_of(std::int64_t unix_seconds) { return civil_from_days(floor_div(unix_seconds, seconds_per_day)); }

std::array<MonthTally, 12> activity(std::span<const domain::MatchSummary> matches, std::int64_t now) {
    std::array<MonthTally, 12> months;
    YearMonth month = month_of(now);
    // Fills from the last slot backwards, so the oldest month ends up first. With `now` in
    // February 2024, slot 11 is February 2024, slot 9 is December 2023 and slot 0 is March 2023.
    for (std::size_t i = months.size(); i-- > 0;) {
        months[i] = MonthTally{month.year, month.month, 0, 0};
        month = month_before(month);
    }
    for (const domain::MatchSummary& match : matches) {
        if (!counted(match.kind)) continue;
        const YearMonth started = month_of(match.started_at);
        const auto found = std::ranges::find_if(
            months, [&](const MonthTally& tally) { return tally.year == started.year && tally.month == started.month; });
        // Matches from before the twelve months, or from a month after that of `now`, are left
        // out.
        if (found == months.end()) continue;
        found->matches += 1;
        if (match.outcome == domain::Outcome::Win) found->wins += 1;
    }
    return months;
}

std::vector<ActivityMonth> activity_months(const std::array<MonthTally, 12>& months) {
    std::uint32_t largest = 0;
    for (const MonthTally& month : months) largest = std::max(largest, month.matches);
    std::vector<ActivityMonth> rows;
    rows.reserve(months.size());
    for (const MonthTally& month : months) {
        ActivityMonth& row = rows.emplace_back();
        row.matches_text = format_count(month.matches);
        row.month = month.month;
        row.has_matches = month.matches != 0;
        // Heights are relative to the busiest month: 5 matches against 20 give 0.25. When all
        // months are empty the division would be 0 / 0, so the height is set to 0.
        row.height = largest == 0 ? 0.0f
                                  : static_cast<float>(static_cast<double>(month.matches) / static_cast<double>(largest));
        // An empty month has no win rate, so it shows the dash and an even fraction.
        if (month.matches == 0) {
            row.win_rate_text = no_value_text();
            row.win_fraction = 0.5f;
        } else {
            row.win_rate_text = format_percent(Ratio{month.wins, month.matches});
            row.win_fraction =
                static_cast<float>(static_cast<double>(month.wins) / static_cast<double>(month.matches));
        }
    }
    return rows;
}

std::vector<RecentFormEntry> recent_form(std::span<const domain::MatchSummary> matches) {
    std::vector<RecentFormEntry> form;
    for (const domain::MatchSummary& match : matches) {
        // Checked before each push, so the list stops at the limit. Matches of other kinds are
        // skipped without using up a place.
        if (form.size() == recent_form_length) break;
        if (counted(match.kind)) form.push_back({match.outcome == domain::Outcome::Win});
    }
    return form;
}

// Takes a match of any kind. A hero or icon that is not found leaves the row's defaults in place,
// so the match is still listed.
HistoryRow history_row(const domain::MatchSummary& match, std::span<const domain::Hero> heroes, const IconMap& icons,
                       std::int64_t now) {
    HistoryRow row;
    if (const domain::Hero* hero = find_hero(heroes, match.hero_id)) row.hero_name = hero->name;
    row.queue = static_cast<std::int32_t>(match.kind);
    row.won = match.outcome == domain::Outcome::Win;
    row.duration_text = duration_text(match.duration_secs);
    row.kda_text = kda_text(match.kda);
    row.match_id_text = fmt::to_string(match.match_id);
    row.kda_line = fmt::format("{} / {} / {}", match.kda.kills, match.kda.deaths, match.kda.assists);
    row.souls_text = format_count(match.souls);
    if (const auto icon = icons.find(match.hero_id); icon != icons.end()) {
        row.hero_icon = icon->second;
        row.has_hero_icon = true;
    }
    const RelativeAge ago = relative_age(now, match.started_at);
    row.started_ago_count = ago.count;
    row.started_ago_unit = ago.unit;
    return row;
}

ShownMatches shown_matches(const StoredMatches& matches, const HistoryFilter& filter) {
    ShownMatches shown;
    for (const HistoryRow& row : filter_matches(matches.rows, filter)) shown.rows.push_back(row);
    // The cap keeps the count within a signed 32-bit integer and never negative, so the cast back
    // to unsigned for the text keeps its value.
    shown.count = capped_count(shown.rows.size());
    shown.count_text = format_count(static_cast<std::uint32_t>(shown.count));
    return shown;
}

PlayerView build_player_view(const domain::PlayerSnapshot& snapshot, std::shared_ptr<const domain::CatalogData> catalog,
                             PlayerPictures pictures, bool is_favourite, std::int64_t now) {
    // Stands in for a null catalogue, so that lookups run on empty lists. It is static and bound
    // by reference, so nothing is copied.
    static const domain::CatalogData no_catalog;
    const domain::CatalogData& known = catalog ? *catalog : no_catalog;
    PlayerView built;
    built.account = snapshot.profile.account_id;
    built.name = snapshot.profile.persona_name.value_or(std::string());
    built.initial = initial(built.name);
    built.rank_text = rank_label(known.ranks, snapshot.badge);
    // Only the two single pictures are moved out; the hero icons stay in `pictures` for the
    // history rows and the table below.
    built.avatar = std::move(pictures.avatar);
    built.rank_image = std::move(pictures.rank_image);
    built.is_favourite = is_favourite;

    const PerHeroSummary totals = per_hero_rows_from_matches(snapshot.matches);
    const std::uint32_t played = totals.matches;
    built.matches_text = format_count(played);
    built.wins_text = format_count(totals.wins);
    // Every counted match that is not a win is a loss here: 10 played with 6 won gives 4. The
    // comparison keeps the unsigned subtraction from wrapping.
    built.losses_text = format_count(played > totals.wins ? played - totals.wins : 0);
    built.heroes_played_text = format_count(clamp_to_u32(totals.rows.size()));
    // All rates and averages divide by the matches played, so none is computed when there are
    // none; `win_rate` then keeps its default of 0.
    if (played > 0) {
        built.win_rate_text = format_percent(Ratio{totals.wins, played});
        built.win_rate = static_cast<float>(static_cast<double>(totals.wins) / static_cast<double>(played));
        built.kda_text = kda_text(domain::Kda{totals.kills, totals.deaths, totals.assists});
        built.average_kda_text = format_kda(
            std::optional(KdaRatios{Ratio{totals.kills, played}, Ratio{totals.deaths, played}, Ratio{totals.assists, played}}));
    } else {
        built.win_rate_text = no_value_text();
        built.kda_text = no_value_text();
        built.average_kda_text = format_kda(std::optional<KdaRatios>{});
    }

    built.recent_form = recent_form(snapshot.matches);
    built.activity = activity(snapshot.matches, now);
    built.activity_months = activity_months(built.activity);

    built.matches.rows.reserve(snapshot.matches.size());
    for (const domain::MatchSummary& match : snapshot.matches)
        built.matches.rows.push_back(history_row(match, known.heroes, pictures.hero_icons, now));
    // Counts matches of every kind, so it can exceed `matches_text`.
    built.matches.total_count_text = format_count(clamp_to_u32(built.matches.rows.size()));
    // The catalogue is given away last, because `known` refers to it and the rows above still read
    // through it.
    built.hero_table = build_profile_hero_table(totals, std::move(catalog), pictures.hero_icons);
    return built;
}

// The parameters are taken by value so that they live in the coroutine frame across the
// suspension. The catalogue must not be null here, since it is dereferenced before the builder's
// fallback applies.
boost::asio::awaitable<PlayerView> load_player_view(images::ImageStores stores,
                                                    std::shared_ptr<const domain::CatalogData> catalog,
                                                    domain::PlayerSnapshot snapshot, bool is_favourite) {
    using namespace boost::asio::experimental::awaitable_operators;
    auto avatar = load_avatar_image(stores, snapshot.profile);
    auto badge = load_rank_badge_image(stores, *catalog, snapshot.badge);
    auto icons = load_images(stores, catalog->heroes);
    // The awaitables start only when awaited; `&&` runs them together and completes when all have
    // finished. If one throws, the others are cancelled and the exception leaves this coroutine.
    auto all = std::move(avatar) && std::move(badge) && std::move(icons);
    auto [avatar_picture, badge_picture, loaded] = co_await std::move(all);
    PlayerPictures pictures{std::move(avatar_picture), std::move(badge_picture), icons_by_hero(catalog->heroes, loaded)};
    co_return build_player_view(snapshot, std::move(catalog), std::move(pictures), is_favourite, platform::unix_now());
}

}  // namespace zendrift::view
