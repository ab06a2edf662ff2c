import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The About page: five blocks packed from the top of a 640 px column, which
// scrolls when the window is too low for it.
PageLayout {
    id: page

    anchors.fill: parent
    title: Labels.pick("À PROPOS", "ABOUT")
    subtitle: Labels.pick("VERSION · MISE À JOUR · CRÉDITS", "VERSION · UPDATE · CREDITS")
    content_maximum_width: 640

    Flickable {
        id: scroller

        objectName: "about_scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: blocks.implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: blocks

            objectName: "blocks"
            width: scroller.width
            spacing: 24

            IdentityCard {
                objectName: "identity_card"
                Layout.fillWidth: true
                Layout.minimumWidth: minimum_width
                Layout.preferredHeight: implicitHeight
                Layout.minimumHeight: minimum_height
            }

            UpdateCard {
                objectName: "update_card"
                Layout.fillWidth: true
            }

            ColumnLayout {
                objectName: "credits_section"
                Layout.fillWidth: true
                spacing: 12

                SectionCard {
                    title: Labels.pick("CRÉDITS", "CREDITS")
                }

                LinkCard {
                    objectName: "statistics_link"
                    Layout.fillWidth: true
                }

                LinkCard {
                    objectName: "fonts_link"
                    Layout.fillWidth: true
                }
            }

            ColumnLayout {
                objectName: "interface_section"
                Layout.fillWidth: true
                spacing: 12

                SectionCard {
                    title: "INTERFACE"
                }

                Rectangle {
                    id: badge_frame

                    objectName: "badge_frame"
                    Layout.preferredWidth: 264
                    Layout.maximumWidth: 264
                    Layout.preferredHeight: badge.implicitHeight + 24
                    Layout.alignment: Qt.AlignLeft
                    radius: 3
                    border.width: 0
                    color: ThemeColors.base_dark

                    ToolkitBadge {
                        id: badge

                        objectName: "toolkit_badge"
                        x: 12
                        y: 12
                        width: 240
                        height: Math.max(badge_frame.height - 24, 0)
                    }
                }
            }

            ColumnLayout {
                objectName: "notices_section"
                Layout.fillWidth: true
                spacing: 12

                SectionCard {
                    title: Labels.pick("MENTIONS", "NOTICES")
                }

                BodyText {
                    objectName: "independence_notice"
                    Layout.fillWidth: true
                    text: Labels.pick("Zendrift est un projet indépendant, ni affilié à Valve ni approuvé par Valve. Deadlock, ses personnages et ses visuels sont la propriété de Valve Corporation.",
                                      "Zendrift is an independent project, neither affiliated with nor endorsed by Valve. Deadlock, its characters and its artwork are the property of Valve Corporation.")
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    clip: true
                }
            }
        }
    }
}
