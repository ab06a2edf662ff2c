import QtQuick
import Zendrift.Common

// The About page: five blocks packed from the top of a 640 px column, which
// scrolls when the window is too low for it, with the slim thumb beside it.
PageLayout {
    id: page

    anchors.fill: parent
    title: Labels.pick("À PROPOS", "ABOUT")
    subtitle: Labels.pick("VERSION · MISE À JOUR · CRÉDITS", "VERSION · UPDATE · CREDITS")
    content_maximum_width: 640

    readonly property string statistics_site: "https://deadlock-api.com/"
    readonly property string font_licence_site: "https://openfontlicense.org/"

    Flickable {
        id: scroller

        objectName: "about_scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: blocks.implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Positioners rather than layouts: a wrapped text's height follows its
        // width at once, so no block keeps the height of an earlier pass.
        Column {
            id: blocks

            objectName: "blocks"
            width: scroller.width
            spacing: 24

            IdentityCard {
                objectName: "identity_card"
                width: Math.max(blocks.width, minimum_width)
                height: implicitHeight
            }

            UpdateCard {
                objectName: "update_card"
                width: blocks.width
                height: implicitHeight
            }

            Column {
                objectName: "credits_section"
                width: blocks.width
                spacing: 12

                SectionCard {
                    width: parent.width
                    title: Labels.pick("CRÉDITS", "CREDITS")
                }

                LinkCard {
                    objectName: "statistics_link"
                    width: parent.width
                    height: implicitHeight
                    label: "Deadlock API"
                    description: Labels.pick("Toutes les statistiques et les images du jeu proviennent de ce projet communautaire.",
                                             "Every statistic and every game image comes from this community project.")
                    url: page.statistics_site
                }

                LinkCard {
                    objectName: "fonts_link"
                    width: parent.width
                    height: implicitHeight
                    label: "Jost · Hanken Grotesk"
                    description: Labels.pick("Polices sous licence SIL Open Font License 1.1, embarquées dans l'application.",
                                             "Fonts under the SIL Open Font License 1.1, embedded in the application.")
                    url: page.font_licence_site
                }
            }

            Column {
                objectName: "interface_section"
                width: blocks.width
                spacing: 12

                SectionCard {
                    width: parent.width
                    title: "INTERFACE"
                }

                Rectangle {
                    id: badge_frame

                    objectName: "badge_frame"
                    x: 0
                    width: 264
                    height: badge.implicitHeight + 24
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

            Column {
                objectName: "notices_section"
                width: blocks.width
                spacing: 12

                SectionCard {
                    width: parent.width
                    title: Labels.pick("MENTIONS", "NOTICES")
                }

                BodyText {
                    id: independence_notice

                    objectName: "independence_notice"
                    width: parent.width
                    height: implicitHeight
                    text: Labels.pick("Zendrift est un projet indépendant, ni affilié à Valve ni approuvé par Valve. Deadlock, ses personnages et ses visuels sont la propriété de Valve Corporation.",
                                      "Zendrift is an independent project, neither affiliated with nor endorsed by Valve. Deadlock, its characters and its artwork are the property of Valve Corporation.")
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    clip: true
                }

                TextLabel {
                    id: licence_line

                    objectName: "licence_line"
                    width: parent.width
                    height: implicitHeight
                    text: Labels.pick("Distribué sous licence MIT.", "Distributed under the MIT License.")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: licence_line.text
                }
            }
        }
    }

    // In the page's margin, beside the column.
    SlimScrollThumb {
        objectName: "scroll_thumb"
        x: scroller.width + 4
        height: scroller.height
        flickable: scroller
    }
}
