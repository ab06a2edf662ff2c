// `cmake --install` of this very build into a fresh prefix: the program, its
// desktop entry (which desktop-file-validate accepts), its AppStream
// metainfo, the window's icon in the hicolor theme and the licence, all
// under the name the program gives itself as its desktop file name; and the
// libraries the program names as its own, from which a package's
// dependencies are worked out.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/support/temp_folder.hpp"
#include "ui/ui.hpp"

namespace zendrift::testing_support {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit) {
        return {-1, process.readAll().toStdString()};
    }
    return {process.exitCode(), process.readAll().toStdString()};
}

QString text_of(const fs::path& path) { return QString::fromStdString(test::read_file(path)); }

// The NEEDED entries of the program's dynamic section, as readelf prints them.
QStringList needed_libraries(const fs::path& program) {
    const Outcome dynamic = run("readelf", {"--dynamic", "--wide", QString::fromStdString(program.string())});
    EXPECT_EQ(dynamic.status, 0) << dynamic.output;
    QStringList names;
    for (const QString& line : QString::fromStdString(dynamic.output).split('\n')) {
        if (!line.contains("(NEEDED)")) continue;
        const qsizetype open = line.indexOf('[');
        const qsizetype close = line.lastIndexOf(']');
        if (open >= 0 && close > open) names << line.mid(open + 1, close - open - 1);
    }
    return names;
}

TEST(InstalledTree, HoldsTheProgramItsDesktopEntryMetainfoIconAndLicence) {
    const test::TempFolder prefix;
    const Outcome install = run("cmake", {"--install", ZENDRIFT_TEST_BUILD_DIR, "--prefix",
                                          QString::fromStdString(prefix.path().string())});
    ASSERT_EQ(install.status, 0) << install.output;

    const std::string id = ui::desktop_file_name;
    const fs::path program = prefix / "bin/zendrift";
    ASSERT_TRUE(fs::is_regular_file(program));
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
    // Named by the program itself, not opened at run time: only then do the
    // packaging tools make its package depend on them. Any flavour of
    // libcurl (OpenSSL, GnuTLS) counts.
    const QStringList needed = needed_libraries(program);
    for (const char* library : {"libcurl", "libcrypto"}) {
        const QRegularExpression name(QStringLiteral("%1(-\\w+)?\\.so(\\.\\d+)*").arg(QLatin1String(library)));
        EXPECT_TRUE(needed.indexOf(name) >= 0) << library << " is not among " << needed.join(", ").toStdString();
    }

    const fs::path desktop = prefix / "share/applications" / (id + ".desktop");
    ASSERT_TRUE(fs::is_regular_file(desktop));
    const Outcome validated = run("desktop-file-validate", {QString::fromStdString(desktop.string())});
    EXPECT_EQ(validated.status, 0) << validated.output;
    // Hints are advice; warnings and errors are faults.
    EXPECT_EQ(validated.output.find("error:"), std::string::npos) << validated.output;
    EXPECT_EQ(validated.output.find("warning:"), std::string::npos) << validated.output;
    const QStringList lines = text_of(desktop).split('\n');
    EXPECT_TRUE(lines.contains("Exec=zendrift")) << text_of(desktop).toStdString();
    EXPECT_TRUE(lines.contains(QString::fromStdString("Icon=" + id)));

    const fs::path metainfo = prefix / "share/metainfo" / (id + ".metainfo.xml");
    ASSERT_TRUE(fs::is_regular_file(metainfo));
    const QString component = text_of(metainfo);
    EXPECT_TRUE(component.contains(QString::fromStdString("<id>" + id + "</id>")));
    EXPECT_TRUE(component.contains(QString::fromStdString("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>")));
    EXPECT_TRUE(component.contains("<project_license>MIT</project_license>"));

    // The very drawing the window shows as its icon.
    const fs::path icon = prefix / "share/icons/hicolor/scalable/apps" / (id + ".svg");
    ASSERT_TRUE(fs::is_regular_file(icon));
    QFile window_icon(":/qt/qml/Zendrift/images/zendrift.svg");
    ASSERT_TRUE(window_icon.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray::fromStdString(test::read_file(icon)), window_icon.readAll());

    EXPECT_TRUE(text_of(prefix / "share/licenses/zendrift/LICENSE").startsWith("MIT License"));
}

}  // namespace
}  // namespace zendrift::testing_support
