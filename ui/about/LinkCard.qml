import QtQuick
import Zendrift.Common

// One outside resource the program draws on: its name, a sentence about it,
// and a button that opens its site in the browser. No frame of its own.
// Placed by hand: a wrapped text's height follows its width at once, where a
// layout would keep the height of an earlier, narrower pass.
Item {
    id: card

    property string label: ""
    property string description: ""
    property string url: ""

    readonly property real button_width: Math.ceil(open_button.implicitWidth)
    readonly property real text_width: Math.max(card.width - 16 - card.button_width, 0)
    readonly property real text_height: name.height + 2 + about.height

    implicitWidth: Math.max(Math.ceil(name.implicitWidth), Math.ceil(about.implicitWidth)) + 16 + card.button_width
    implicitHeight: Math.max(card.text_height, 36)

    Item {
        objectName: "text_column"
        x: 0
        y: (card.height - card.text_height) / 2
        width: card.text_width
        height: card.text_height

        StrongLabel {
            id: name

            objectName: "label"
            width: parent.width
            height: implicitHeight
            text: card.label
        }

        TextLabel {
            id: about

            objectName: "description"
            y: name.height + 2
            width: parent.width
            height: implicitHeight
            text: card.description
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            clip: true
            Accessible.role: Accessible.StaticText
            Accessible.name: about.text
        }
    }

    ActionButton {
        id: open_button

        objectName: "open_button"
        x: card.text_width + 16
        y: Math.max(card.height - 36, 0) / 2
        width: card.button_width
        label: Labels.pick("Ouvrir", "Open")
        icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_external.svg"
        onClicked: Qt.openUrlExternally(card.url)
    }
}
