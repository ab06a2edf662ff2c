// The Settings and About pages through the whole program, against the fake
// web services, driven as a person would: clicks on the choosers, the key
// typed into its field and saved, the own profile opened and forgotten, and
// the update card's buttons from the check to a started installer. What the
// pages show is read from the window's items; screenshots of both pages are
// saved at both window sizes in both appearances.

#include <QByteArray>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStyleHints>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"
#include "app/support/update_release.hpp"
#include "platform/support/temp_folder.hpp"
#include "ui/ui.hpp"

namespace zendrift::testing_support {
namespace {

namespace fs = std::filesystem;
namespace LoadState = app::LoadState;

constexpr std::uint32_t ASTER = 1001;
constexpr int SETTINGS_PAGE = 4;
constexpr int ABOUT_PAGE = 5;

// Stands in for the browser: keeps the addresses the program asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    OpenedUrls() {
        for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedUrls() override {
        for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url.toString()); }
};

class SettingsPageEndToEnd : public EndToEndTest {
protected:
    app::SettingsState* settings() { return globals().settings_state(); }
    app::UpdateState* update() { return globals().update_state(); }


    // `then_lay_out` false: a click that may end the event loop, as handing
    // the installer over does, is not followed by a wait for the layout.
    void click(QQuickItem* item, bool then_lay_out = true) {
        ASSERT_NE(item, nullptr);
        // A button just made waits for its row's next layout to take its place.
        const QPointer<QQuickItem> target(item);
        ASSERT_TRUE(laid_out());
        ASSERT_FALSE(target.isNull());
        const QPoint centre = centre_of(item);
        // Two clicks near one spot within the interval make a double click;
        // the delay moves the events' own clock past it.
        const bool near = (centre - last_click_).manhattanLength() < 40;
        const int delay = near ? QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50 : -1;
        last_click_ = centre;
        // A button made again under a resting pointer learns of it by a move.
        QTest::mouseMove(quick(), centre);
        ASSERT_TRUE(laid_out());
        QTest::mouseClick(quick(), Qt::LeftButton, {}, centre, delay);
        if (then_lay_out) {
            ASSERT_TRUE(laid_out());
        }
    }
    QPoint last_click_{-1, -1};
    void show_page(int page) {
        globals().navigation()->set_current_page(page);
        ASSERT_TRUE(pump_until([&] { return find(page == SETTINGS_PAGE ? "sections" : "blocks") != nullptr; }));
        ASSERT_TRUE(laid_out());
    }
    void type(const char* text) {
        for (const char* c = text; *c != 0; ++c) QTest::keyClick(quick(), *c);
        ASSERT_TRUE(laid_out());
    }
    // The update card's button in `slot`, the download page's inside its wrapper.
    QQuickItem* update_button(const char* slot) {
        QQuickItem* item = loaded(slot);
        if (item != nullptr && QString(slot) == "download_page_slot") return find("download_page_button", item);
        return item;
    }
};

TEST_F(SettingsPageEndToEnd, ChoicesMadeOnThePageAreKeptAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The program names itself as its installed desktop entry.
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), ui::desktop_file_name);
    Q_EMIT globals().player_state()->open_player(QString::number(ASTER));
    ASSERT_TRUE(eventually_holds([&] { return globals().player_state()->view_state(); }, LoadState::Loaded));
    ASSERT_NO_FATAL_FAILURE(click(find("own_profile")));
    ASSERT_TRUE(eventually_holds([&] { return settings()->my_account().toStdString(); }, std::string("1001")));

    ASSERT_NO_FATAL_FAILURE(show_page(SETTINGS_PAGE));
    ASSERT_NE(loaded("my_profile_slot"), nullptr);
    EXPECT_EQ(text_of("account_line"), "Compte Steam 1001");
    EXPECT_EQ(loaded("restart_notice_slot"), nullptr);

    ASSERT_NO_FATAL_FAILURE(click(find("segment_1", find("language_selector"))));
    EXPECT_EQ(settings()->language_index(), 1);
    ASSERT_NE(loaded("restart_notice_slot"), nullptr);
    EXPECT_EQ(text_of("text", loaded("restart_notice_slot")), "Redémarre Zendrift pour l'appliquer.");
    // The interface stays French until the next start.
    EXPECT_EQ(find("page_frame")->property("title").toString(), "PARAMÈTRES");

    ASSERT_NO_FATAL_FAILURE(click(find("segment_1", find("appearance_selector"))));
    EXPECT_TRUE(globals().theme()->is_night());

    ASSERT_NO_FATAL_FAILURE(click(find("key_field")));
    type(" E2EKEY");
    // Drawn masked: the typed key is nowhere in the field's visible text.
    EXPECT_EQ(find("input", find("key_field"))->property("displayText").toString(), QString(7, QChar(0x25CF)));
    ASSERT_NO_FATAL_FAILURE(click(find("save_button")));
    EXPECT_EQ(find("input", find("key_field"))->property("text").toString(), "");
    ASSERT_TRUE(eventually_holds([&] { return loaded("key_status_slot") != nullptr; }, true));
    EXPECT_EQ(text_of("text", loaded("key_status_slot")), "Clé enregistrée.");
    EXPECT_TRUE(settings()->steam_key_saved());
    EXPECT_EQ(find("placeholder", find("key_field"))->property("text").toString(),
              "Une clé est enregistrée — saisis-en une nouvelle pour la remplacer");

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(show_page(SETTINGS_PAGE));
    EXPECT_EQ(find("page_frame")->property("title").toString(), "SETTINGS");
    EXPECT_EQ(find("language_selector")->property("current_index").toInt(), 1);
    EXPECT_EQ(find("appearance_selector")->property("current_index").toInt(), 1);
    EXPECT_EQ(text_of("label", find("segment_1", find("appearance_selector"))), "Night");
    EXPECT_TRUE(globals().theme()->is_night());
    EXPECT_EQ(loaded("restart_notice_slot"), nullptr);
    EXPECT_EQ(loaded("key_status_slot"), nullptr);
    EXPECT_EQ(find("placeholder", find("key_field"))->property("text").toString(), "A key is saved — type a new one to replace it");
    EXPECT_TRUE(find("remove_button")->isEnabled());
    EXPECT_EQ(text_of("account_line"), "Steam account 1001");

    // Forgotten from the card: the note takes its place, and so after a restart.
    ASSERT_NO_FATAL_FAILURE(click(find("forget_button")));
    ASSERT_TRUE(eventually_holds([&] { return loaded("no_profile_slot") != nullptr; }, true));
    EXPECT_EQ(loaded("my_profile_slot"), nullptr);
    // And the key removed with "Remove".
    ASSERT_NO_FATAL_FAILURE(click(find("remove_button")));
    ASSERT_TRUE(eventually_holds([&] { return text_of("text", loaded("key_status_slot")).toStdString(); }, std::string("Key removed.")));
    EXPECT_FALSE(find("remove_button")->isEnabled());
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(show_page(SETTINGS_PAGE));
    EXPECT_NE(loaded("no_profile_slot"), nullptr);
    EXPECT_FALSE(settings()->steam_key_saved());
    EXPECT_EQ(find("placeholder", find("key_field"))->property("text").toString(), "Paste your key here");
}

TEST_F(SettingsPageEndToEnd, OpenMyProfileLeadsToTheOwnProfile) {
    write_settings({.account_id = ASTER});
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(show_page(SETTINGS_PAGE));
    ASSERT_NO_FATAL_FAILURE(click(find("open_button", loaded("my_profile_slot"))));
    EXPECT_EQ(globals().navigation()->current_page(), 0);
    EXPECT_EQ(find("sections"), nullptr);
    ASSERT_TRUE(eventually_holds([&] { return globals().player_state()->current_profile().account_text.toStdString(); },
                                 std::string("1001")));
}

class AboutPageEndToEnd : public SettingsPageEndToEnd {
protected:
    void publish(std::string_view version, std::string_view installer, const std::string& body) {
        publish_release(server, version, installer, body, ScriptedResponse::text(body));
    }
    ::testing::AssertionResult status_reads(const QString& text) {
        return eventually_holds([&] { return text_of("status_line").toStdString(); }, text.toStdString());
    }
};

TEST_F(AboutPageEndToEnd, CheckDownloadAndStartTheInstallerFromTheCard) {
    publish("0.4.0", "zendrift-setup-0.4.0.exe", recording_installer_script());
    ASSERT_NO_FATAL_FAILURE(start());
    // The quiet check at start finds nothing newer.
    ASSERT_TRUE(eventually_holds([&] { return update()->update_status(); }, app::UpdateStatus::UpToDate));
    ASSERT_NO_FATAL_FAILURE(show_page(ABOUT_PAGE));
    EXPECT_EQ(text_of("status_line"), "Zendrift est à jour.");
    std::vector<app::UpdateStatus::Value> statuses;
    QObject::connect(update(), &app::UpdateState::update_status_changed, update(),
                     [&] { statuses.push_back(update()->update_status()); });

    // Asked again from the card: checking, then the same answer.
    ASSERT_NO_FATAL_FAILURE(click(update_button("check_button_slot")));
    ASSERT_TRUE(eventually_holds([&] { return statuses.size(); }, 2u));
    EXPECT_EQ(statuses, (std::vector<app::UpdateStatus::Value>{app::UpdateStatus::Checking, app::UpdateStatus::UpToDate}));
    EXPECT_EQ(text_of("status_line"), "Zendrift est à jour.");

    // The manifest cannot be read: the failure, a retry and the download page.
    server.route("/latest.json", ScriptedResponse::status_only(404));
    ASSERT_NO_FATAL_FAILURE(click(update_button("check_button_slot")));
    ASSERT_TRUE(status_reads("La mise à jour n'a pas abouti — Introuvable"));
    ASSERT_NE(update_button("check_button_slot"), nullptr);
    {
        OpenedUrls browser;
        ASSERT_NO_FATAL_FAILURE(click(update_button("download_page_slot")));
        EXPECT_EQ(browser.urls, QStringList{update()->download_url()});
    }

    // A newer release, then the installer handed over inside the event loop.
    const std::string script = recording_installer_script();
    publish("9.0.0", "zendrift-setup-9.0.0.exe", script);
    ASSERT_NO_FATAL_FAILURE(click(update_button("check_button_slot")));
    ASSERT_TRUE(status_reads("La version 9.0.0 est disponible."));
    EXPECT_EQ(update_button("check_button_slot"), nullptr);
    ASSERT_NE(update_button("install_button_slot"), nullptr);
    EXPECT_EQ(update_button("download_page_slot"), nullptr);

    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    limit.start(20'000);
    QString shown_while_downloading;
    QTimer::singleShot(0, quick(), [&] {
        click(update_button("install_button_slot"), false);
        shown_while_downloading = text_of("status_line");
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(shown_while_downloading, "Téléchargement de la version 9.0.0…");
    EXPECT_EQ(text_of("text", loaded("restart_note_slot")).isEmpty(), false);
    const fs::path arguments = folder / "updates" / "zendrift-setup-9.0.0.exe.arguments";
    ASSERT_TRUE(pump_until([&] { return fs::exists(arguments); }));
    EXPECT_EQ(test::read_file(arguments), "/SILENT\n/RELAUNCH\n");
}

TEST_F(AboutPageEndToEnd, LinksAndBadgeOpenTheirSites) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(show_page(ABOUT_PAGE));
    EXPECT_EQ(text_of("version", find("toolkit_badge")), QString("Version %1").arg(qVersion()));
    EXPECT_EQ(text_of("licence_line"), "Distribué sous licence MIT.");
    OpenedUrls browser;
    ASSERT_NO_FATAL_FAILURE(click(find("open_button", find("statistics_link"))));
    ASSERT_NO_FATAL_FAILURE(click(find("open_button", find("fonts_link"))));
    ASSERT_NO_FATAL_FAILURE(click(find("toolkit_badge")));
    EXPECT_EQ(browser.urls, (QStringList{"https://deadlock-api.com/", "https://openfontlicense.org/", "https://www.qt.io/"}));
}

// Regions that must stand one under the other, inside the window's width.
void expect_stacked_scrolling(const std::vector<std::pair<const char*, QRectF>>& regions, QSize size) {
    for (std::size_t index = 0; index < regions.size(); ++index) {
        const auto& [name, rect] = regions[index];
        EXPECT_FALSE(rect.isEmpty()) << name;
        EXPECT_GE(rect.left(), 104 + 8) << name;
        EXPECT_LE(rect.right(), size.width() - 32 + 0.5) << name;
        if (index > 0) {
            EXPECT_GE(rect.top(), regions[index - 1].second.bottom() - 0.5) << name << " below " << regions[index - 1].first;
        }
    }
}

TEST_F(AboutPageEndToEnd, ScreenshotsOfSettingsAndAbout) {
    publish("9.0.0", "zendrift-setup-9.0.0.exe", recording_installer_script());
    write_settings({.account_id = ASTER});
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(eventually_holds([&] { return update()->update_status(); }, app::UpdateStatus::Available));
    ASSERT_NO_FATAL_FAILURE(show_page(SETTINGS_PAGE));
    settings()->set_language_index(1);
    settings()->set_key_status(app::KeyStatus::Written);
    for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
        for (const bool night : {true, false}) {
            settings()->set_appearance_index(night ? 1 : 0);  // the chooser as the user would have left it
            save_screenshot("settings", size, night);
            std::vector<std::pair<const char*, QRectF>> regions{{"header", scene_rect(find("page_frame"))}};
            for (const char* section : {"profile_section", "language_section", "appearance_section", "key_section", "config_section"})
                regions.emplace_back(section, scene_rect(find(section)));
            expect_stacked_scrolling(regions, size);
            EXPECT_DOUBLE_EQ(scene_rect(find("sections")).width(), 640);
            EXPECT_NE(loaded("restart_notice_slot"), nullptr);
            EXPECT_NE(loaded("key_status_slot"), nullptr);
        }
    }
    ASSERT_NO_FATAL_FAILURE(show_page(ABOUT_PAGE));
    for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
        for (const bool night : {true, false}) {
            save_screenshot("about", size, night);
            std::vector<std::pair<const char*, QRectF>> regions{{"header", scene_rect(find("page_frame"))}};
            for (const char* block : {"identity_card", "update_card", "credits_section", "interface_section", "notices_section"})
                regions.emplace_back(block, scene_rect(find(block)));
            expect_stacked_scrolling(regions, size);
            EXPECT_EQ(text_of("status_line"), "La version 9.0.0 est disponible.");
        }
    }
}

}  // namespace
}  // namespace zendrift::testing_support

#include "settings_page_end_to_end_test.moc"
