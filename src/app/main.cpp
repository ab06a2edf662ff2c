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
    zendrift::startup::RunResult result = zendrift::startup::prepare_process();
    if (result) result = zendrift::startup::run(start, {}, argc, argv);
    return zendrift::startup::report(result);
}
