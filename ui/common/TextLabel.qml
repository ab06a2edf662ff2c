import QtQuick

// Body captions and values. Users change only the weight, the colour, the
// horizontal alignment, the wrapping and the elision.
Text {
    textFormat: Text.PlainText
    font.family: "Hanken Grotesk"
    font.pixelSize: 11
    font.weight: 500
    font.letterSpacing: 0
    font.italic: false
    color: ThemeColors.text_muted
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
}
