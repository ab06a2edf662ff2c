import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// "POUR EXPERTS" at the bottom of an expert tier group's header, in the
// accent of the page shown.
Item {
    id: caption

    property string text: ""

    height: 36
    implicitWidth: label.implicitWidth
    implicitHeight: 36
    Layout.minimumWidth: 0
    Layout.preferredWidth: label.implicitWidth

    HeadingLabel {
        id: label

        objectName: "caption"
        x: 0
        y: 36 - height
        width: caption.width
        height: implicitHeight
        text: caption.text
        color: PageAccent.accent
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
