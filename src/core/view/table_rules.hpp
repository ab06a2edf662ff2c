#pragma once
// Rules shared by the sortable tables.

#include <climits>
#include <cstddef>
#include <cstdint>

namespace zendrift::view {

// A click on the selected column flips the direction; a click on another
// selects it, descending for every column but the name (0), which starts
// ascending.
template <class Column>
void click_sort_column(Column& column, bool& descending, Column clicked) {
    if (clicked == column) {
        descending = !descending;
    } else {
        column = clicked;
        descending = static_cast<int>(clicked) != 0;
    }
}

// A count for an interface `int` property.
constexpr std::int32_t capped_count(std::size_t count) {
    return count > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(count);
}

}  // namespace zendrift::view
