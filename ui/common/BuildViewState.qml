pragma Singleton
import QtQml

// The build shown by the build overlay; the interface alone writes it. The
// record is a row kept out of the builds model (RowsModel.keep): it stays
// whole while the application replaces that model with a fresh copy.
QtObject {
    property bool build_open: false
    property var build: null

    function same_build(one, other) {
        if (one === other)
            return true
        return !!one && !!other && typeof one.same_as === "function" && one.same_as(other)
    }

    // The record first, then the overlay; an equal record is left in place.
    function open(record) {
        if (!same_build(build, record))
            build = record
        build_open = true
    }
}
