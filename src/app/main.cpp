// Zendrift's entry: the process is prepared before any thread starts, then
// everything happens in startup::run; its result becomes the error report
// and the exit status.

#include <QtQml/qqmlextensionplugin.h>

#include <chrono>

#include "app/startup/startup.hpp"
#include "ui/ui.hpp"

Q_IMPORT_QML_PLUGIN(Zendrift_GlobalsPlugin)
ZENDRIFT_IMPORT_UI_PLUGINS()

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const auto prepared = zendrift::startup::prepare_process();
    if (!prepared) return zendrift::startup::report(std::unexpected(prepared.error()));
    return zendrift::startup::report(zendrift::startup::run(start, *prepared, {}, argc, argv));
}
