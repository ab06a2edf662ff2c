import QtQuick
import QtQuick.Layouts

// Two texts stacked 2 px apart, both wrapped to the column's width. The host
// chooses their content and style through `first` and `second`; the column
// only measures and stacks them.
Item {
    id: rows

    readonly property alias first: first_text
    readonly property alias second: second_text

    // A text's height at the column's width is both its minimum and its
    // preferred height; texts never stretch, so neither does the column.
    readonly property real stacked_height: Math.max(first_text.implicitHeight + 2 + second_text.implicitHeight, 0)

    implicitWidth: Math.max(first_text.implicitWidth, second_text.implicitWidth)
    implicitHeight: stacked_height

    Layout.minimumWidth: 0
    Layout.minimumHeight: stacked_height
    Layout.preferredHeight: stacked_height
    Layout.fillHeight: false

    Text {
        id: first_text

        objectName: "first"
        x: 0
        y: 0
        width: rows.width
        height: implicitHeight
        textFormat: Text.PlainText
        color: ThemeColors.text
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        id: second_text

        objectName: "second"
        x: 0
        y: first_text.height + 2
        width: rows.width
        height: implicitHeight
        textFormat: Text.PlainText
        color: ThemeColors.text
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
