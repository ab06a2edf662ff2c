/*
 * Loads the compiled-in fonts, sets the application's default font and supplies the window icon,
 * all from Qt resources.
 */
#include "ui.hpp"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <array>

namespace zendrift::ui {

bool add_fonts() {
    static constexpr std::array files = {
        ":/zendrift/fonts/HankenGrotesk_400Regular.ttf", ":/zendrift/fonts/HankenGrotesk_500Medium.ttf",
        ":/zendrift/fonts/HankenGrotesk_600SemiBold.ttf", ":/zendrift/fonts/HankenGrotesk_700Bold.ttf",
        ":/zendrift/fonts/Jost_700Bold.ttf",              ":/zendrift/fonts/Jost_800ExtraBold.ttf",
    };
    for (const char* file : files) {
        // A negative id means the font was refused; the files before it stay registered.
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
            return false;
        }
    }
    return true;
}

void use_default_font() {
    // Qt matches by family name and silently substitutes another font if none fits, so add_fonts
    // must come first.
    QFont font(QStringLiteral("Hanken Grotesk"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
}

bool register_fonts() {
    // On failure the default font stays unchanged.
    if (!add_fonts()) return false;
    use_default_font();
    return true;
}

QIcon window_icon() {
    return QIcon(QStringLiteral(":/qt/qml/Zendrift/images/zendrift.svg"));
}

}  // namespace zendrift::ui
