import QtQuick

// The 6 px scroll indicator beside a table: a thumb that tracks the list's
// position over the whole height the indicator is given (the table's header
// included) and drags the list in proportion. The list keeps the wheel and
// draws no scroll bar of its own. Nothing shows while the rows fit.
//
//   SlimScrollThumb { flickable: rows_view; height: table.height }
Item {
    id: indicator

    property Flickable flickable: null

    // The list's position as an offset: 0 at the top, negative further down.
    readonly property real content_height: flickable ? flickable.contentHeight : 0
    readonly property real visible_height: flickable ? flickable.height : 0
    readonly property real scroll_offset: flickable ? -(flickable.contentY - flickable.originY) : 0
    readonly property real max_scroll: Math.max(content_height - visible_height, 0)
    readonly property real thumb_height: Math.max(indicator.height * visible_height / Math.max(content_height, 1), 36)
    readonly property real thumb_travel: Math.max(indicator.height - thumb_height, 1)
    readonly property real thumb_y: (-scroll_offset / Math.max(max_scroll, 1)) * thumb_travel
    readonly property bool shown: max_scroll > 0

    width: 6

    // Moves the list to an offset, kept between its top and its bottom.
    function scroll_to(offset) {
        const kept = Math.min(Math.max(offset, -max_scroll), 0)
        flickable.contentY = flickable.originY - kept
        return kept
    }

    Loader {
        id: track

        objectName: "track"
        width: 6
        height: indicator.height
        active: indicator.shown

        sourceComponent: Item {
            id: track_content

            // This indicator, set from outside: the QML tools type no id of
            // this file inside a loaded component.
            property SlimScrollThumb host: null

            Rectangle {
                id: thumb

                objectName: "thumb"
                x: 0
                y: track_content.host ? track_content.host.thumb_y : 0
                width: 6
                height: track_content.host ? track_content.host.thumb_height : 0
                radius: 3
                color: (drag_area.containsMouse || drag_area.pressed) ? ThemeColors.text : ThemeColors.text_dim

                Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }

                MouseArea {
                    id: drag_area

                    objectName: "thumb_area"
                    property real drag_start: 0
                    property real press_y: 0

                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.AllButtons
                    preventStealing: true

                    onPressed: (mouse) => {
                        drag_start = track_content.host.scroll_offset
                        press_y = mouse.y
                    }
                    // The area moves with the thumb, so each move measures
                    // only what the pointer went since the previous one.
                    onPositionChanged: (mouse) => {
                        if (!pressed)
                            return
                        const host = track_content.host
                        const wanted = drag_start - host.max_scroll * (mouse.y - press_y) / host.thumb_travel
                        drag_start = host.scroll_to(wanted)
                    }
                }
            }
        }

        Binding { target: track.item; property: "host"; value: indicator }
    }
}
