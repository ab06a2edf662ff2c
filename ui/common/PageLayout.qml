import QtQuick
import Zendrift.Common

// The arrangement every page shares: the ring ornament behind the top-right
// corner, the header card in a 66 px cell at the top, and below it a
// left-aligned content column of at most `content_maximum_width`. What the
// page declares inside goes into that column.
Item {
    id: page

    property string title: ""
    property string subtitle: ""
    property real content_maximum_width: 1180
    // Height constraints of what the content column holds; the content cell
    // honours them, so a column that needs more than the page offers runs
    // past the bottom edge.
    property real content_minimum_height: 0
    property real content_maximum_height: Infinity

    default property alias content: content_column.data

    // The header card hugs its title: its preferred width, within the cell
    // and its own maximum, but never below its minimum.
    function header_width(cell_width, preferred, maximum, minimum) {
        return Math.max(Math.min(cell_width, preferred, maximum), minimum)
    }

    function content_width(page_width, maximum_width) {
        return Math.max(Math.min(page_width - 64, maximum_width), 0)
    }

    // 24 above and below, 66 for the header and 24 between the cells leave
    // H − 138 for the stretching content cell.
    function content_cell_height(page_height, minimum, maximum) {
        const lowest = Math.max(minimum, 0)
        const highest = Math.max(maximum, lowest)
        return Math.min(Math.max(page_height - 138, lowest), highest)
    }

    Item {
        id: ornament_clip

        objectName: "ornament_clip"
        width: page.width
        height: page.height
        clip: true

        BackgroundOrnament {
            objectName: "ornament"
            x: page.width - 276
            y: -230
        }
    }

    Item {
        id: header_cell

        objectName: "header_cell"
        x: 32
        y: 24
        width: Math.max(page.width - 64, 0)
        height: 66

        PageFrame {
            id: frame

            objectName: "page_frame"
            x: 0
            y: 0
            width: page.header_width(header_cell.width, frame.preferred_width, frame.maximum_width, frame.minimum_width)
            title: page.title
            subtitle: page.subtitle
        }
    }

    Item {
        id: content_cell

        objectName: "content_cell"
        x: 32
        y: 24 + 66 + 24
        width: Math.max(page.width - 64, 0)
        height: page.content_cell_height(page.height, page.content_minimum_height, page.content_maximum_height)

        Item {
            id: content_column

            objectName: "content_column"
            x: 0
            y: 0
            width: page.content_width(page.width, page.content_maximum_width)
            height: content_cell.height
        }
    }
}
