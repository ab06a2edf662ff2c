/*
 * Keeps two records under one mutex: failed downloads with a deadline, written by remember and
 * read by recall, and refused addresses, which have no deadline. An expired failure is dropped
 * when its address is next recalled.
 */
#include "infra/images/failed_downloads.hpp"

#include <algorithm>
#include <utility>

namespace zendrift::images {

FailedDownloads::FailedDownloads(SteadyNow now) : now_(std::move(now)) {
    if (!now_) now_ = [] { return std::chrono::steady_clock::now(); };
}

bool FailedDownloads::is_remembered(const InfraError& error) {
    return error.is<InfraError::Status>() || error.is<InfraError::Transport>();
}

std::optional<InfraError> FailedDownloads::recall(const std::string& address) {
    const auto now = now_();
    const std::lock_guard lock(mutex_);
    const auto found = failures_.find(address);
    if (found == failures_.end()) return std::nullopt;
    // The deadline itself counts as expired, so a wait of zero blocks nothing.
    if (now >= found->second.until) {
        failures_.erase(found);
        return std::nullopt;
    }
    return found->second.error;
}

void FailedDownloads::remember(const std::string& address, const InfraError& error) {
    if (!is_remembered(error)) return;
    std::chrono::seconds wait = default_wait;
    if (const auto* status = error.get_if<InfraError::Status>(); status != nullptr && status->retry_after) {
        // A wait of 900 s becomes 600, and a negative one becomes 0.
        wait = std::clamp(*status->retry_after, std::chrono::seconds{0}, longest_wait);
    }
    const auto until = now_() + wait;
    const std::lock_guard lock(mutex_);
    // A newer failure replaces the older deadline, even with an earlier one.
    failures_.insert_or_assign(address, Failure{until, error});
}

bool FailedDownloads::first_refusal(const std::string& address) {
    const std::lock_guard lock(mutex_);
    if (refused_.contains(address)) return false;
    // Runs only for a new address: with 4096 held, the next one is then kept alone, and earlier
    // ones count as first again.
    if (refused_.size() >= most_refusals_kept) refused_.clear();
    refused_.insert(address);
    return true;
}

}  // namespace zendrift::images
