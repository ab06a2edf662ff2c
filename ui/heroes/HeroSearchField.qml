import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The hero name search. Its text lives in HeroesState, so the field shows
// the same text wherever and whenever it is created again.
InputField {
    id: field

    height: 36
    icon: Qt.resolvedUrl("qrc:/qt/qml/Zendrift/Common/icons/icon_search.svg")
    placeholder: Labels.pick("Chercher un héros", "Search a hero")
    text: HeroesState.hero_search_text
    onEdited: (value) => {
        HeroesState.hero_search_text = value
        HeroesState.hero_search_edited(value)
    }
}
