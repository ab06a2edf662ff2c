#pragma once
// What every decoder of an outside answer shares: the strict JSON read of the
// whole body into its wire record, failing as Decode with the decoder's label.
// Only the decoders' own translation units include this.

#include <expected>
#include <string_view>
#include <vector>

#include "domain/json/schema.hpp"
#include "infra/error.hpp"

namespace zendrift::api::detail {

template <class Wire>
std::expected<Wire, InfraError> read_answer(std::string_view body, StaticText label) {
    auto wire = domain::json::read<Wire>(body);
    if (!wire) {
        return std::unexpected(
            InfraError{InfraError::Decode{label, ErrorCause{"domain::json::Error", std::move(wire.error().message)}}});
    }
    return std::move(*wire);
}

// Reads a list answer and converts each wire record; `convert` appends what
// the record gives (nothing when the record is left out).
template <class Wire, class Out, class Convert>
std::expected<std::vector<Out>, InfraError> decode_list(std::string_view body, StaticText label, Convert convert) {
    auto wire = read_answer<std::vector<Wire>>(body, label);
    if (!wire) return std::unexpected(std::move(wire.error()));
    std::vector<Out> out;
    out.reserve(wire->size());
    for (Wire& record : *wire) convert(std::move(record), out);
    return out;
}

}  // namespace zendrift::api::detail
