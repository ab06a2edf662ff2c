pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The build overlay: one community build in a panel over the dimmed page,
// its name, win rate and matches, its description and its sections. It
// shows the copy held by BuildViewState alone, so a fresh value of the
// builds arriving meanwhile changes nothing here. The close button, a click
// beside the panel and Escape close it; the window closes it on a page change.
// It takes every wheel event over the page.
Item {
    id: viewer

    readonly property var build: BuildViewState.build
    readonly property string name_text: text_of("name")
    readonly property string description: text_of("description")
    readonly property string counts_text: Labels.fill(Labels.pick("{} de victoires · {} matchs", "{} won · {} matches"),
                                                      text_of("win_rate_text"), text_of("matches_text"))
    readonly property var sections: build && build.sections ? build.sections : null

    readonly property real overlay_width: width
    readonly property real overlay_height: height
    readonly property real panel_width: Math.min(overlay_width - 48, 808)
    readonly property real header_height: Math.max(title_column.implicitHeight, 36)
    readonly property real content_height: content_column.implicitHeight
    readonly property real panel_height: Math.min(overlay_height - 48, header_height + content_height + 72)
    readonly property real panel_x: (overlay_width - panel_width) / 2
    readonly property real panel_y: (overlay_height - panel_height) / 2
    // Every section takes the same columns, from the overlay's width.
    readonly property int columns: Math.max(1, Math.floor((panel_width - 48) / 180) || 0)

    function text_of(role) {
        const value = build ? build[role] : undefined
        return value === undefined || value === null ? "" : String(value)
    }

    function close() {
        BuildViewState.build_open = false
    }

    Component.onCompleted: key_scope.forceActiveFocus(Qt.OtherFocusReason)

    FocusScope {
        id: key_scope

        objectName: "key_scope"
        anchors.fill: parent
        focus: true

        // Escape is taken here, so it never also steps back in the page beneath.
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape) {
                viewer.close()
                event.accepted = true
            } else {
                event.accepted = false
            }
        }
    }

    Rectangle {
        objectName: "backdrop"
        anchors.fill: parent
        color: ThemeColors.backdrop

        MouseArea {
            objectName: "backdrop_touch"
            anchors.fill: parent
            onPressed: key_scope.forceActiveFocus(Qt.MouseFocusReason)
            onClicked: viewer.close()
            // Under the panel too: what the panel's own scroll area leaves
            // (content that fits, a list at its end) stops here, so the page
            // beneath never moves while the build is shown.
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }

    // A soft shadow 4 px below the panel, in rings that fade outwards.
    Repeater {
        model: 4

        Rectangle {
            required property int index

            x: viewer.panel_x - index * 3
            y: viewer.panel_y + 4 - index * 3
            width: viewer.panel_width + index * 6
            height: viewer.panel_height + index * 6
            radius: 3 + index * 3
            color: ThemeColors.shadow
            opacity: 0.45 / (index + 1)
        }
    }

    Rectangle {
        id: panel

        objectName: "panel"
        x: viewer.panel_x
        y: viewer.panel_y
        width: viewer.panel_width
        height: viewer.panel_height
        radius: 3
        color: PageAccent.tint

        Rectangle {
            objectName: "panel_sheen"
            anchors.fill: parent
            radius: 3
            color: ThemeColors.fill_soft
            border.width: 1
            border.color: ThemeColors.text
        }

        // A click on the panel that nothing takes does not close it.
        MouseArea {
            objectName: "panel_touch"
            anchors.fill: parent
            onPressed: key_scope.forceActiveFocus(Qt.MouseFocusReason)
        }

        Item {
            id: header_row

            objectName: "header_row"
            x: 24
            y: 24
            width: Math.max(viewer.panel_width - 48, 0)
            height: viewer.header_height

            ColumnLayout {
                id: title_column

                objectName: "title_column"
                x: 0
                y: Math.max(header_row.height - implicitHeight, 0) / 2
                width: Math.max(header_row.width - 48, 0)
                spacing: 4

                DetailTitle {
                    objectName: "build_title"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    wrapMode: Text.WordWrap
                    text: viewer.name_text
                }

                BodyText {
                    objectName: "counts_line"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    text: viewer.counts_text
                }
            }

            IconButton {
                objectName: "close_button"
                x: header_row.width - 36
                y: 0
                icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_close.svg"
                label: Labels.pick("Fermer le build", "Close the build")
                onClicked: viewer.close()
            }
        }

        Item {
            id: body_row

            objectName: "body_row"
            x: 24
            y: header_row.y + header_row.height + 16
            width: Math.max(viewer.panel_width - 48, 0)
            height: Math.max(viewer.panel_height - 24 - y, 0)

            Flickable {
                id: scroll_area

                objectName: "scroll_area"
                x: 0
                y: 0
                width: Math.max(body_row.width - 10, 0)
                height: Math.min(body_row.height, viewer.content_height)
                contentWidth: width
                contentHeight: content_column.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                flickableDirection: Flickable.VerticalFlick

                ColumnLayout {
                    id: content_column

                    objectName: "content_column"
                    width: scroll_area.width
                    spacing: 16

                    BodyText {
                        objectName: "description"
                        visible: viewer.description !== ""
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        wrapMode: Text.WordWrap
                        elide: Text.ElideNone
                        clip: true
                        text: viewer.description
                    }

                    Repeater {
                        model: viewer.sections

                        BuildItemSection {
                            required property var model

                            objectName: "build_section"
                            Layout.fillWidth: true
                            section: model
                            columns: viewer.columns
                        }
                    }
                }
            }

            SlimScrollThumb {
                objectName: "scrollbar"
                x: body_row.width - 6
                y: 0
                height: body_row.height
                flickable: scroll_area
            }
        }
    }
}
