import Zendrift.Common

// The matches played with the user: nothing on the user's own line, an en
// dash in the muted colour while the application has no figures. The line
// gives it the with-me column's width.
NumberText {
    property string with_me: ""
    property bool is_me: false

    objectName: "with_me"
    height: 44
    text: is_me ? "" : with_me !== "" ? with_me : "\u2013"
    color: with_me !== "" ? ThemeColors.text : ThemeColors.text_muted
}
