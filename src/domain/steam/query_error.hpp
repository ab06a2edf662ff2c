#pragma once
// Why a search input is refused; the profile page shows it as its own error.

#include <cstddef>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "domain/tagged_union.hpp"

namespace zendrift {

// The minimum number of characters (Unicode scalar values) of a player name.
inline constexpr std::size_t MIN_NAME_LENGTH = 3;

namespace query_error_kinds {
struct Empty {};
struct NameTooShort {};
struct InvalidIdentifier {
    std::string input;
};
struct NotAProfileUrl {};
}  // namespace query_error_kinds

class QueryError : public TaggedUnion<query_error_kinds::Empty, query_error_kinds::NameTooShort, query_error_kinds::InvalidIdentifier, query_error_kinds::NotAProfileUrl> {
public:
    using Empty = query_error_kinds::Empty;
    using NameTooShort = query_error_kinds::NameTooShort;
    using InvalidIdentifier = query_error_kinds::InvalidIdentifier;
    using NotAProfileUrl = query_error_kinds::NotAProfileUrl;
    using TaggedUnion::TaggedUnion;

    std::string display() const;
};

}  // namespace zendrift

template <>
struct fmt::formatter<zendrift::QueryError> : fmt::formatter<std::string_view> {
    auto format(const zendrift::QueryError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.display(), ctx);
    }
};
