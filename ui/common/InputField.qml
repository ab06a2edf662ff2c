import QtQuick
import QtQuick.Layouts

// The single-line text box: a 36 px rounded box with an optional leading
// icon, a placeholder while it is empty and a border that follows focus.
// Enter, edits and key presses go to the parent as callbacks.
Item {
    id: field

    property alias text: input.text
    property string placeholder: ""
    property url icon
    property bool masked: false
    readonly property bool has_focus: input.activeFocus

    signal accepted(string text)
    signal edited(string text)
    // A handler that sets `event.accepted` keeps the key from the input.
    signal key_pressed(var event)

    height: 36
    implicitHeight: 36

    Rectangle {
        id: box

        anchors.fill: parent
        radius: 3
        color: ThemeColors.fill_soft
        border.width: input.activeFocus ? 2 : 1
        border.color: ThemeColors.text_dim

        // Only gaining or losing focus animates the border; an appearance
        // change recolours it at once.
        states: State {
            name: "focused"
            when: input.activeFocus
            PropertyChanges {
                target: box
                border.color: ThemeColors.text
            }
        }
        transitions: Transition {
            ColorAnimation {
                target: box
                property: "border.color"
                duration: 120
                easing.type: Easing.Linear
            }
        }
    }

    // A press on the padding or the icon focuses the input too.
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onPressed: input.forceActiveFocus()
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        Loader {
            id: leading_icon

            objectName: "leading_icon"
            active: String(field.icon) !== ""
            visible: active
            Layout.minimumWidth: 16
            Layout.preferredWidth: 16
            Layout.maximumWidth: 16
            Layout.minimumHeight: 16
            Layout.preferredHeight: 16
            Layout.fillHeight: true

            sourceComponent: Item {
                StrokeIcon {
                    x: 0
                    y: Math.max(field.height - size, 0) / 2
                    size: 16
                    source: field.icon
                    color: input.activeFocus ? ThemeColors.text : ThemeColors.text_muted
                }
            }
        }

        Item {
            id: text_area

            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Text {
                objectName: "placeholder"
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                visible: input.text.length === 0
                text: field.placeholder
                textFormat: Text.PlainText
                font.family: "Hanken Grotesk"
                font.pixelSize: 13
                color: ThemeColors.text_muted
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }

            TextInput {
                id: input

                objectName: "input"
                width: parent.width
                height: parent.height
                font.family: "Hanken Grotesk"
                font.pixelSize: 13
                font.weight: 500
                color: ThemeColors.text
                verticalAlignment: TextInput.AlignVCenter
                selectByMouse: true
                selectedTextColor: ThemeColors.text_bright
                selectionColor: ThemeColors.base_dark
                echoMode: field.masked ? TextInput.Password : TextInput.Normal

                Keys.onPressed: (event) => {
                    event.accepted = false
                    field.key_pressed(event)
                }
                onAccepted: field.accepted(text)
                onTextEdited: field.edited(text)
            }
        }
    }
}
