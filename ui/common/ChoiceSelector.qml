pragma ComponentBehavior: Bound
import QtQuick
import Zendrift.Common

// The segmented control: every option side by side in a thin frame, the
// current one filled. A click on another option writes the index into the
// global property named by `target` and `target_property` (or, without a
// target, into `current_index`), then raises `chosen`; a click on the
// current option does nothing. `current_index` reads that property, so a
// write from elsewhere moves the highlight and raises nothing.
//
//   ChoiceSelector {
//       options: [Labels.pick("Tous", "All"), ...]
//       target: PlayerState
//       target_property: "history_result_filter"
//       onChosen: PlayerState.history_filters_changed()
//   }
Item {
    id: selector

    property var options: []
    property QtObject target: null
    property string target_property: ""
    // Writing the global rather than this property keeps the binding, so
    // the highlight keeps following the global.
    property int current_index: selector.has_target ? selector.target[selector.target_property] : 0

    signal chosen(int index)

    readonly property bool has_target: selector.target !== null && selector.target_property !== ""
    readonly property int option_count: selector.options ? selector.options.length : 0

    // Each segment asks for its label + 24 px; the frame adds 1 px a side.
    readonly property var segment_widths: {
        const widths = []
        for (let index = 0; index < segment_repeater.count; ++index) {
            const segment = segment_repeater.itemAt(index)
            widths.push(segment ? segment.natural_width : 24)
        }
        return widths
    }
    readonly property real natural_width: segment_widths.reduce((sum, width) => sum + width, 0) + 2
    // Width beyond the natural one is shared equally by the segments.
    readonly property real segment_surplus: selector.option_count > 0
                                            ? Math.max(selector.width - selector.natural_width, 0) / selector.option_count : 0

    implicitWidth: natural_width
    implicitHeight: 36

    function choose(index) {
        if (index === selector.current_index)
            return
        if (selector.has_target)
            selector.target[selector.target_property] = index
        else
            selector.current_index = index
        selector.chosen(index)
    }

    function segment_x(index) {
        let x = 1
        for (let before = 0; before < index && before < selector.segment_widths.length; ++before)
            x += selector.segment_widths[before] + selector.segment_surplus
        return x
    }

    Rectangle {
        objectName: "frame"
        anchors.fill: parent
        color: "transparent"
        radius: 3
        border.width: 1
        border.color: ThemeColors.text_dim
    }

    Repeater {
        id: segment_repeater

        objectName: "segments"
        model: selector.options

        Item {
            id: segment

            required property int index
            required property var modelData

            readonly property string label: modelData === undefined || modelData === null ? "" : String(modelData)
            readonly property bool is_current: segment.index === selector.current_index
            readonly property bool hovered: touch.containsMouse
            readonly property real natural_width: Math.ceil(caption.implicitWidth) + 24

            objectName: "segment_" + index
            x: selector.segment_x(segment.index)
            y: 1
            width: segment.natural_width + selector.segment_surplus
            height: 34

            Accessible.role: Accessible.Button
            Accessible.checkable: true
            Accessible.checked: segment.is_current
            Accessible.name: segment.label
            Accessible.onPressAction: selector.choose(segment.index)

            Rectangle {
                objectName: "fill"
                anchors.fill: parent
                color: segment.is_current ? ThemeColors.base_dark
                                          : segment.hovered ? ThemeColors.fill_soft : "transparent"

                Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
            }

            Text {
                id: caption

                objectName: "label"
                x: Math.round((segment.width - width) / 2)
                y: Math.round((34 - height) / 2)
                text: segment.label
                textFormat: Text.PlainText
                font.family: "Hanken Grotesk"
                font.pixelSize: 12
                font.weight: 600
                font.letterSpacing: 0
                color: segment.is_current ? ThemeColors.text_bright
                                          : segment.hovered ? ThemeColors.text : ThemeColors.text_muted
                wrapMode: Text.NoWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: segment.label
            }

            MouseArea {
                id: touch

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: selector.choose(segment.index)
            }
        }
    }
}
