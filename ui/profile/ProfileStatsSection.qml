import QtQuick

// The profile's statistics band, as the body places it.
Item {
    id: section

    implicitHeight: tiles.implicitHeight
    implicitWidth: tiles.implicitWidth

    ProfileSummaryTiles {
        id: tiles

        objectName: "summary_tiles"
        width: section.width
        height: section.height
    }
}
