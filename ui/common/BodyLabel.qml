import QtQuick

// Plain body text on one line, in the primary text colour. Hosts set the
// text and geometry and may change any other text property.
Text {
    textFormat: Text.PlainText
    font.family: "Hanken Grotesk"
    font.pixelSize: 13
    font.weight: 400
    color: ThemeColors.text
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
