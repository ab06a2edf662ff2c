import QtQuick

// The semi-bold main text of a row or card (player, hero, item and build
// names). Hosts set text and geometry and may change any other text property.
Text {
    textFormat: Text.PlainText
    font.family: "Hanken Grotesk"
    font.pixelSize: 13
    font.weight: 600
    font.letterSpacing: 0
    color: ThemeColors.text
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
