import QtQuick

// The row count of a list model, kept live: a model tells of inserted and
// removed rows, not of a count property.
QtObject {
    id: counter

    property var model: null
    property int count: 0

    function update() {
        counter.count = counter.model ? counter.model.rowCount() : 0
    }

    onModelChanged: update()
    Component.onCompleted: update()

    property Connections _watch: Connections {
        target: counter.model
        ignoreUnknownSignals: true

        function onRowsInserted() {
            counter.update()
        }

        function onRowsRemoved() {
            counter.update()
        }

        function onModelReset() {
            counter.update()
        }
    }
}
