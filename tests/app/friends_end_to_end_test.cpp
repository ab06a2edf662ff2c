// The Friends page's road through the whole program, against the fake web
// services: five followed players refreshed at start-up three at a time with
// one failing, three of them compared in tick order, and the page opened
// again (no request for fresh players) and refreshed with F5 (every one).

#include <QString>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/features/comparison.hpp"
#include "app/features/friends.hpp"
#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"
#include "core/view/number_format.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;
namespace UiErrorCode = app::UiErrorCode;
namespace friends = app::features::friends;

constexpr std::uint32_t ME = 1001;  // shares matches with 1002 and 1006
// Followed in this order; 1005 fails.
const std::vector<std::uint32_t> FOLLOWED{1002, 1003, 1005, 1006, 1008};
constexpr std::uint32_t FAILING = 1005;

std::string history_path(std::uint32_t account) { return fmt::format("/v1/players/{}/match-history", account); }

// A figure as shown ("1 234", "56,7 %", "2,31"); NaN for "—".
double shown_number(const QString& text) {
    const QString decimal = QString::fromUtf8(view::number_format().decimal_separator.data(),
                                              static_cast<qsizetype>(view::number_format().decimal_separator.size()));
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isDigit()) plain += text[i];
        if (text.mid(i).startsWith(decimal)) plain += '.';
    }
    return plain.isEmpty() ? std::nan("") : plain.toDouble();
}

class FriendsEndToEnd : public EndToEndTest {
protected:
    app::FriendsState* state() { return globals().friends_state(); }

    void follow_five() {
        std::int64_t added_at = 1'000;
        for (const std::uint32_t account : FOLLOWED) {
            ASSERT_TRUE(run(storage::favorites::add(*storage, account, added_at++)));
        }
    }

    std::vector<std::size_t> history_counts() {
        std::vector<std::size_t> counts;
        for (const std::uint32_t account : FOLLOWED) counts.push_back(fake.count(history_path(account)));
        return counts;
    }

    // The refresh task has ended and its rows are shown.
    bool refreshed() {
        return pump_until([&] { return features->friends->refresh_slot.idle(); }, 20s) && settle();
    }

    std::vector<QVariant> ladder(const char* role) {
        std::vector<QVariant> values;
        for (int row = 0; row < state()->ladder_rows()->rowCount(); ++row) {
            values.push_back(model_value(state()->ladder_rows(), row, role));
        }
        return values;
    }
    int row_of(std::uint32_t account) {
        const std::vector<QVariant> ids = ladder("account_id");
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i].toString() == QString::number(account)) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(FriendsEndToEnd, FiveFollowedPlayersAreRefreshedThreeAtATimeAndTheFailedOneIsNotLeftWaiting) {
    write_settings({.account_id = ME});
    ASSERT_NO_FATAL_FAILURE(follow_five());
    // The first three hold their answers until the test has seen who else asks.
    for (const std::uint32_t account : {1002u, 1003u, FAILING}) fake.hold(fmt::format("/v1/players/{}/*", account));
    fake.fail(history_path(FAILING), 503);
    ASSERT_NO_FATAL_FAILURE(start());

    ASSERT_TRUE(eventually_holds([&] { return history_counts(); }, std::vector<std::size_t>{1, 1, 1, 0, 0}));
    // Checks that no fourth snapshot load starts within a bound while the three are unanswered.
    pump_for(300ms);
    EXPECT_EQ(history_counts(), (std::vector<std::size_t>{1, 1, 1, 0, 0})) << "a fourth snapshot load started early";
    for (const std::uint32_t account : {1002u, 1003u, FAILING}) fake.release(fmt::format("/v1/players/{}/*", account));
    ASSERT_TRUE(eventually_holds([&] { return history_counts(); }, std::vector<std::size_t>{1, 1, 1, 1, 1}));
    ASSERT_TRUE(refreshed());

    EXPECT_EQ(state()->ladder_state(), LoadState::Loaded);
    ASSERT_EQ(state()->ladder_rows()->rowCount(), 5);
    for (const QVariant& waiting : ladder("pending")) EXPECT_FALSE(waiting.toBool());
    EXPECT_EQ(state()->refresh_error(), UiErrorCode::ServiceUnavailable);
    const int failed = row_of(FAILING);
    ASSERT_EQ(failed, 4);  // after every player with data
    EXPECT_EQ(ladder("matches")[failed].toString(), QString::fromUtf8("\u2014"));
    // The matches shared with the own account, for the followed ones among them.
    EXPECT_TRUE(state()->has_my_profile());
    EXPECT_NE(ladder("with_me")[row_of(1002)].toString(), "");
    EXPECT_NE(ladder("with_me")[row_of(1006)].toString(), "");
    EXPECT_EQ(ladder("with_me")[row_of(1003)].toString(), "");
    EXPECT_EQ(fake.count("/v1/players/1001/mate-stats"), 1u);

    // Three compared in tick order from the ladder's lines: no snapshot request.
    const std::vector<std::size_t> before = history_counts();
    for (const char* account : {"1008", "1002", "1006"}) Q_EMIT state()->compare_with(account);
    EXPECT_TRUE(eventually_holds([&] { return state()->ticked_count(); }, 3));
    Q_EMIT state()->compare_ticked();
    EXPECT_TRUE(state()->comparing());
    ASSERT_TRUE(eventually_holds([&] { return state()->comparison_state(); }, LoadState::Loaded));
    EXPECT_EQ(history_counts(), before);

    QAbstractItemModel* compared = state()->comparison_rows();
    ASSERT_EQ(compared->rowCount(), 3);
    std::vector<QString> order;
    for (int row = 0; row < 3; ++row) order.push_back(model_value(compared, row, "account_id_text").toString());
    EXPECT_EQ(order, (std::vector<QString>{"1008", "1002", "1006"}));
    // Each flag on the one column that shows the largest figure.
    for (const auto& [text, flag] : {std::pair{"matches_text", "best_matches"}, std::pair{"win_rate_text", "best_win_rate"},
                                     std::pair{"kda_text", "best_kda"}}) {
        SCOPED_TRACE(text);
        int largest = 0;
        for (int row = 1; row < 3; ++row) {
            if (shown_number(model_value(compared, row, text).toString()) >
                shown_number(model_value(compared, largest, text).toString())) {
                largest = row;
            }
        }
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(model_value(compared, row, flag).toBool(), row == largest) << row;
        }
    }
    // Heroes in common: the same count in every column, at most six.
    const int common = nested_model(compared, 0, "common_heroes")->rowCount();
    EXPECT_LE(common, 6);
    for (int row = 1; row < 3; ++row) EXPECT_EQ(nested_model(compared, row, "common_heroes")->rowCount(), common);

    Q_EMIT state()->back_to_ladder();
    EXPECT_FALSE(state()->comparing());
}

TEST_F(FriendsEndToEnd, OpeningThePageLoadsOnlyWhatIsNotFreshAndF5LoadsEveryPlayer) {
    write_settings({.account_id = ME});
    ASSERT_NO_FATAL_FAILURE(follow_five());
    fake.fail(history_path(FAILING), 503);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(eventually_holds([&] { return history_counts(); }, std::vector<std::size_t>{1, 1, 1, 1, 1}));
    ASSERT_TRUE(refreshed());

    // The page opened: what the handler of page 3 runs. Only the player without a cached copy asks again.
    friends::refresh(features->friends, globals(), false);
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(history_counts(), (std::vector<std::size_t>{1, 1, 2, 1, 1}));
    EXPECT_EQ(state()->refresh_error(), UiErrorCode::ServiceUnavailable);

    // F5 on the page: every snapshot again, but not the shared matches.
    fake.normal(history_path(FAILING));
    friends::refresh(features->friends, globals(), true);
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(history_counts(), (std::vector<std::size_t>{2, 2, 3, 2, 2}));
    EXPECT_EQ(fake.count("/v1/players/1001/mate-stats"), 1u);
    EXPECT_EQ(state()->refresh_error(), UiErrorCode::None);
    for (const QVariant& waiting : ladder("pending")) EXPECT_FALSE(waiting.toBool());
    EXPECT_NE(ladder("matches")[row_of(FAILING)].toString(), QString::fromUtf8("\u2014"));
}

}  // namespace
}  // namespace zendrift::testing_support
