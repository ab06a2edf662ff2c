import QtQuick
import Zendrift.Common

// A chosen language applies from the next start; this says so beside the
// language selector, centred on the row's height.
Item {
    id: notice

    implicitWidth: Math.ceil(label.implicitWidth)
    implicitHeight: label.implicitHeight

    BodyLabel {
        id: label

        objectName: "text"
        x: 0
        y: (notice.height - height) / 2
        width: notice.width
        height: implicitHeight
        text: Labels.pick("Redémarre Zendrift pour l'appliquer.", "Restart Zendrift to apply it.")
    }
}
