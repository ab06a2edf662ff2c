import QtQuick

// Sized by the page that holds it: as wide as its section.
Item {
}
