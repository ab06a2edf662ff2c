// Pages drawn before their pictures: with every picture answer slow, a
// match detail and a profile show their rows at once with the widgets'
// placeholders, and the pictures appear in those same rows as they arrive.

#include <QImage>
#include <QQuickItem>
#include <QString>

#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"

namespace zendrift::testing_support {
namespace {

using namespace std::chrono_literals;
namespace LoadState = app::LoadState;

constexpr std::uint32_t ASTER = 1001;
class PicturesEndToEnd : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        // Held until the rows are checked, so a page shown before any picture
        // was answered did not wait for them.
        fake.hold("/pictures/*");
    }

    std::size_t pictures_answered() const {
        std::size_t answered = 0;
        for (const SentAnswer& answer : server.answers()) answered += answer.path.starts_with("/pictures/") ? 1 : 0;
        return answered;
    }

    // Every item named `name` under `root`, in tree order.
    static void collect(QQuickItem* root, const QString& name, std::vector<QQuickItem*>& found) {
        if (root->objectName() == name) found.push_back(root);
        for (QQuickItem* child : root->childItems()) collect(child, name, found);
    }
    std::vector<QQuickItem*> all(const QString& name, QQuickItem* root) {
        std::vector<QQuickItem*> found;
        if (root != nullptr) collect(root, name, found);
        return found;
    }

    static bool shows_picture(QQuickItem* widget) { return widget->property("has_picture").toBool(); }
    // A plain Image (a rank badge): Ready with a width once it came.
    static bool image_shows_picture(QQuickItem* picture) {
        return picture->property("status").toInt() == 1 && picture->implicitWidth() > 0;
    }
    // An item strip paints its tiles' pictures itself, and counts those it shows.
    static bool strip_shows_a_picture(QQuickItem* strip) { return strip->property("shown").toInt() > 0; }
    static bool strip_shows_all(QQuickItem* strip) {
        return strip->property("shown").toInt() == strip->property("with_picture").toInt();
    }
    // The colour drawn in the middle of each tile of an item strip.
    std::vector<QRgb> tile_middles(QQuickItem* strip) {
        const QImage frame = quick()->grabWindow();
        const double size = strip->property("tile_size").toDouble();
        const double step = size + strip->property("spacing").toDouble();
        std::vector<QRgb> colours;
        for (int tile = 0; tile < strip->property("count").toInt(); ++tile) {
            const QPoint middle = strip->mapToScene(QPointF(tile * step + size / 2, size / 2)).toPoint();
            colours.push_back(frame.pixel(middle));
        }
        return colours;
    }
    static bool none_of(const std::vector<QQuickItem*>& items, const std::function<bool(QQuickItem*)>& test) {
        for (QQuickItem* item : items) {
            if (test(item)) return false;
        }
        return true;
    }
    static bool every(const std::vector<QQuickItem*>& items, const std::function<bool(QQuickItem*)>& test) {
        for (QQuickItem* item : items) {
            if (!test(item)) return false;
        }
        return true;
    }
};

TEST_F(PicturesEndToEnd, AMatchDetailShowsItsRowsBeforeItsPicturesAndTheyFillInAsTheyArrive) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    globals().navigation()->set_current_page(1);
    app::MatchDetailState* detail = globals().match_detail_state();
    Q_EMIT globals().player_state()->open_match("81000001");
    ASSERT_TRUE(eventually_holds([&] { return detail->match_state(); }, LoadState::Loaded));
    ASSERT_EQ(pictures_answered(), 0u) << "the detail waited for its pictures";

    // Every row is there, each with the address of its picture still coming.
    QAbstractItemModel* teams = detail->teams();
    ASSERT_EQ(teams->rowCount(), 2);
    for (int team = 0; team < 2; ++team) {
        QAbstractItemModel* players = nested_model(teams, team, "players");
        ASSERT_EQ(players->rowCount(), 6) << team;
        for (int row = 0; row < 6; ++row) {
            const QString icon = model_value(players, row, "hero_icon").toString();
            // A hero without a picture in the catalogue has none to wait for.
            EXPECT_TRUE(icon.isEmpty() || icon.startsWith("image://pictures/")) << row;
        }
    }
    QQuickItem* scoreboard = nullptr;
    ASSERT_TRUE(pump_until([&] { return (scoreboard = loaded("scoreboard_slot")) != nullptr; }));
    std::vector<QQuickItem*> lines;
    ASSERT_TRUE(pump_until([&] { return (lines = all("hero_icon", scoreboard)).size() == 12; }));
    // The widgets that have a picture to show.
    std::vector<QQuickItem*> portraits;
    for (QQuickItem* portrait : lines) {
        if (!portrait->property("image").toUrl().isEmpty()) portraits.push_back(portrait);
    }
    // The item strips that have pictures to show.
    std::vector<QQuickItem*> items;
    for (QQuickItem* strip : all("tiles", scoreboard)) {
        if (strip->property("with_picture").toInt() > 0) items.push_back(strip);
    }
    ASSERT_GE(portraits.size(), 8u);
    ASSERT_FALSE(items.empty());
    ASSERT_EQ(pictures_answered(), 0u);
    EXPECT_TRUE(none_of(portraits, shows_picture)) << "placeholders until the pictures come";
    EXPECT_TRUE(none_of(items, strip_shows_a_picture));
    // The tiles' ground is see-through: the page's colour has to be still.
    ASSERT_TRUE(pump_until([&] { return !colour_gliding(find("content_background")); }));
    const std::vector<QRgb> before = tile_middles(items.front());

    // The same rows then show the pictures, without being built again.
    fake.release("/pictures/*");
    EXPECT_TRUE(pump_until([&] { return every(portraits, shows_picture) && every(items, strip_shows_all); }));
    // And paints them: the middle of each tile with a picture changed.
    const std::vector<QRgb> after = tile_middles(items.front());
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t tile = 0; tile < after.size(); ++tile) changed += after[tile] != before[tile] ? 1 : 0;
    EXPECT_EQ(changed, items.front()->property("with_picture").toInt());
    EXPECT_EQ(detail->teams(), teams);
    EXPECT_GT(pictures_answered(), 0u);
}

TEST_F(PicturesEndToEnd, AProfileShowsItsHeaderAndHeroesBeforeTheirPicturesAndTheyFillIn) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    app::PlayerState* player = globals().player_state();
    Q_EMIT player->open_player(QString::number(ASTER));
    ASSERT_TRUE(eventually_holds([&] { return player->view_state(); }, LoadState::Loaded));
    ASSERT_EQ(pictures_answered(), 0u) << "the profile waited for its pictures";

    const app::ProfileHeader header = player->current_profile();
    EXPECT_TRUE(header.has_avatar);
    EXPECT_TRUE(header.has_rank_image);
    QQuickItem* avatar = nullptr;
    ASSERT_TRUE(pump_until([&] { return (avatar = find("avatar")) != nullptr; }));
    QQuickItem* badge = find("rank_badge");
    ASSERT_NE(badge, nullptr);
    std::vector<QQuickItem*> heroes;
    ASSERT_TRUE(pump_until([&] {
        QQuickItem* table = find("heroes_table");
        return table != nullptr && !(heroes = all("icon", find("rows", table))).empty();
    }));
    ASSERT_EQ(pictures_answered(), 0u);
    EXPECT_FALSE(shows_picture(avatar)) << "the initial until the picture comes";
    EXPECT_NE(find("initial", avatar), nullptr);
    EXPECT_FALSE(image_shows_picture(badge));
    EXPECT_TRUE(none_of(heroes, shows_picture));

    fake.release("/pictures/*");
    EXPECT_TRUE(pump_until(
        [&] { return shows_picture(avatar) && image_shows_picture(badge) && every(heroes, shows_picture); }));
    EXPECT_EQ(find("initial", avatar), nullptr);
}

}  // namespace
}  // namespace zendrift::testing_support
