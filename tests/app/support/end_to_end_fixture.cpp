/*
 * Runs the whole program inside the test process and gives tests the means to drive and look at
 * its window. SetUp opens only the runtime, the HTTP client and the database, so a test can write
 * settings before start() builds services, window, bridge and features on top of them. The free
 * functions find, scroll to and measure QML items, and the fixture's methods apply them to the
 * live window. Input is followed by a wait for layout, and screenshots by a wait for a still
 * picture.
 */
#include "app/support/end_to_end_fixture.hpp"

#include <QElapsedTimer>
#include <QImage>
#include <QMetaObject>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <variant>

#include <fmt/format.h>

#include "app/features/start.hpp"
#include "app/features/update.hpp"
#include "app/features/wiring.hpp"
#include "app/globals/player_state.hpp"
#include "app/support/model_rows.hpp"
#include "app/window/language.hpp"
#include "core/services/catalog_service.hpp"
#include "infra/api/requests.hpp"
#include "infra/steam/steam_client.hpp"

namespace zendrift::testing_support {

// A variable that is set but empty counts as not set.
std::filesystem::path screenshot_folder() {
    if (const char* chosen = std::getenv("ZENDRIFT_TEST_SCREENSHOTS"); chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    return std::filesystem::path(ZENDRIFT_TEST_BUILD_DIR) / "screenshots";
}

void EndToEndTest::SetUp() { open_parts(); }

void EndToEndTest::TearDown() {
    // The globals belong to the window, which the base class releases, so the models are checked
    // first. A test that never started the program, or has stopped it, has none to check.
    if (window) {
        for (const std::string& fault : models_off_their_rows(globals())) ADD_FAILURE() << fault;
    }
    AppTest::TearDown();
}

void EndToEndTest::write_settings(const config::Settings& settings) {
    config::SettingsFile file(config_file());
    auto saved = file.save(file.reserve_save(), settings);
    ASSERT_TRUE(saved) << saved.error().display();
}

// The order of start-up, step by step. The number format stays the
// process's: it is set once per process, and the test programs keep French.
void EndToEndTest::start() {
    // A second start would replace the window and features while the first ones still run.
    ASSERT_FALSE(window) << "the program runs already";
    auto settings_file = std::make_shared<config::SettingsFile>(config_file());
    config::Settings settings;
    // A file that does not load leaves the default settings and does not fail the start.
    if (auto loaded = settings_file->load()) settings = config::normalize(std::move(*loaded));

    // Every language but "en" falls to French. The one long name goes to both the API client and
    // the catalogue key, so the two agree.
    const bool english = settings.language == "en";
    const std::string language_long_name = english ? "english" : "french";
    auto source = api::UpdateSource::create(http, fake.url("/latest.json"), folder / "updates");
    ASSERT_TRUE(source);
    // The view points into settings, which lives until start() returns.
    const std::optional<std::string_view> key =
        settings.steam_api_key ? std::optional<std::string_view>(*settings.steam_api_key) : std::nullopt;
    app::Services services{
        .api = api::ApiClient{language_long_name, http, fake.base_url()},
        .storage = *storage,
        .steam = steam::SteamClient::create(http, key, fake.base_url()),
        .update = services::update::UpdateClient(std::move(*source), runtime),
        .running = Version{0, 4, 0},
        .catalog_key = services::catalog::cache_key(language_long_name),
    };
    app::Images images{images::ImageStore(folder / "images", http, runtime),
                       std::make_shared<images::ImageMemoryCache>(images::ImageMemoryCache::default_budget_bytes)};

    app::MainWindow::Options options;
    // The language is settled before the window is made, and the features receive the same index
    // further down.
    options.language_index = app::interface_language_index(settings.language, {});
    auto made = app::MainWindow::create(options);
    ASSERT_TRUE(made) << made.error();
    window = std::move(*made);

    // The bridge takes a handle to the window's globals, so the window has to exist by now; the
    // features in turn are built on the bridge.
    bridge = std::make_shared<app::Bridge>(runtime, std::move(services), std::move(images),
                                           app::GlobalsHandle(globals()));
    features = app::Features::create(bridge, settings_file, settings, static_cast<std::uint8_t>(options.language_index));
    app::features::wiring::connect(*features, globals());
    app::features::start(*features, globals());
    app::features::update::start_check(features->update, globals(), true);
    window->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
}

void EndToEndTest::stop() { close_parts(); }

void EndToEndTest::restart() {
    stop();
    open_parts();
    // A failed assertion in open_parts returns only from open_parts, so without this check start()
    // would go on to use parts that were never made.
    if (HasFatalFailure()) return;
    start();
}

std::shared_ptr<const domain::CatalogData> EndToEndTest::catalog_ready(std::chrono::milliseconds limit) {
    std::shared_ptr<const domain::CatalogData> data;
    if (!bridge) return data;
    pump_until(
        [&] {
            // Each look takes its own copy of the state; the shared data pointer is what outlives
            // it. A failed catalogue ends the wait early with null, and only an unfinished one
            // uses up the limit.
            const app::CatalogState state = bridge->catalog.current().value;
            if (const auto* ready = std::get_if<services::catalog::Ready>(&state)) data = ready->data;
            return data != nullptr || std::holds_alternative<services::catalog::Failed>(state);
        },
        limit);
    return data;
}

namespace {

// Whether an Image under `item` still waits for its picture.
bool picture_loading(const QQuickItem* item) {
    constexpr int loading = 2;  // Image.Loading
    // Only items built on the image base class are asked for a status, as the number 2 could mean
    // something else on another type.
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == loading) return true;
    for (const QQuickItem* child : item->childItems()) {
        if (picture_loading(child)) return true;
    }
    return false;
}

// Colour changes animate, layouts settle on the next polish and pictures
// come after their rows: the frame is taken once no picture is loading and
// two grabs a little apart agree. A loaded machine grabs and animates
// slowly, hence the long limit.
QImage settled_frame(QQuickWindow& quick) {
    // With grabs A, B, B the first pair differs, B becomes the reference and the second pair ends
    // the wait, unless a picture is still loading. On a timeout the last grab is returned along
    // with the failure, so there is still an image to look at.
    QImage last = quick.grabWindow();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        // Checks that the frame does not change within a bound: an animation
        // still running would change it between two grabs this far apart.
        pump_for(100ms);
        QImage next = quick.grabWindow();
        if (next == last && !picture_loading(quick.contentItem())) return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the window never stopped changing";
    return last;
}

}  // namespace

std::filesystem::path EndToEndTest::save_screenshot(std::string_view name, QSize size, bool night) {
    QQuickWindow* quick = window->window();
    globals().theme()->set_is_night(night);
    quick->resize(size);
    const QImage frame = settled_frame(*quick);

    const std::filesystem::path target = screenshot_folder();
    // The error is dropped here because a missing folder makes the save below fail, and that is
    // reported.
    std::error_code ignored;
    std::filesystem::create_directories(target, ignored);
    const std::filesystem::path file =
        target / fmt::format("{}-{}x{}-{}.png", name, size.width(), size.height(), night ? "night" : "day");
    EXPECT_TRUE(frame.save(QString::fromStdString(file.string()), "PNG")) << file;
    return file;
}

QQuickItem* find_in(QQuickItem* root, const QString& name) {
    if (root == nullptr) return nullptr;
    if (root->objectName() == name) return root;
    // Goes down the visual tree, not the QObject one: what a view or loader creates is found by
    // where it is shown, whoever owns it.
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = find_in(child, name)) return found;
    }
    return nullptr;
}

QQuickItem* loaded_in(QQuickItem* root, const QString& slot) {
    QQuickItem* loader = find_in(root, slot);
    // A missing slot and an empty one both give null.
    return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
}

bool laid_out_in(QQuickWindow* window, std::chrono::milliseconds limit) {
    // Posted events run first because they may be what asks for the polish that is then waited
    // for.
    QCoreApplication::processEvents();
    return QQuickTest::qWaitForPolish(window, static_cast<int>(limit.count()));
}

QPoint centre_of(QQuickItem* item) {
    // The centre is rounded to whole pixels: an item of 60 by 25 at (10, 20) has its centre at
    // (40, 32.5) and gives (40, 33).
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QQuickItem* row_at(QQuickItem* rows, int index) {
    QQuickItem* row = nullptr;
    if (rows == nullptr) return row;
    // The two types name the lookup by index differently, and a list view's own itemAt takes
    // coordinates instead. The row stays null if there is no such delegate.
    const char* method = rows->inherits("QQuickRepeater") ? "itemAt" : "itemAtIndex";
    QMetaObject::invokeMethod(rows, method, Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
    return row;
}

QQuickItem* row_in_view(QQuickItem* rows, int index) {
    if (rows == nullptr || rows->window() == nullptr || index >= rows->property("count").toInt()) return nullptr;
    constexpr int contain = 4;  // ListView.Contain
    QMetaObject::invokeMethod(rows, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, contain));
    // Scrolling only moves the view; the delegate may not be there until the polish is done.
    if (!laid_out_in(rows->window())) return nullptr;
    QQuickItem* row = row_at(rows, index);
    if (row == nullptr) return nullptr;
    // In a view 400 high, a row 40 high whose top is at 390 has its centre at 410, outside, and
    // gives null: a click there would miss the view.
    return rows->contains(rows->mapFromItem(row, QPointF(row->width() / 2, row->height() / 2))) ? row : nullptr;
}

QQuickItem* EndToEndTest::find(const QString& name, QQuickItem* root) {
    // A null root means the whole window here, while find_in answers null for it.
    return find_in(root != nullptr ? root : quick()->contentItem(), name);
}

QQuickItem* EndToEndTest::loaded(const QString& slot, QQuickItem* root) {
    return loaded_in(root != nullptr ? root : quick()->contentItem(), slot);
}

void EndToEndTest::click(QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(quick(), Qt::LeftButton, {}, centre_of(item));
    ASSERT_TRUE(laid_out());
}

bool EndToEndTest::colour_gliding(QQuickItem* item) {
    if (item == nullptr) return false;
    // A Behavior is not a visual item, so it is looked for among the QObject children.
    for (QObject* child : item->children()) {
        if (!child->inherits("QQuickBehavior")) continue;
        auto* animation = child->property("animation").value<QObject*>();
        if (animation != nullptr && animation->property("running").toBool()) return true;
    }
    return false;
}

bool EndToEndTest::laid_out(std::chrono::milliseconds limit) { return laid_out_in(quick(), limit); }

QQuickItem* EndToEndTest::row_under(QQuickItem* view, QPointF scene_point) {
    auto* content = view->property("contentItem").value<QQuickItem*>();
    if (content == nullptr) return nullptr;
    // The view's itemAt expects content coordinates, which move with scrolling. For a view whose
    // top is at 100 in the scene, scrolled down by 250, a point at 130 becomes 280.
    const QPointF at = content->mapFromScene(scene_point);
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(view, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(qreal, at.x()), Q_ARG(qreal, at.y()));
    return row;
}

void EndToEndTest::click_profile_hero_row(const char* id) {
    QAbstractItemModel* table = globals().player_state()->hero_stats_rows();
    QQuickItem* list = find("rows", find("heroes_table"));
    ASSERT_NE(list, nullptr);
    for (int index = 0; index < table->rowCount(); ++index) {
        // The model gives the row number, which is then used as the index in the list, so both
        // must have the same order.
        if (table->data(table->index(index, 0), table->roleNames().key("id")).toString() != id) continue;
        // The row is made at the view's next polish, and the view can still
        // be settling its size: until the row is in view.
        QQuickItem* row = nullptr;
        // Each look scrolls and lays out again, so a view that changed size in between is caught
        // up with. The assignment keeps the row found by the last look for the click.
        ASSERT_TRUE(pump_until([&] { return (row = row_in_view(list, index)) != nullptr; }))
            << "the row of hero " << id << " is not in view";
        ASSERT_NO_FATAL_FAILURE(click(row));
        return;
    }
    FAIL() << "no row for hero " << id;
}

QString EndToEndTest::text_of(const QString& name, QQuickItem* root) {
    QQuickItem* item = find(name, root);
    return item ? item->property("text").toString() : QString("<no %1>").arg(name);
}

void expect_stacked(const std::vector<std::pair<const char*, QRectF>>& regions, QSize size) {
    // For a window of 1280 by 800, each region must start at 112 or further right, end by 1248.5
    // and reach down no lower than 776.5; the half pixel allows for fractional layout.
    // Expectations do not stop the loop, so every misplaced region is reported.
    for (std::size_t index = 0; index < regions.size(); ++index) {
        const auto& [name, rect] = regions[index];
        EXPECT_FALSE(rect.isEmpty()) << name;
        EXPECT_GE(rect.left(), 104 + 8) << name;
        EXPECT_LE(rect.right(), size.width() - 32 + 0.5) << name;
        EXPECT_LE(rect.bottom(), size.height() - 24 + 0.5) << name;
        // The first region has none above it. Regions may touch, but not overlap.
        if (index > 0) {
            EXPECT_GE(rect.top(), regions[index - 1].second.bottom()) << name << " below " << regions[index - 1].first;
        }
    }
}

}  // namespace zendrift::testing_support
