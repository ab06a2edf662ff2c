// The in-process program against the fake web services: it starts as the
// real one does, keeps its data over a restart, and its window can be saved
// as a picture at the sizes and in the appearances the screens are checked in.

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickItem>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"

namespace zendrift::testing_support {
namespace {

using EndToEnd = EndToEndTest;

std::vector<std::string> hero_names(const domain::CatalogData& catalog) {
    std::vector<std::string> names;
    for (const domain::Hero& hero : catalog.heroes) names.push_back(hero.name);
    return names;
}

TEST_F(EndToEnd, TheProgramStartsAgainstTheFakeWithItsCatalogueAndUpdateCheck) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto catalog = catalog_ready();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(hero_names(*catalog),
              (std::vector<std::string>{"Vesper", "Korrin", "Maelis", "Oduin", "Tavik", "Sorrel", "Ilka", "Brandt"}));
    EXPECT_EQ(catalog->items.size(), 30u);  // the two entries that are no shop upgrades are left out
    ASSERT_EQ(catalog->ranks.size(), 12u);
    EXPECT_EQ(catalog->ranks[7].name, "Archon");
    ASSERT_TRUE(catalog->heroes[0].icon_url);
    EXPECT_EQ(*catalog->heroes[0].icon_url, fake.url("/pictures/crimson.png"));

    // Once each, in French; and the release on offer is the running one.
    EXPECT_EQ(fake.targets("/v1/assets/heroes"), std::vector<std::string>{"/v1/assets/heroes?only_active=true&language=french"});
    EXPECT_EQ(fake.count("/v1/assets/items/by-type/upgrade"), 1u);
    EXPECT_EQ(fake.count("/v1/assets/ranks"), 1u);
    EXPECT_TRUE(eventually_holds([&] { return globals().update_state()->update_status(); }, app::UpdateStatus::UpToDate));
    EXPECT_EQ(fake.count("/latest.json"), 1u);
}

TEST_F(EndToEnd, ARestartKeepsTheDataFolderSoTheCatalogueComesFromTheCacheWithTheServerDown) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    fake.fail("*", 503);
    ASSERT_NO_FATAL_FAILURE(restart());
    const auto catalog = catalog_ready();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->heroes.size(), 8u);
    EXPECT_EQ(fake.count("/v1/assets/heroes"), 1u);  // fresh in the cache: not asked again
}

// The views make the rows of their cache buffers this way, so that a page
// is drawn without waiting for rows out of sight: in steps between frames,
// not at once.
TEST_F(EndToEnd, WhatTheWindowMakesAsynchronouslyIsMadeBetweenFrames) {
    ASSERT_NO_FATAL_FAILURE(start());
    QQmlEngine* engine = qmlEngine(quick()->contentItem());
    ASSERT_NE(engine, nullptr);
    QQmlComponent component(engine);
    component.setData("import QtQuick\nItem {}", QUrl(QStringLiteral("inline_item.qml")));
    QQmlIncubator incubator(QQmlIncubator::Asynchronous);
    component.create(incubator);
    EXPECT_TRUE(incubator.isLoading()) << "made at once";
    EXPECT_TRUE(pump_until([&] { return incubator.isReady(); }));
    const std::unique_ptr<QObject> made(incubator.object());
    EXPECT_NE(made, nullptr);
}

TEST_F(EndToEnd, ScreenshotsHaveTheAskedSizeAndShowTheAppearance) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
        std::vector<QImage> drawn;
        for (const bool night : {true, false}) {
            const std::filesystem::path file = save_screenshot("harness", size, night);
            EXPECT_EQ(file.filename().string(), fmt::format("harness-{}x{}-{}.png", size.width(), size.height(),
                                                            night ? "night" : "day"));
            QImage image(QString::fromStdString(file.string()), "PNG");
            ASSERT_FALSE(image.isNull()) << file;
            EXPECT_EQ(image.size(), size);
            drawn.push_back(image.convertToFormat(QImage::Format_RGB32));
        }
        EXPECT_NE(drawn[0], drawn[1]) << "night and day look the same";
    }
}

}  // namespace
}  // namespace zendrift::testing_support
