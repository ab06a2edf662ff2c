import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals
import Zendrift.Shell

// The program's only window: the sidebar at the left, and beside it the
// page shown, in its page's colours, with the build overlay above it.
Window {
    id: window

    // Not translated: the same in both languages.
    title: "Zendrift"
    width: 1280
    height: 800
    minimumWidth: 1080
    minimumHeight: 700
    color: ThemeColors.window_background

    // The two change handlers run from the event loop once the change is
    // complete, and compare with the value they recorded last: a change
    // undone before they run does nothing. Whoever changed the page, the
    // overlay closes; the closing gives the focus back to the key handler.
    property int recorded_page: 0
    property bool recorded_build_open: false

    // Recorded at creation without running the handlers.
    Component.onCompleted: {
        recorded_page = Navigation.current_page
        recorded_build_open = BuildViewState.build_open
        first_page_type = Qt.createComponent(profile_page_source, Component.Asynchronous, window)
    }

    // The window shows its first frame before any page: the page shown at
    // start is made once that frame is on the screen, the first page's types
    // compiled meanwhile on the loader thread.
    property bool first_frame_shown: false
    readonly property url profile_page_source: "qrc:/qt/qml/Zendrift/Profile/ProfilePage.qml"
    // Held, as the window's child, for the same reason as prepared_types.
    property Component first_page_type: null
    // Set once the page shown at start has been made.
    property bool first_page_made: false

    Connections {
        target: window
        enabled: !window.first_frame_shown

        function onFrameSwapped() {
            window.first_frame_shown = true
        }
    }

    readonly property int watched_page: Navigation.current_page
    readonly property bool watched_build_open: BuildViewState.build_open
    onWatched_pageChanged: page_settled.restart()
    onWatched_build_openChanged: build_open_settled.restart()

    Timer {
        id: page_settled

        interval: 0
        onTriggered: {
            if (Navigation.current_page === window.recorded_page)
                return
            window.recorded_page = Navigation.current_page
            BuildViewState.build_open = false
        }
    }

    Timer {
        id: build_open_settled

        interval: 0
        onTriggered: {
            if (BuildViewState.build_open === window.recorded_build_open)
                return
            window.recorded_build_open = BuildViewState.build_open
            if (!window.recorded_build_open)
                window.focus_key_handler()
        }
    }

    // The other pages and the build overlay name their files too, and their
    // types are compiled on the loader thread once the first page shows (the
    // window calls prepare_page_types), so that no switch waits for them.
    // Types only: no page item exists before its page is shown.
    readonly property url history_page_source: "qrc:/qt/qml/Zendrift/History/HistoryPage.qml"
    readonly property url heroes_page_source: "qrc:/qt/qml/Zendrift/Heroes/HeroesPage.qml"
    readonly property url friends_page_source: "qrc:/qt/qml/Zendrift/Friends/FriendsPage.qml"
    readonly property url settings_page_source: "qrc:/qt/qml/Zendrift/Settings/SettingsPage.qml"
    readonly property url about_page_source: "qrc:/qt/qml/Zendrift/About/AboutPage.qml"
    readonly property url build_viewer_source: "qrc:/qt/qml/Zendrift/Build/BuildViewer.qml"
    // Held so that the compiled types stay in the engine's cache; made as
    // the window's children, or the collector could take them, since a
    // list of objects does not keep them.
    property list<Component> prepared_types

    function prepare_page_types() {
        if (prepared_types.length > 0)
            return
        for (const source of [history_page_source, heroes_page_source, friends_page_source, settings_page_source,
                              about_page_source, build_viewer_source])
            prepared_types.push(Qt.createComponent(source, Component.Asynchronous, window))
    }

    // To the key handler itself, not to the element inside it that had the
    // focus last.
    function focus_key_handler() {
        const focused = window.activeFocusItem
        if (focused && focused !== key_handler)
            focused.focus = false
        key_handler.forceActiveFocus(Qt.OtherFocusReason)
    }

    // Encloses every element of the window, so it sees the key presses that
    // no focused element inside it accepts: a text field does not take
    // Escape or F5, so they reach it while the field has the focus.
    FocusScope {
        id: key_handler

        objectName: "key_handler"
        anchors.fill: parent
        focus: true
        activeFocusOnTab: true

        // Modifiers and auto-repeat are not looked at: Shift+Escape and
        // Ctrl+F5 act alike, and a held key repeats the call.
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape) {
                Navigation.back_requested(Navigation.current_page)
                event.accepted = true
            } else if (event.key === Qt.Key_F5) {
                Navigation.refresh_requested(Navigation.current_page)
                event.accepted = true
            } else {
                event.accepted = false
            }
        }

        // Below every other element: a click that nothing else takes gives
        // the focus back to the key handler.
        MouseArea {
            anchors.fill: parent
            onPressed: window.focus_key_handler()
        }

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Sidebar {
                objectName: "sidebar"
                Layout.fillHeight: true
                Layout.minimumWidth: 104
                Layout.maximumWidth: 104
                Layout.preferredWidth: 104
            }

            Item {
                id: content_area

                objectName: "content_area"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: 0

                Rectangle {
                    objectName: "content_background"
                    anchors.fill: parent
                    color: PageAccent.tint

                    Behavior on color {
                        ColorAnimation { duration: 180; easing.type: Easing.Linear }
                    }
                }

                Rectangle {
                    objectName: "accent_strip"
                    width: 8
                    height: parent.height
                    color: PageAccent.accent

                    Behavior on color {
                        ColorAnimation { duration: 180; easing.type: Easing.Linear }
                    }
                }

                // One loader per page, in page order: only the page shown
                // exists, and leaving it destroys it with its local state,
                // once the page shown in its place has been drawn.
                Item {
                    id: page_area

                    objectName: "page_area"
                    x: 8
                    width: content_area.width - 8
                    height: content_area.height

                    LingeringLoader {
                        objectName: "page_slot_0"
                        anchors.fill: parent
                        wanted: window.first_frame_shown && Navigation.current_page === 0
                        onLoaded: window.first_page_made = true
                        source: window.profile_page_source
                    }

                    LingeringLoader {
                        objectName: "page_slot_1"
                        anchors.fill: parent
                        wanted: window.first_frame_shown && Navigation.current_page === 1
                        onLoaded: window.first_page_made = true
                        source: window.history_page_source
                    }

                    LingeringLoader {
                        objectName: "page_slot_2"
                        anchors.fill: parent
                        wanted: window.first_frame_shown && Navigation.current_page === 2
                        onLoaded: window.first_page_made = true
                        source: window.heroes_page_source
                    }

                    LingeringLoader {
                        objectName: "page_slot_3"
                        anchors.fill: parent
                        wanted: window.first_frame_shown && Navigation.current_page === 3
                        onLoaded: window.first_page_made = true
                        source: window.friends_page_source
                    }

                    LingeringLoader {
                        objectName: "page_slot_4"
                        anchors.fill: parent
                        wanted: window.first_frame_shown && Navigation.current_page === 4
                        onLoaded: window.first_page_made = true
                        source: window.settings_page_source
                    }

                    LingeringLoader {
                        objectName: "page_slot_5"
                        anchors.fill: parent
                        wanted: window.first_frame_shown && Navigation.current_page === 5
                        onLoaded: window.first_page_made = true
                        source: window.about_page_source
                    }
                }

                // Over the page only: the sidebar and the strip stay visible
                // and usable while a build is shown.
                Loader {
                    objectName: "build_overlay"
                    x: page_area.x
                    width: page_area.width
                    height: page_area.height
                    active: BuildViewState.build_open
                    source: window.build_viewer_source
                }
            }
        }
    }
}
