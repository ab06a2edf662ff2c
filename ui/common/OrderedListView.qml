import QtQuick

// A list of rows in the order the application writes them, which the user
// may ask to sort or filter otherwise. Rows of a copy are moved in place, and
// a view with a current row would follow it wherever it moved: no row is
// current here. The order or filter asked for is shown from its first row
// once its rows come; any other copy leaves the list where it was scrolled.
ListView {
    id: view

    property bool _order_asked: false

    // From the global's callback that asks for the order or filter. QML hears
    // a callback before the application's handler does, so this comes first
    // even when that handler writes the rows at once.
    function order_asked() {
        view._order_asked = true
    }

    // From the global's notification that a copy of the rows was written.
    function rows_written() {
        if (!view._order_asked)
            return
        view._order_asked = false
        view.positionViewAtBeginning()
    }

    currentIndex: -1
    // The view makes the first row current again whenever its model is replaced.
    onCurrentIndexChanged: {
        if (view.currentIndex !== -1)
            view.currentIndex = -1
    }
}
