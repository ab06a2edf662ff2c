import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The update section of the About page, opened by its heading line.
ColumnLayout {
    spacing: 12

    SectionCard {
        title: Labels.pick("MISE À JOUR", "UPDATE")
    }
}
