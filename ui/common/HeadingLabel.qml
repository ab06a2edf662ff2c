import QtQuick

// Short, bold, letter-spaced titles. Users change only the colour, the
// weight, the horizontal alignment, the wrapping and the elision.
Text {
    textFormat: Text.PlainText
    font.family: "Jost"
    font.pixelSize: 11
    font.weight: 700
    font.letterSpacing: 1.2
    font.italic: false
    color: ThemeColors.text_muted
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
}
