import QtQuick
import QtQuick.Layouts

// A hero's square picture. Pictures arrive after their rows, and some heroes
// have none: until there is one, a dim sparkle holds the place so a row never
// shows a hole.
Item {
    id: portrait

    property url image: ""
    property real size: 28

    // A picture that is missing, still unread or undecodable has no width.
    readonly property bool has_picture: picture.status === Image.Ready && picture.implicitWidth > 0

    readonly property real picture_preferred_width: has_picture && picture.implicitHeight > 0 ? picture.implicitWidth : 0
    readonly property real picture_preferred_height: has_picture && picture.implicitHeight > 0
                                                     ? picture.implicitHeight * size / picture.implicitWidth : 0
    readonly property real placeholder_preferred_width: placeholder.item ? (placeholder.item as StrokeIcon).natural_size.width : 0
    readonly property real placeholder_preferred_height: placeholder.item ? (placeholder.item as StrokeIcon).natural_size.height : 0

    // Placed freely, the portrait is the square it draws; a layout reads
    // the preferred size below instead.
    width: size
    height: size
    implicitWidth: Math.max(picture_preferred_width, placeholder_preferred_width)
    implicitHeight: Math.max(picture_preferred_height, placeholder_preferred_height)
    Layout.minimumWidth: 0
    Layout.minimumHeight: 0
    Layout.fillWidth: false
    Layout.fillHeight: false

    // Created and destroyed with its condition, never merely hidden.
    Loader {
        id: placeholder

        objectName: "placeholder"
        active: !portrait.has_picture
        x: (portrait.size - portrait.size / 2) / 2
        y: x
        sourceComponent: StrokeIcon {
            objectName: "sparkle"
            source: "qrc:/qt/qml/Zendrift/Common/icons/icon_sparkle.svg"
            color: ThemeColors.text_dim
            Accessible.role: Accessible.Graphic
            Accessible.name: ""
        }

        // Set from here: the QML tools type no id of this file inside a loaded component.
        Binding { target: placeholder.item; property: "size"; value: portrait.size / 2 }
    }

    Image {
        id: picture

        objectName: "picture"
        x: 0
        y: 0
        width: portrait.size
        height: portrait.size
        source: portrait.image
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
        smooth: true
        Accessible.role: Accessible.Graphic
        Accessible.name: ""
    }
}
