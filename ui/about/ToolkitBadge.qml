import QtQuick

// Sized by the page that holds it: 240 px wide inside its frame.
Item {
}
