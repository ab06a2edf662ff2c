import QtQuick

// Sized by the page that holds it: 36 px high, as wide as its place.
Item {
}
