import QtQuick

// The heading of cards, sections and state panels: the larger sibling of
// HeadingLabel. Hosts set text and geometry and may change any text property.
Text {
    textFormat: Text.PlainText
    font.family: "Jost"
    font.pixelSize: 13
    font.weight: 800
    font.letterSpacing: 1.2
    color: ThemeColors.text
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
