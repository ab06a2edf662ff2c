#pragma once
// The picture addresses whose download failed lately. A picture that cannot
// be had is asked for by many rows and pages at once; it is not asked for
// again before the wait its server gave (Retry-After), or a short while when
// it gave none. It also keeps the addresses refused as pictures, so that
// each is logged once and not at every request.
//
//   if (std::optional<InfraError> failed = failures.recall(address)) return *failed;
//   ... download; on failure: failures.remember(address, error);

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "infra/error.hpp"

namespace zendrift::images {

// The time the memory of failures reads; steady_clock::now unless a test moves it.
using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

class FailedDownloads {
public:
    // The wait after a failure that names none: a connection refused, a time-out, a 404.
    static constexpr std::chrono::seconds default_wait{15};
    // A Retry-After beyond this is taken as this: one odd answer must not
    // leave a picture out for the rest of the run.
    static constexpr std::chrono::seconds longest_wait{600};

    explicit FailedDownloads(SteadyNow now = {});

    // Whether the failure is one of the request (no answer, or an answer
    // that is not a success), which asking again at once would only repeat.
    static bool is_remembered(const InfraError& error);

    // The failure of `address` while its wait lasts.
    std::optional<InfraError> recall(const std::string& address);
    // Keeps a failure that is_remembered; any other is ignored.
    void remember(const std::string& address, const InfraError& error);

    // Whether this is the first time `address` is refused as a picture.
    bool first_refusal(const std::string& address);
    // The refused addresses kept; past this many they are forgotten at once,
    // so a server naming ever new addresses cannot grow the set for good.
    static constexpr std::size_t most_refusals_kept = 4096;

private:
    struct Failure {
        std::chrono::steady_clock::time_point until;
        InfraError error;
    };

    SteadyNow now_;
    std::mutex mutex_;
    std::unordered_map<std::string, Failure> failures_;
    std::unordered_set<std::string> refused_;
};

}  // namespace zendrift::images
