#pragma once
// Unicode helpers over UTF-8 text: validation, code-point decoding,
// White_Space trimming, the Uppercase property, case mapping, and repair of
// byte strings that are not UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace zendrift::text {

// One decoded step of a UTF-8 string. An ill-formed sequence is reported as
// invalid with the number of bytes it spans (at least one), so that walking
// never stalls and every byte is accounted for.
struct CodePoint {
    char32_t value = 0;  // U+FFFD when !valid
    std::size_t length = 0;
    bool valid = false;
};

// Whether `bytes` is well-formed UTF-8 (no overlong form, surrogate, value
// beyond U+10FFFF or truncated sequence). The project's one validator:
// vectorised, several GB/s, so a large cache row costs little to check.
bool is_valid_utf8(std::string_view bytes);

// The length of the longest well-formed prefix: bytes.size() when all of it
// is valid, else the offset where the first ill-formed sequence begins.
std::size_t valid_utf8_prefix(std::string_view bytes);

// Decodes the sequence starting at `pos` (which must be below utf8.size()).
CodePoint decode_at(std::string_view utf8, std::size_t pos);

bool is_white_space(char32_t c);
bool is_uppercase(char32_t c);

// Removes the characters with the White_Space property from both ends.
// Invalid bytes are not white space and stop the trimming.
std::string_view trim_white_space(std::string_view utf8);

// The full case mapping of one code point in the root locale, without the
// rules that need a context (final sigma) or a language (Turkish dotless i):
// "ß" upper-cases to "SS". The code point itself where ICU cannot map it.
std::u32string upper_case(char32_t c);
std::u32string lower_case(char32_t c);

// Appends the UTF-8 form of a scalar value (U+FFFD for a surrogate or a value
// beyond U+10FFFF).
void append_utf8(std::string& out, char32_t c);

// Text form of bytes that should be UTF-8: every ill-formed sequence becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Text form of UTF-16 units (Windows paths): unpaired surrogates become U+FFFD.
std::string utf16_lossy(std::u16string_view units);

}  // namespace zendrift::text
