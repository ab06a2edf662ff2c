import QtQuick
import Zendrift.Globals

// One failure in two lines: its title, then what to do. No frame, no button.
Item {
    id: notice

    property int code: UiErrorCode.None

    implicitWidth: Math.max(title.implicitWidth, message.implicitWidth)
    implicitHeight: stack.height

    Column {
        id: stack

        width: notice.width
        spacing: 2

        HeadingLabel {
            id: title

            width: stack.width
            text: Labels.error_title(notice.code)
            color: ThemeColors.loss
        }

        TextLabel {
            id: message

            width: stack.width
            text: Labels.error_message(notice.code)
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            clip: true
        }
    }
}
