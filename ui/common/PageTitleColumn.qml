import QtQuick

// The title column of the page header: the page title and, only while
// `subtitle` is not empty, a line in the open page's accent colour; the pair
// is centred as a group in the 66 px of the header.
Item {
    id: column

    property string title: ""
    property string subtitle: ""

    implicitWidth: Math.max(title_text.implicitWidth, subtitle_line.active ? subtitle_line.implicitWidth : 0)
    implicitHeight: 66

    Column {
        id: stack

        width: column.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            id: title_text

            width: stack.width
            text: column.title
            textFormat: Text.PlainText
            font.family: "Jost"
            font.pixelSize: 24
            font.weight: 800
            font.letterSpacing: 2.4
            color: ThemeColors.text_bright
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }

        Loader {
            id: subtitle_line

            objectName: "subtitle_line"
            width: stack.width
            active: column.subtitle !== ""
            visible: active
            sourceComponent: HeadingLabel {
                text: column.subtitle
                color: PageAccent.accent
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
