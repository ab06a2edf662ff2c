import QtQuick

// Drawn over the search block and the view area; it places itself.
Item {
}
