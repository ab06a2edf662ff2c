import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "ErrorNotice"
    when: windowShown
    visible: true
    width: 600
    height: 400

    Component {
        id: notice_component

        ErrorNotice {
            width: 400
        }
    }

    function cleanup() {
        TestHooks.set(AppInfo, "language_index", 0)
        TestHooks.set(Theme, "is_night", false)
    }

    function lines(notice) {
        const stack = notice.children[0]
        return { title: stack.children[0], message: stack.children[1] }
    }

    function test_service_unavailable_for_codes_without_a_row_of_their_own() {
        const notice = createTemporaryObject(notice_component, test_case, { code: UiErrorCode.None })
        compare(lines(notice).title.text, "Service indisponible")
        for (const code of [4, 11, 255]) {
            notice.code = code
            compare(lines(notice).title.text, "Service indisponible")
            compare(lines(notice).message.text,
                    "L'API Deadlock n'a pas répondu comme prévu. Réessaie dans quelques instants.")
        }
    }

    function test_a_new_code_or_language_replaces_both_texts_in_place() {
        const notice = createTemporaryObject(notice_component, test_case, { code: UiErrorCode.NoConnection })
        const l = lines(notice)
        notice.code = UiErrorCode.NotFound
        compare(l.title.text, "Introuvable")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(l.title.text, "Not found")
        compare(l.message.text, "No data fits this search.")
    }

    function test_look_of_the_two_lines() {
        const notice = createTemporaryObject(notice_component, test_case, { code: UiErrorCode.NoConnection })
        const l = lines(notice)
        compare(l.title.font.family, "Jost")
        compare(l.title.font.weight, 700)
        compare(l.message.font.family, "Hanken Grotesk")
        compare(l.message.font.weight, 500)
        verify(Qt.colorEqual(l.title.color, "#8C2118"), "title by day " + l.title.color)
        verify(Qt.colorEqual(l.message.color, "#463E32"), "message by day " + l.message.color)
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(l.title.color, "#FFA391"), "title by night " + l.title.color)
        verify(Qt.colorEqual(l.message.color, "#C4B8A2"), "message by night " + l.message.color)
    }

    function test_narrow_notice_wraps_its_message_and_grows() {
        const notice = createTemporaryObject(notice_component, test_case, { code: UiErrorCode.SteamKeyRequired })
        TestHooks.frame_shown(notice)
        const wide_height = notice.implicitHeight
        notice.width = 120
        TestHooks.frame_shown(notice)
        const l = lines(notice)
        verify(l.message.lineCount > 3)
        verify(!l.message.truncated)
        verify(notice.implicitHeight > wide_height)
        compare(l.message.y, l.title.height + 2)
        compare(notice.implicitHeight, l.title.height + 2 + l.message.height)
        // The title stays on one line, cut with an ellipsis.
        compare(l.title.lineCount, 1)
        notice.width = 40
        verify(l.title.truncated)
    }
}
