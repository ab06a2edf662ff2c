#pragma once
// The whole program in this process against the fake web services: the
// services, the bridge, the features, the wiring and the first loads, with
// the real QML window shown offscreen. Tests drive the globals' callbacks as
// the screens do and read what the globals hold.
//
//   TEST_F(EndToEndTest, ...) {
//       write_settings({.account_id = 1001});
//       ASSERT_NO_FATAL_FAILURE(start());
//       ASSERT_TRUE(catalog_ready());
//       EXPECT_TRUE(eventually_holds([&] { return globals().player_state()->...; }, expected));
//       fake.fail("*", 503);
//       ASSERT_NO_FATAL_FAILURE(restart());  // same database, picture cache and settings file
//       save_screenshot("profile", {1280, 800}, true);
//   }

#include <QPoint>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSize>
#include <QString>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/support/app_fixture.hpp"
#include "domain/game_records.hpp"
#include "infra/config/settings.hpp"
#include "infra/support/fake_services.hpp"

namespace zendrift::testing_support {

// The first item named `name` under `root`, itself included, in tree order;
// null when there is none (or no root).
QQuickItem* find_in(QQuickItem* root, const QString& name);
// What the slot named `slot` under `root` loaded, or null while it is empty.
QQuickItem* loaded_in(QQuickItem* root, const QString& slot);
// Runs the posted events until no item of `window` waits for its polish.
bool laid_out_in(QQuickWindow* window, std::chrono::milliseconds limit = std::chrono::seconds(10));
// The item's centre in its window, where a click on it lands.
QPoint centre_of(QQuickItem* item);
// Row `index` of a list view or a repeater, as it is now.
QQuickItem* row_at(QQuickItem* rows, int index);
// Row `index` of a list view, scrolled into it and laid out first; null when
// it has none, or when its centre is not in the view (which may still be
// settling its size).
QQuickItem* row_in_view(QQuickItem* rows, int index);

// Where screenshots go: $ZENDRIFT_TEST_SCREENSHOTS, else "screenshots" in the build folder.
std::filesystem::path screenshot_folder();

// Page regions, top to bottom, that must stand one under the other inside
// the window beside the sidebar, none empty or cut.
void expect_stacked(const std::vector<std::pair<const char*, QRectF>>& regions, QSize size);

class EndToEndTest : public AppTest {
protected:
    void SetUp() override;
    // Also checks that every model the features wrote has the roles that
    // the interface tests build their models with (model_rows.hpp).
    void TearDown() override;

    // Starts the program as start-up does, with the settings read from
    // config_file() (the defaults when there is none).
    void start();
    // Ends the program as it ends and starts it again over the same folder.
    void restart();
    // Ends the program; start() may follow.
    void stop();
    // Writes config_file() as the settings screen would.
    void write_settings(const config::Settings& settings);

    // The shared catalogue once it is ready; null when it failed or did not come in time.
    std::shared_ptr<const domain::CatalogData> catalog_ready(std::chrono::milliseconds limit = 10s);

    // Runs the event loop until `read()` gives `expected`; otherwise fails
    // with the last value read.
    template <class Read, class T>
    ::testing::AssertionResult eventually_holds(Read read, const T& expected, std::chrono::milliseconds limit = 10s) {
        if (pump_until([&] { return read() == expected; }, limit)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "still " << ::testing::PrintToString(read()) << ", never "
                                             << ::testing::PrintToString(expected);
    }

    // Draws the window at `size` in the night or day appearance and saves it
    // as "NAME-WxH-night.png" (or "-day") in screenshot_folder(); its path.
    std::filesystem::path save_screenshot(std::string_view name, QSize size, bool night);

    // The real window's items, as the screens' tests reach them.
    QQuickWindow* quick() { return window->window(); }
    // The first item named `name` under `root` (the window's when null), in tree order.
    QQuickItem* find(const QString& name, QQuickItem* root = nullptr);
    // What a slot loaded, or null while it is empty.
    QQuickItem* loaded(const QString& slot, QQuickItem* root = nullptr);
    // The delegate of a list view under a point of the window, as the
    // pointer finds it; null over no row.
    QQuickItem* row_under(QQuickItem* view, QPointF scene_point);
    // A left click at the item's centre; returns once the window has answered it (laid_out).
    void click(QQuickItem* item);
    // Runs the posted events until no item of the window waits for its
    // polish: what the last input or data changed is laid out. Does not wait
    // for the runtime (see settle).
    bool laid_out(std::chrono::milliseconds limit = 10s);
    // Whether the colour Behavior of `item` still runs its animation: the
    // page colours glide for a moment after a page change.
    static bool colour_gliding(QQuickItem* item);
    // settle(), then laid_out(): the data has all come and is on screen.
    bool settle_screen(std::chrono::milliseconds limit = 10s) { return settle(limit) && laid_out(limit); }
    // Clicks the profile's per-hero table row of hero `id`, scrolled into view.
    void click_profile_hero_row(const char* id);
    // The `text` of the first item named `name`, or "<no NAME>" when there is
    // none, so that a failed comparison says what was missing.
    QString text_of(const QString& name, QQuickItem* root = nullptr);
    static QRectF scene_rect(QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    FakeServices fake{server};
};

}  // namespace zendrift::testing_support
