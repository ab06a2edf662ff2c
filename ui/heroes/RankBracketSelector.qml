import QtQuick

// Takes its own width in the filter row's selector group.
Item {
}
