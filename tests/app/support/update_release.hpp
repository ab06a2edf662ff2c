#pragma once
// A release that the fake update site offers, and an installer that only
// records how it was started.

#include <QByteArray>
#include <QCryptographicHash>

#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "infra/support/loopback_http_server.hpp"

namespace zendrift::testing_support {

// Installs nothing: writes the arguments it was given beside itself, one a
// line, and renames them into place once complete.
inline std::string recording_installer_script() {
    return "#!/bin/sh\n"
           "printf '%s\\n' \"$@\" > \"$0.arguments.tmp\" && mv \"$0.arguments.tmp\" \"$0.arguments\"\n";
}

// The manifest names `installer` with the size and digest of `announced`;
// the installer's address answers `served`.
inline void publish_release(LoopbackHttpServer& server, std::string_view version, std::string_view installer,
                            const std::string& announced, ScriptedResponse served) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(announced), QCryptographicHash::Sha256).toHex();
    server.route("/latest.json",
                 ScriptedResponse::json(fmt::format(R"({{"version":"{}","installer":"{}","sha256":"{}","size":{}}})",
                                                    version, installer, digest.toStdString(), announced.size())));
    server.route(fmt::format("/{}", installer), std::move(served));
}

}  // namespace zendrift::testing_support
