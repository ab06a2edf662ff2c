import QtQuick

// What a made build entry holds, with the widths its card lays it out by;
// the entry fills it with its texts, tiles and touch area.
Item {
    property real minimum_width: 0
    property real title_row_minimum_width: 0
}
