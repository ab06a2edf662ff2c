import QtQuick
import Zendrift.Common

// How to choose one's own profile, shown while none is chosen.
BodyText {
    text: Labels.pick("Aucun profil choisi. Ouvre ta fiche sur l'écran Profil et clique sur « C'est moi » : le cadenas en haut à gauche t'y ramènera d'un clic, l'application s'ouvrira dessus et tu apparaîtras dans le classement entre potes.",
                      "No profile chosen. Open your profile on the Profile screen and click \"That's me\": the padlock, top left, will take you back to it in one click, the application will start on it and you will stand in the friends ladder.")
    wrapMode: Text.WordWrap
    elide: Text.ElideNone
    clip: true
}
