#include "app/features/update.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "app/bridge/post.hpp"
#include "app/bridge/ui_error_code.hpp"
#include "app/window/main_window.hpp"
#include "core/view/load_outcome.hpp"
#include "infra/error.hpp"
#include "platform/log.hpp"
#include "platform/process.hpp"

namespace zendrift::app::features::update {
namespace {

struct NoNewerVersion {};
using CheckResult = std::variant<ServiceError, NoNewerVersion, UpdateOffer>;
using DownloadResult = std::expected<std::filesystem::path, ServiceError>;

UiErrorCode::Value code_of(const ServiceError& error) { return bridge::to_interface(view::ui_error_code(error)); }

void show_check_result(MainWindow& window, const std::shared_ptr<UpdateFeature>& feature, CheckResult result,
                       bool quiet) {
    UpdateState* state = window.globals().update_state();
    if (const auto* error = std::get_if<ServiceError>(&result)) {
        log::warn(LOG_TARGET, "updates could not be checked", {log::display("error", error->display())});
        if (quiet) {
            state->set_update_status(UpdateStatus::Idle);
        } else {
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
    state->set_available_version(
        QString::fromStdString(fmt::format("{}.{}.{}", offer.version.major, offer.version.minor, offer.version.patch)));
    state->set_update_status(UpdateStatus::Available);
    window.globals().navigation()->set_update_available(true);
    feature->set_offer(std::move(offer));
}

void start_installer(MainWindow& window, DownloadResult result) {
    UpdateState* state = window.globals().update_state();
    if (!result) {
        log::error(LOG_TARGET, "the update could not be downloaded", {log::display("error", result.error().display())});
        state->set_update_error(code_of(result.error()));
        state->set_update_status(UpdateStatus::Failed);
        return;
    }
    const std::vector<std::string> arguments{"/SILENT", "/RELAUNCH"};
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

boost::asio::awaitable<void> check(RequestTicket ticket, std::shared_ptr<UpdateFeature> feature, bool quiet) {
    const Services& services = feature->bridge->services;
    auto checking = services::update::check(services.update, services.running);
    std::expected<std::optional<api::Release>, ServiceError> checked = co_await std::move(checking);
    CheckResult result = NoNewerVersion{};
    if (!checked) {
        result = std::move(checked.error());
    } else if (*checked) {
        api::Release& release = **checked;
        result = UpdateOffer{std::move(release.installer), std::move(release.sha256), release.size, release.version};
    }
    WindowHandle window = feature->bridge->window;
    bridge::post(std::move(window), std::move(ticket),
                 [feature = std::move(feature), result = std::move(result), quiet](MainWindow& live) mutable {
                     show_check_result(live, feature, std::move(result), quiet);
                 });
}

boost::asio::awaitable<void> download(RequestTicket ticket, std::shared_ptr<UpdateFeature> feature,
                                      UpdateOffer offer) {
    api::Release release{offer.version, std::move(offer.installer), std::move(offer.sha256), offer.size};
    auto downloading = feature->bridge->services.update.download(std::move(release));
    std::expected<std::filesystem::path, services::update::DownloadError> downloaded = co_await std::move(downloading);
    DownloadResult result = std::unexpected(ServiceError(ServiceError::NotFound{}));
    if (downloaded) {
        result = std::move(*downloaded);
    } else if (auto* infra = std::get_if<InfraError>(&downloaded.error())) {
        result = std::unexpected(error::map_infra_error(std::move(*infra)));
    } else {
        // A download left over from an aborted request still holds the
        // folder: report it, so the card never stays "downloading" for good.
        InfraError busy = InfraError::Invalid{"updates folder", "another download is still running"};
        result = std::unexpected(ServiceError(ServiceError::UnexpectedResponse{std::move(busy)}));
    }
    WindowHandle window = feature->bridge->window;
    bridge::post(std::move(window), std::move(ticket),
                 [result = std::move(result)](MainWindow& live) mutable { start_installer(live, std::move(result)); });
}

}  // namespace

void start_check(const std::shared_ptr<UpdateFeature>& feature, MainWindow& window, bool quiet) {
    window.globals().update_state()->set_update_status(UpdateStatus::Checking);
    feature->slot.start(*feature->bridge->runtime,
                        [&feature, quiet](RequestTicket ticket) { return check(std::move(ticket), feature, quiet); });
}

void start_download(const std::shared_ptr<UpdateFeature>& feature, MainWindow& window) {
    std::optional<UpdateOffer> offer = feature->offer_copy();
    if (!offer) return;
    window.globals().update_state()->set_update_status(UpdateStatus::Downloading);
    feature->slot.start(*feature->bridge->runtime, [&feature, &offer](RequestTicket ticket) {
        return download(std::move(ticket), feature, std::move(*offer));
    });
}

}  // namespace zendrift::app::features::update
