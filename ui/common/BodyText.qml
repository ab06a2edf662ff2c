import QtQuick

// The secondary, muted text: explanations, notes, captions. Hosts set the
// text and geometry and, when they need to, the colour, the alignment, the
// wrapping and the elision.
Text {
    textFormat: Text.PlainText
    font.family: "Hanken Grotesk"
    font.pixelSize: 13
    font.weight: 400
    color: ThemeColors.text_muted
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
