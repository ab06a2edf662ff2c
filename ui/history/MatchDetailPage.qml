import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// One match in place of the history: a heading (back link, "Match {}", the
// queue and, once loaded, the length and age) over a body that shows the
// loading bars, the error panel or the scoreboard by the match's state.
ColumnLayout {
    id: page

    readonly property bool loaded: MatchDetailState.match_state === LoadState.Loaded

    spacing: 12

    RowLayout {
        id: heading

        objectName: "heading"
        Layout.fillWidth: true
        Layout.fillHeight: false
        Layout.minimumHeight: 36
        spacing: 12

        IconButton {
            objectName: "back_button"
            Layout.alignment: Qt.AlignVCenter
            label: Labels.pick("Retour à l'historique", "Back to the history")
            icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_chevron_left.svg"
            onClicked: MatchDetailState.back_to_history()
        }

        DetailTitle {
            objectName: "title"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            Layout.minimumWidth: 12
            text: Labels.fill("Match {}", MatchDetailState.match_id_text)
        }

        // The queue of the match shown, never the one before it: the tag
        // waits for this match's detail.
        Loader {
            objectName: "queue_slot"
            Layout.alignment: Qt.AlignVCenter
            active: page.loaded
            visible: active
            sourceComponent: Component {
                PillTag {
                    text: Labels.queue_label(MatchDetailState.queue_kind)
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
        }

        BodyText {
            objectName: "subtitle"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            Layout.minimumWidth: text === "" ? 0 : 12
            text: page.loaded ? Labels.fill("{} · {}", MatchDetailState.duration_text,
                                            Labels.relative_time(MatchDetailState.started_ago.count,
                                                                 MatchDetailState.started_ago.unit))
                              : ""
        }
    }

    Item {
        id: body

        objectName: "body"
        Layout.fillWidth: true
        Layout.fillHeight: true

        // A cached copy mostly comes before the first frame: the skeleton
        // waits for that frame rather than being made and dropped unseen.
        FirstFrameWatch {
            id: first_frame

            visible: false
        }

        // As wide as the body: the bars ask for no width of their own.
        Loader {
            objectName: "loading_slot"
            width: body.width
            y: Math.max((body.height - height) / 2, 0)
            active: MatchDetailState.match_state === LoadState.Loading && first_frame.drawn
            sourceComponent: Component { LoadingSkeleton { rows: 12 } }
        }

        Loader {
            id: error_slot

            objectName: "error_slot"
            active: MatchDetailState.match_state === LoadState.Failed
            width: item ? Math.min(Math.max((item as StatePanel).implicitWidth, 0), body.width) : 0
            height: item ? (item as StatePanel).implicitHeight : 0
            x: (body.width - width) / 2
            y: Math.max((body.height - height) / 2, 0)
            sourceComponent: Component {
                StatePanel {
                    error_code: MatchDetailState.match_error
                    onRetry: MatchDetailState.retry_match()
                }
            }
        }

        Loader {
            objectName: "scoreboard_slot"
            anchors.fill: parent
            active: page.loaded
            sourceComponent: Component { MatchScoreboard {} }
        }
    }
}
