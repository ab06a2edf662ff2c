import QtQuick

// Takes its own size beside the language chooser.
Item {
}
