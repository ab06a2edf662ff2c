import QtQuick

// The large title of a detail page or header card, usually a name from
// outside. Hosts set text and geometry and may change any text property.
Text {
    textFormat: Text.PlainText
    font.family: "Hanken Grotesk"
    font.pixelSize: 18
    font.weight: 700
    font.letterSpacing: 0
    color: ThemeColors.text
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
