import QtQuick
import Zendrift.Common

// A rectangle outlined by four dotted lines. The lines are 2 px thick and
// meet in shared corner dots, so the outline is exactly the item's size.
Item {
    id: frame

    property color colour: ThemeColors.text_dim

    DottedRule {
        objectName: "top_line"
        x: 0
        y: 0
        width: frame.width
        colour: frame.colour
    }

    DottedRule {
        objectName: "bottom_line"
        x: 0
        y: frame.height - 2
        width: frame.width
        colour: frame.colour
    }

    VerticalDottedRule {
        objectName: "left_line"
        x: 0
        y: 0
        height: frame.height
        colour: frame.colour
    }

    VerticalDottedRule {
        objectName: "right_line"
        x: frame.width - 2
        y: 0
        height: frame.height
        colour: frame.colour
    }
}
