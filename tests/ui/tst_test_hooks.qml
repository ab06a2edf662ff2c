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
            required property var rank
        }
    }

    function cleanup() {
        TestHooks.set(PlayerState, "view_state", LoadState.NothingRequested)
        TestHooks.set(PlayerState, "current_profile", {})
        TestHooks.set(MatchDetailState, "started_ago", {})
        TestHooks.set(HeroesState, "rank_brackets", [])
        TestHooks.set(FriendsState, "ladder_rows", [])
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

        // A model's roles are the keys of its rows; a key a row lacks reads
        // as nothing in that row.
        TestHooks.set(FriendsState, "ladder_rows", [{ name: "Ada" }, { name: "Bo", rank: 3 }])
        compare(ladder.count, 2)
        compare(ladder.objectAt(0).name, "Ada")
        compare(ladder.objectAt(0).rank, undefined)
        compare(ladder.objectAt(1).rank, 3)
    }

    function test_a_name_that_fits_nothing_throws_data() {
        return [
            { tag: "misspelt property", write: () => TestHooks.set(PlayerState, "veiw_state", LoadState.Loaded) },
            { tag: "property of another global", write: () => TestHooks.set(Theme, "view_state", LoadState.Loaded) },
            { tag: "misspelt record field", write: () => TestHooks.set(PlayerState, "current_profile", { nmae: "Ada" }) },
            { tag: "no global", write: () => TestHooks.set(null, "view_state", LoadState.Loaded) },
        ]
    }

    function test_a_name_that_fits_nothing_throws(data) {
        let message = ""
        try {
            data.write()
        } catch (error) {
            message = String(error)
        }
        verify(message.indexOf("TestHooks.set") >= 0, message)
        compare(PlayerState.view_state, LoadState.NothingRequested)
        compare(PlayerState.current_profile.name, "")
    }
}
