import QtQuick
import QtTest
import Zendrift.Globals

// The one setter every interface test writes the globals with: each kind of
// property arrives typed, and a name that fits nothing fails the test.
TestCase {
    name: "TestHooks"

    Instantiator {
        id: ladder
        model: FriendsState.ladder_rows
        delegate: QtObject {
            required property string name
            required property string rank
            required property bool is_me
        }
    }

    Instantiator {
        id: compared
        model: FriendsState.comparison_rows
        delegate: QtObject {
            required property string player_name
            required property var favourite_heroes
        }
    }

    function cleanup() {
        TestHooks.set(PlayerState, "view_state", LoadState.NothingRequested)
        TestHooks.set(PlayerState, "current_profile", {})
        TestHooks.set(MatchDetailState, "started_ago", {})
        TestHooks.set(HeroesState, "rank_brackets", [])
        TestHooks.set(FriendsState, "ladder_rows", [])
        TestHooks.set(FriendsState, "comparison_rows", [])
    }

    function test_each_kind_of_property_arrives_typed() {
        TestHooks.set(PlayerState, "view_state", LoadState.Loaded)
        compare(PlayerState.view_state, LoadState.Loaded)

        // A record takes the fields given; the others keep their defaults.
        TestHooks.set(PlayerState, "current_profile", { name: "Ada", is_me: true })
        compare(PlayerState.current_profile.name, "Ada")
        verify(PlayerState.current_profile.is_me)
        compare(PlayerState.current_profile.account_text, "")
        TestHooks.set(MatchDetailState, "started_ago", { count: 2, unit: RelativeTimeUnit.Days })
        compare(MatchDetailState.started_ago.count, 2)
        compare(MatchDetailState.started_ago.unit, RelativeTimeUnit.Days)

        TestHooks.set(HeroesState, "rank_brackets", ["Initié", "Éclaireur"])
        compare(HeroesState.rank_brackets.length, 2)
        compare(HeroesState.rank_brackets[1], "Éclaireur")

        // A model has the roles of its C++ row type: a role a row does not
        // give holds what a default row holds, a value arrives as the role's type.
        TestHooks.set(FriendsState, "ladder_rows", [{ name: "Ada" }, { name: "Bo", rank: 3, is_me: true }])
        compare(ladder.count, 2)
        compare(ladder.objectAt(0).name, "Ada")
        compare(ladder.objectAt(0).rank, "")
        compare(ladder.objectAt(0).is_me, false)
        compare(ladder.objectAt(1).rank, "3")
        compare(ladder.objectAt(1).is_me, true)

        // A list of objects is a nested model with the roles of its own rows.
        TestHooks.set(FriendsState, "comparison_rows", [{ player_name: "Ada", favourite_heroes: [{ hero_name: "Haze" }] }])
        compare(compared.count, 1)
        const heroes = compared.objectAt(0).favourite_heroes
        compare(heroes.rowCount(), 1)
        compare(heroes.keep(0).hero_name, "Haze")
        compare(heroes.keep(0).hero_id, 0)
        compare(compared.objectAt(0).player_name, "Ada")
    }

    function test_a_name_that_fits_nothing_throws_data() {
        return [
            { tag: "misspelt property", says: "no property veiw_state",
              write: () => TestHooks.set(PlayerState, "veiw_state", LoadState.Loaded) },
            { tag: "property of another global", says: "no property view_state",
              write: () => TestHooks.set(Theme, "view_state", LoadState.Loaded) },
            { tag: "misspelt record field", says: "no field nmae",
              write: () => TestHooks.set(PlayerState, "current_profile", { nmae: "Ada" }) },
            { tag: "no global", says: "no global", write: () => TestHooks.set(null, "view_state", LoadState.Loaded) },
            { tag: "key that is no role of the row type", says: "FriendRow have no role nmae",
              write: () => TestHooks.set(FriendsState, "ladder_rows", [{ nmae: "Ada" }]) },
            { tag: "key that is no role of a nested row", says: "favourite_heroes have no role name",
              write: () => TestHooks.set(FriendsState, "comparison_rows", [{ favourite_heroes: [{ name: "Haze" }] }]) },
            { tag: "value the role cannot hold", says: "is_me of FriendRow cannot be a bool",
              write: () => TestHooks.set(FriendsState, "ladder_rows", [{ is_me: [1, 2] }]) },
            { tag: "nested rows that are no list", says: "common_heroes are no list",
              write: () => TestHooks.set(FriendsState, "comparison_rows", [{ common_heroes: 3 }]) },
            { tag: "rows of a property that is no model", says: "no row type is known for the model",
              write: () => TestHooks.rows(PlayerState, "view_state", []) },
        ]
    }

    function test_a_name_that_fits_nothing_throws(data) {
        let message = ""
        try {
            data.write()
        } catch (error) {
            message = String(error)
        }
        verify(message.indexOf("TestHooks") >= 0 && message.indexOf(data.says) >= 0, message)
        compare(PlayerState.view_state, LoadState.NothingRequested)
        compare(PlayerState.current_profile.name, "")
        compare(ladder.count, 0)
        compare(compared.count, 0)
    }
}
