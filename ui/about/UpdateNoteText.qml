import QtQuick
import Zendrift.Common

// A note under the update status: muted, wrapped to the column's width.
TextLabel {
    wrapMode: Text.WordWrap
    elide: Text.ElideNone
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
