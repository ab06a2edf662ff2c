// Zendrift's entry: everything happens in startup::run; the process only
// turns its result into the error report and the exit status.

#include <QtQml/qqmlextensionplugin.h>

#include <chrono>

#include "app/startup/startup.hpp"
#include "ui/ui.hpp"

Q_IMPORT_QML_PLUGIN(Zendrift_GlobalsPlugin)
ZENDRIFT_IMPORT_UI_PLUGINS()

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const zendrift::startup::RunResult result = zendrift::startup::run(start, {}, argc, argv);
    return zendrift::startup::report(result);
}
