/*
 * Exercises following and unfollowing accounts against a real SQLite file in a temporary folder.
 * The fixture gives a test its own runtime and database; the test then calls the service
 * coroutines with a fixed clock and reads the table back in listed order. Calls go one at a time
 * through a blocking helper, except where several are spawned together to show that overlapping
 * calls do not act on the same old state.
 */
#include "core/services/friends.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "infra/support/runtime_support.hpp"
#include "platform/support/temp_folder.hpp"

namespace zendrift::services::friends {
namespace {

using storage::FavoriteRow;

// Fixed clocks handed to the services in place of the real time, so that the added_at a test
// expects is an exact number.
std::int64_t at_1000() { return 1000; }
std::int64_t at_2000() { return 2000; }

class FavouritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime_ = testing_support::make_runtime();
        ASSERT_TRUE(runtime_);
        auto connection = storage::open_database(folder_ / "zendrift.sqlite");
        ASSERT_TRUE(connection) << connection.error().display();
        auto created = storage::Storage::create(std::move(*connection), runtime_);
        ASSERT_TRUE(created) << created.error().display();
        storage_.emplace(std::move(*created));
    }
    void TearDown() override {
        // The storage was created with this runtime, so it is destroyed while the runtime still
        // runs; the shutdown comes last.
        storage_.reset();
        runtime_->shutdown();
    }

    template <class T>
    T run(boost::asio::awaitable<T> task) {
        // Blocks the test thread until the coroutine has ended, so the steps of a test happen
        // strictly in the order written.
        return runtime::block_on(*runtime_, std::move(task));
    }

    std::vector<FavoriteRow> listed() { return run(storage::favorites::list(*storage_)).value(); }

    test::TempFolder folder_;
    std::shared_ptr<runtime::Runtime> runtime_;
    std::optional<storage::Storage> storage_;
};

TEST_F(FavouritesTest, TogglesBetweenFollowedAndNot) {
    ASSERT_TRUE(run(storage::favorites::add(*storage_, 5, 1500)));

    EXPECT_EQ(run(toggle_favourite(*storage_, 9, at_1000)), true);
    EXPECT_EQ(run(toggle_favourite(*storage_, 3, at_2000)), true);
    // Ordered by added_at: the new ones land around the older row by their time.
    EXPECT_EQ(listed(), (std::vector<FavoriteRow>{{9, 1000}, {5, 1500}, {3, 2000}}));

    EXPECT_EQ(run(toggle_favourite(*storage_, 5, at_2000)), false);
    EXPECT_EQ(listed(), (std::vector<FavoriteRow>{{9, 1000}, {3, 2000}}));
    // Unfollowing dropped the old time with the row: account 5 comes back with 2000, not 1500, and
    // so moves from the middle to the end.
    EXPECT_EQ(run(toggle_favourite(*storage_, 5, at_2000)), true);
    EXPECT_EQ(listed(), (std::vector<FavoriteRow>{{9, 1000}, {3, 2000}, {5, 2000}}));
}

TEST_F(FavouritesTest, TogglesStartedTogetherAlternate) {
    constexpr int presses = 8;
    std::vector<runtime::JoinHandle<std::expected<bool, ServiceError>>> tasks;
    // All eight are spawned before the first is waited for, so they may overlap. Two toggles that
    // read the same state would both report the same change and upset the count of four.
    for (int i = 0; i < presses; ++i) tasks.push_back(runtime_->spawn(toggle_favourite(*storage_, 77, at_1000)));
    int added = 0;
    for (auto& task : tasks) {
        auto outcome = task.wait();
        ASSERT_TRUE(outcome.has_value());
        ASSERT_TRUE(outcome->has_value()) << outcome->error().display();
        added += **outcome ? 1 : 0;
    }
    // Each press sees the state the one before it left: half follow, half unfollow.
    EXPECT_EQ(added, presses / 2);
    // An even number of presses ends where it began, with account 77 not followed.
    EXPECT_TRUE(listed().empty());
}

TEST_F(FavouritesTest, FollowAddsOnlyAnAccountNotYetFollowed) {
    ASSERT_TRUE(run(storage::favorites::add(*storage_, 5, 1500)));
    EXPECT_EQ(run(follow(*storage_, 5, at_2000)), false);  // keeps its first added_at
    EXPECT_EQ(run(follow(*storage_, 9, at_2000)), true);
    EXPECT_EQ(listed(), (std::vector<FavoriteRow>{{5, 1500}, {9, 2000}}));

    // Started together, one of them adds it.
    std::vector<runtime::JoinHandle<std::expected<bool, ServiceError>>> tasks;
    // One call may find account 11 absent and report true; the other three must succeed too, but
    // report false.
    for (int i = 0; i < 4; ++i) tasks.push_back(runtime_->spawn(follow(*storage_, 11, at_1000)));
    int added = 0;
    for (auto& task : tasks) {
        auto outcome = task.wait();
        ASSERT_TRUE(outcome.has_value() && outcome->has_value());
        added += **outcome ? 1 : 0;
    }
    EXPECT_EQ(added, 1);
    EXPECT_EQ(listed().size(), 3u);
}

TEST_F(FavouritesTest, RemoveIsIdempotent) {
    ASSERT_TRUE(run(storage::favorites::add(*storage_, 5, 1)));
    ASSERT_TRUE(run(storage::favorites::add(*storage_, 6, 2)));
    ASSERT_TRUE(run(remove_favourite(*storage_, 5)));
    // The second removal of 5 finds no row, and 42 never had one. Both still succeed, and row 6
    // stays.
    ASSERT_TRUE(run(remove_favourite(*storage_, 5)));
    ASSERT_TRUE(run(remove_favourite(*storage_, 42)));
    EXPECT_EQ(listed(), (std::vector<FavoriteRow>{{6, 2}}));
}

TEST_F(FavouritesTest, UnreadableTableFailsAndChangesNothing) {
    auto plant = [](storage::Connection& db) {
        // 4294967296 is 2^32, one past the largest 32-bit number. SQLite stores it, but the toggle
        // below fails on it, although it concerns account 9 and not this row.
        return db.execute("INSERT INTO favorites VALUES (4294967296, 1); INSERT INTO favorites VALUES (8, 2)");
    };
    ASSERT_TRUE(run(storage_->run(std::move(plant))));

    const auto toggled = run(toggle_favourite(*storage_, 9, at_1000));
    ASSERT_FALSE(toggled.has_value());
    EXPECT_TRUE(toggled.error().is<ServiceError::LocalStorage>());

    auto count = [](storage::Connection& db) -> storage::SqlResult<std::int64_t> {
        // Counts in SQL because listing would have to read the planted row. The sum adds 1 for a
        // row of account 9, so the result is rows * 10 + rows of 9: 20 as planted, 31 if the
        // toggle had added one.
        auto statement = db.prepare("SELECT count(*), sum(account_id = 9) FROM favorites");
        if (!statement) return std::unexpected(statement.error());
        if (auto row = statement->step(); !row) return std::unexpected(row.error());
        return statement->column_int64(0) * 10 + statement->column_int64(1);
    };
    // Two rows as planted, account 9 not among them; and the connection left no transaction open.
    EXPECT_EQ(run(storage_->run(std::move(count))).value(), 20);
    auto open_transaction = [](storage::Connection& db) -> storage::SqlResult<bool> { return db.in_transaction(); };
    EXPECT_EQ(run(storage_->run(std::move(open_transaction))).value(), false);
}

}  // namespace
}  // namespace zendrift::services::friends
