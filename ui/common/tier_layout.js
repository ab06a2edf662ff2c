.pragma library

// The geometry of a tier group, shared by the group and by the place its
// list keeps for a group still to be made, so that making it moves nothing.

// Cards keep their width and a gap after each, the last one included.
const card_width = 88
const card_spacing = 8

function cards_width(count) {
    return Math.max(count, 0) * (card_width + card_spacing)
}

// 16 px of frame at each side, and 48 px above the cards and 16 below.
const minimum_width = 32
const height_without_cards = 64

function group_width(count) {
    return cards_width(count) + minimum_width
}
