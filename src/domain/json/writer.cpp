/*
 * Appends JSON scalars to a string owned by the caller; nothing already in it is changed. Numbers
 * are formatted in a stack buffer first, and doubles get their digits from to_chars and their
 * layout here.
 */
#include "domain/json/writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zendrift::domain::json {

void write_unsigned(std::string& out, std::uint64_t value) {
    // The longest 64-bit values take 20 characters, sign included, so the conversion cannot run
    // out of room.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void write_signed(std::string& out, std::int64_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void write_double(std::string& out, double value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // signbit also sees negative zero, which comes out as -0.0.
    if (std::signbit(value)) out += '-';
    value = std::fabs(value);
    if (value == 0.0) {
        out += "0.0";
        return;
    }
    // Shortest round-trip digits in scientific form, "d.ddde±x", then laid out again.
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
    const auto e_pos = sci.find('e');
    std::string digits;
    digits += sci[0];
    // 1.25e+02 gives digits 125 and exponent 2; 5e-01 has no point, so nothing is appended.
    if (e_pos > 1) digits.append(sci.substr(2, e_pos - 2));
    const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

    if (exponent >= -5 && exponent <= 15) {
        if (exponent < 0) {
            out += "0.";
            // Exponent -5 with digit 1 gives four zeros: 0.00001.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto int_len = static_cast<std::size_t>(exponent) + 1;
            // Digits 15 with exponent 3 are padded to 1500.0; digits 12525 with exponent 2 split
            // into 125.25.
            if (digits.size() <= int_len) {
                out += digits;
                out.append(int_len - digits.size(), '0');
                out += ".0";
            } else {
                out.append(digits, 0, int_len);
                out += '.';
                out.append(digits, int_len);
            }
        }
        return;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    // Written without padding: 1e+16, 1.5e-7.
    write_unsigned(out, static_cast<std::uint64_t>(std::abs(exponent)));
}

void write_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

}  // namespace zendrift::domain::json
