import QtQuick
import Zendrift.Common

// In place of the builds block while the player started no match with a
// community build on the hero.
BodyText {
    objectName: "builds_empty_state"
    wrapMode: Text.WordWrap
    text: Labels.pick("Ce joueur n'a lancé aucun match avec un build communautaire sur ce héros.",
                      "This player started no match with a community build on this hero.")
}
