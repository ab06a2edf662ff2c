#pragma once
// How a stale-while-revalidate load ended when its source failed.

#include <expected>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "infra/error.hpp"

namespace zendrift::services::swr {

class LoadFailure {
public:
    // The fetch failed and no cached value had been sent.
    struct NothingToShow {
        ServiceError error;
    };
    // The fetch failed after a cached value had been sent; the screen keeps it.
    struct CachedKept {
        ServiceError error;
    };

    using Variant = std::variant<NothingToShow, CachedKept>;

    LoadFailure(NothingToShow value) : value_(std::move(value)) {}
    LoadFailure(CachedKept value) : value_(std::move(value)) {}

    const Variant& value() const { return value_; }
    template <class V>
    const V* get_if() const {
        return std::get_if<V>(&value_);
    }
    template <class V>
    bool is() const {
        return std::holds_alternative<V>(value_);
    }

    const ServiceError& error() const {
        return std::visit([](const auto& v) -> const ServiceError& { return v.error; }, value_);
    }

    std::string display() const {
        if (is<NothingToShow>()) return fmt::format("nothing to show: {}", error().display());
        return fmt::format("showing cached data, the refresh failed: {}", error().display());
    }

private:
    Variant value_;
};

// Success means that no fetch was needed or that the fetch succeeded.
using LoadResult = std::expected<void, LoadFailure>;

}  // namespace zendrift::services::swr
