import QtQuick

// Takes its own width; its host places it in a 36 px tall cell.
Item {
}
