/*
 * Looks for a newer release, downloads its installer and starts it, with the page's status
 * following each step. A check ends in show_check_result, which stores the offer in the feature; a
 * download works from a copy of that offer and ends in start_installer, which asks the program to
 * quit. Both run in the feature's one slot and go through load_once, with check_result and
 * download_result turning the service's results into what the interface functions take.
 */
#include "app/features/update.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "app/bridge/post.hpp"
#include "app/bridge/ui_error_code.hpp"
#include "app/bridge/view_load.hpp"
#include "app/globals/globals_holder.hpp"
#include "core/view/load_outcome.hpp"
#include "infra/error.hpp"
#include "platform/log.hpp"
#include "platform/process.hpp"

namespace zendrift::app::features::update {
namespace {

// A type of its own, so that having nothing newer is neither an error nor an empty offer.
struct NoNewerVersion {};
using CheckResult = std::variant<ServiceError, NoNewerVersion, UpdateOffer>;
using DownloadResult = std::expected<std::filesystem::path, ServiceError>;

UiErrorCode::Value code_of(const ServiceError& error) { return bridge::to_interface(view::ui_error_code(error)); }

// `quiet` affects errors only: a new version, or the lack of one, is shown either way.
void show_check_result(GlobalsHolder& globals, const std::shared_ptr<UpdateFeature>& feature, CheckResult result,
                       bool quiet) {
    UpdateState* state = globals.update_state();
    if (const auto* error = std::get_if<ServiceError>(&result)) {
        log::warn(LOG_TARGET, "updates could not be checked", {log::display("error", error->display())});
        if (quiet) {
            // Takes back the Checking status set by start_check; the failure is left to the log.
            state->set_update_status(UpdateStatus::Idle);
        } else {
            // The code is set before the status, so whatever reacts to Failed already finds its
            // reason.
            state->set_update_error(code_of(*error));
            state->set_update_status(UpdateStatus::Failed);
        }
        return;
    }
    if (std::holds_alternative<NoNewerVersion>(result)) {
        state->set_update_status(UpdateStatus::UpToDate);
        return;
    }
    UpdateOffer& offer = std::get<UpdateOffer>(result);
    // Major 1, minor 4 and patch 0 give "1.4.0".
    state->set_available_version(
        QString::fromStdString(fmt::format("{}.{}.{}", offer.version.major, offer.version.minor, offer.version.patch)));
    state->set_update_status(UpdateStatus::Available);
    globals.navigation()->set_update_available(true);
    // Moved last, because the version text above is still read from the offer.
    feature->set_offer(std::move(offer));
}

// The two failures differ on the page: a failed download sets an error code and Failed, while an
// installer that would not start sets InstallerRefused without a code.
void start_installer(GlobalsHolder& globals, DownloadResult result) {
    UpdateState* state = globals.update_state();
    if (!result) {
        log::error(LOG_TARGET, "the update could not be downloaded", {log::display("error", result.error().display())});
        state->set_update_error(code_of(result.error()));
        state->set_update_status(UpdateStatus::Failed);
        return;
    }
    const std::vector<std::string> arguments{"/SILENT", "/RELAUNCH"};
    // Detached, as the installer has to go on running after this program has quit.
    auto started = platform::spawn_detached(*result, arguments);
    if (!started) {
        log::error(LOG_TARGET, "the installer could not be started",
                   {log::display("error", started.error().message()),
                    log::text("installer", error::path_text(*result))});
        state->set_update_status(UpdateStatus::InstallerRefused);
        return;
    }
    // The window closes and the program ends in its usual order, so that the
    // installer can replace it; the status stays "downloading" until then.
    bridge::request_quit();
}

using Checked = std::expected<std::optional<api::Release>, ServiceError>;
using Downloaded = std::expected<std::filesystem::path, services::update::DownloadError>;

// Unwraps two layers: no outer value means the check failed, an empty optional inside means there
// is nothing newer, and otherwise the release becomes the offer.
CheckResult check_result(Checked checked) {
    if (!checked) return std::move(checked.error());
    if (!*checked) return NoNewerVersion{};
    api::Release& release = **checked;
    return UpdateOffer{std::move(release.installer), std::move(release.sha256), release.size, release.version};
}

DownloadResult download_result(Downloaded downloaded) {
    if (downloaded) return std::move(*downloaded);
    // Only an InfraError is mapped here; any other kind of download error falls through to the
    // "busy" report below.
    if (auto* infra = std::get_if<InfraError>(&downloaded.error())) {
        return std::unexpected(error::map_infra_error(std::move(*infra)));
    }
    // A download left over from an aborted request still holds the folder:
    // report it, so the card never stays "downloading" for good.
    InfraError busy = InfraError::Invalid{"updates folder", "another download is still running"};
    return std::unexpected(ServiceError(ServiceError::UnexpectedResponse{std::move(busy)}));
}

boost::asio::awaitable<void> check(RequestTicket ticket, std::shared_ptr<UpdateFeature> feature, bool quiet) {
    // This reference stays valid because the coroutine keeps its own shared feature until the load
    // has been awaited.
    const Services& services = feature->bridge->services;
    auto checking = services::update::check(services.update, services.running);
    auto show = [feature, quiet](GlobalsHolder& live, CheckResult result) {
        show_check_result(live, feature, std::move(result), quiet);
    };
    auto loading = bridge::load_once(feature->bridge->globals, std::move(ticket), std::move(checking), check_result,
                                     std::move(show));
    co_await std::move(loading);
}

boost::asio::awaitable<void> download(RequestTicket ticket, std::shared_ptr<UpdateFeature> feature,
                                      UpdateOffer offer) {
    // The fields go in another order than in check_result: the version comes first here and last
    // in UpdateOffer.
    api::Release release{offer.version, std::move(offer.installer), std::move(offer.sha256), offer.size};
    auto downloading = feature->bridge->services.update.download(std::move(release));
    auto loading = bridge::load_once(feature->bridge->globals, std::move(ticket), std::move(downloading),
                                     download_result, start_installer);
    co_await std::move(loading);
}

}  // namespace

void start_check(const std::shared_ptr<UpdateFeature>& feature, GlobalsHolder& globals, bool quiet) {
    // Set before the request starts, so it cannot overwrite the status that the result brings.
    globals.update_state()->set_update_status(UpdateStatus::Checking);
    // The lambda captures the parameter by reference and is meant to be called before start_check
    // returns; check then holds its own copy of the feature.
    feature->slot.start(*feature->bridge->runtime,
                        [&feature, quiet](RequestTicket ticket) { return check(std::move(ticket), feature, quiet); });
}

void start_download(const std::shared_ptr<UpdateFeature>& feature, GlobalsHolder& globals) {
    // A copy, so the stored offer is still there for another try after a failed download.
    std::optional<UpdateOffer> offer = feature->offer_copy();
    // Without an offer from an earlier check nothing starts and the status stays as it was.
    if (!offer) return;
    globals.update_state()->set_update_status(UpdateStatus::Downloading);
    feature->slot.start(*feature->bridge->runtime, [&feature, &offer](RequestTicket ticket) {
        // Moves out of the local copy, so the lambda is good for a single call, made while
        // start_download is still running.
        return download(std::move(ticket), feature, std::move(*offer));
    });
}

void on_check_for_update(const GlobalsHandle& globals, const std::shared_ptr<UpdateFeature>& feature) {
    // A check the user asked for is not quiet, so its errors reach the page.
    if (GlobalsHolder* live = globals.upgrade()) start_check(feature, *live, false);
}

void on_install_update(const GlobalsHandle& globals, const std::shared_ptr<UpdateFeature>& feature) {
    if (GlobalsHolder* live = globals.upgrade()) start_download(feature, *live);
}

void install(const std::shared_ptr<UpdateFeature>& feature, GlobalsHolder& globals) {
    const GlobalsHandle handle(globals);
    UpdateState* state = globals.update_state();
    state->set_can_install(true);
    // The length is passed along, so the text need not end in a null character.
    state->set_download_url(QString::fromUtf8(DOWNLOAD_PAGE.data(), static_cast<qsizetype>(DOWNLOAD_PAGE.size())));
    // The handlers keep the feature alive but reach the globals through the handle, and do nothing
    // once it no longer upgrades.
    state->install(&UpdateState::check_for_update, [handle, feature] { on_check_for_update(handle, feature); });
    state->install(&UpdateState::install_update, [handle, feature] { on_install_update(handle, feature); });
}

}  // namespace zendrift::app::features::update
