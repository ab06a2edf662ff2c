import QtQuick

// Sized by the page that holds it.
Item {
}
