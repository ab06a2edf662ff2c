#pragma once
// The text folding under the name orders and name searches of the tables:
// full Unicode lower-casing, then the accents of à–ÿ dropped.

#include <string>
#include <string_view>

namespace zendrift::view {

// "Élan" and "elan" fold alike; "Æther" folds to "æther" (æ keeps its form).
// Bytes that are not UTF-8 are kept as they are.
std::string fold_text(std::string_view text);

// Whether the folded query, trimmed of Unicode white space, occurs in the
// folded name; a blank query shows every name.
bool name_matches_query(std::string_view name, std::string_view query);

// The same test with the query already folded and trimmed, for a filter
// applied to many names.
bool folded_name_contains(std::string_view name, std::string_view folded_query);
std::string folded_query(std::string_view query);

}  // namespace zendrift::view
