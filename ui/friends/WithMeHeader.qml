import Zendrift.Common

// The title over the with-me column, as wide as the grid makes it; not
// sortable, it ignores the pointer.
ColumnTitle {
    objectName: "with_me_head"
    height: 32
    align_end: true
    text: Labels.pick("AVEC MOI", "WITH ME")
}
