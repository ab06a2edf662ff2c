import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The cost of a tier's first item on a dark plate with a flame, at the top
// of its tier group's header.
Item {
    id: heading

    property string cost_text: ""

    height: 36
    implicitWidth: plate.implicitWidth
    implicitHeight: 36
    Layout.minimumWidth: plate.Layout.minimumWidth
    Layout.preferredWidth: plate.implicitWidth
    Layout.fillWidth: false

    NotchedLabel {
        id: plate

        objectName: "plate"
        x: 0
        y: 0
        // A long cost widens the plate rather than being cut.
        width: Math.max(heading.width, Layout.minimumWidth)
        height: 28
        text: heading.cost_text
        icon: "qrc:/qt/qml/Zendrift/Common/icons/icon_flame.svg"
    }
}
