import QtQuick
import Zendrift.Common
import Zendrift.Globals

// Writing the last key change failed: the local-storage failure in two
// lines, with no button; the user submits again from the key row.
ErrorNotice {
    code: UiErrorCode.LocalStorageUnavailable
}
