#pragma once
// The compact JSON writer of the cache form: no whitespace, numbers in their
// shortest exact form, strings with the minimal escapes.

#include <cstdint>
#include <string>
#include <string_view>

namespace zendrift::domain::json {

void write_unsigned(std::string& out, std::uint64_t value);
void write_signed(std::string& out, std::int64_t value);
// NaN and infinities as null; otherwise the shortest digits that read back
// exactly, plain between 1e-5 and 1e16, scientific outside.
void write_double(std::string& out, double value);
void write_string(std::string& out, std::string_view text);

}  // namespace zendrift::domain::json
