#pragma once
// How a stale-while-revalidate load ended when its source failed.

#include <expected>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "infra/error.hpp"

#include "domain/tagged_union.hpp"

namespace zendrift::services::swr {

namespace load_failure_kinds {
// The fetch failed and no cached value had been sent.
struct NothingToShow {
    ServiceError error;
};
// The fetch failed after a cached value had been sent; the screen keeps it.
struct CachedKept {
    ServiceError error;
};
}  // namespace load_failure_kinds

class LoadFailure : public TaggedUnion<load_failure_kinds::NothingToShow, load_failure_kinds::CachedKept> {
public:
    using NothingToShow = load_failure_kinds::NothingToShow;
    using CachedKept = load_failure_kinds::CachedKept;
    using TaggedUnion::TaggedUnion;

    const ServiceError& error() const {
        return std::visit([](const auto& v) -> const ServiceError& { return v.error; }, value());
    }

    std::string display() const {
        if (is<NothingToShow>()) return fmt::format("nothing to show: {}", error().display());
        return fmt::format("showing cached data, the refresh failed: {}", error().display());
    }
};

// Success means that no fetch was needed or that the fetch succeeded.
using LoadResult = std::expected<void, LoadFailure>;

}  // namespace zendrift::services::swr
