import QtQuick
import Zendrift.Common

// In place of the bought items while nothing is known of what the player
// buys on the hero.
BodyText {
    objectName: "items_empty_state"
    wrapMode: Text.WordWrap
    text: Labels.pick("Aucun achat d'objet n'est connu pour ce héros.", "No item purchase is known for this hero.")
}
