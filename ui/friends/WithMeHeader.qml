import Zendrift.Common

// The title over the with-me column; not sortable, it ignores the pointer.
ColumnTitle {
    objectName: "with_me_head"
    width: 168
    height: 32
    align_end: true
    text: Labels.pick("AVEC MOI", "WITH ME")
}
