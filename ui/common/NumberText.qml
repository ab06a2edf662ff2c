import QtQuick

// The figures of table columns, against the right edge of their cell. Most
// hosts bind the colour to what the value means.
Text {
    textFormat: Text.PlainText
    font.family: "Hanken Grotesk"
    font.pixelSize: 13
    font.weight: 600
    color: ThemeColors.text
    horizontalAlignment: Text.AlignRight
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
