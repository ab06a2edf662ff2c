import QtQuick
import QtQuick.Layouts
import Zendrift.Common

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

    // Replaces the text as a user edit would: `edited` follows once. Run
    // when assistive technology sets the input's value.
    function set_text(value) {
        internal.replacing = true
        // Editing in place rather than assigning keeps a parent's binding
        // on `text`, as typing does.
        input.remove(0, input.length)
        input.insert(0, value)
        internal.replacing = false
        edited(input.text)
    }

    // Selects between two byte offsets into the UTF-8 form of the text:
    // the anchor at `start`, the cursor at `end`. Run when assistive
    // technology sets the input's selection.
    function select_range(start, end) {
        input.select(internal.index_of_byte(start), internal.index_of_byte(end))
    }

    height: 36
    implicitHeight: 36

    QtObject {
        id: internal

        property bool replacing: false

        // The text index of a UTF-8 byte offset: below 1 is the start, any
        // other offset moves forward to the next character boundary and
        // stops at the end of the text.
        function index_of_byte(offset) {
            if (!(offset >= 1))
                return 0
            const text = input.text
            let bytes = 0
            let index = 0
            while (index < text.length && bytes < offset) {
                const code = text.codePointAt(index)
                bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4
                index += code >= 0x10000 ? 2 : 1
            }
            return index
        }
    }

    InputAccessibility {
        input: input
        field: field
    }

    Rectangle {
        id: box

        objectName: "box"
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
                id: icon_box

                property url source: ""
                property bool focused: false

                StrokeIcon {
                    x: 0
                    y: Math.max(icon_box.height - size, 0) / 2
                    size: 16
                    source: icon_box.source
                    color: icon_box.focused ? ThemeColors.text : ThemeColors.text_muted
                }
            }

            // Set from here: the QML tools type no id of this file inside a
            // loaded component. The slot, and so the box, is as high as the field.
            Binding { target: leading_icon.item; property: "source"; value: field.icon }
            Binding { target: leading_icon.item; property: "focused"; value: input.activeFocus }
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
                Accessible.role: Accessible.StaticText
                Accessible.name: text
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
                Accessible.role: Accessible.EditableText

                Keys.onPressed: (event) => {
                    event.accepted = false
                    field.key_pressed(event)
                }
                onAccepted: field.accepted(text)
                onTextEdited: {
                    if (!internal.replacing)
                        field.edited(text)
                }
            }
        }
    }
}
