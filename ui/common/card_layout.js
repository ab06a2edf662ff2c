.pragma library

// Box layout arithmetic shared by the titled cards, on plain constraint
// records {minimum, preferred, maximum, stretch}.

// The card keeps 48 px above its body and 16 px below it.
function body_extent(card_height, constraints) {
    return Math.max(Math.min(card_height - 64, constraints.maximum), constraints.minimum)
}

function constraint(minimum, preferred, maximum, stretch) {
    const least = Math.max(minimum, 0)
    const most = Math.max(maximum, least)
    return { minimum: least, preferred: Math.min(Math.max(preferred, least), most), maximum: most,
             stretch: Math.min(Math.max(stretch, 0), 1) }
}

// What an item reports along one axis; an unset preferred size (below 0)
// means the implicit one, as in Qt Quick Layouts.
function reported(minimum, preferred, implicit, maximum, fill) {
    return constraint(minimum, preferred >= 0 ? preferred : implicit, maximum, fill ? 1 : 0)
}

// A table cell of one fixed height that keeps the stretch it reports.
function fixed_cell(cell, size) {
    return { minimum: size, preferred: size, maximum: size, stretch: cell.stretch }
}

// Cells side by side across the other axis: the largest minimum, the
// smallest maximum, the largest preferred size and the smallest stretch.
function combine_across(cells) {
    let minimum = 0
    let preferred = 0
    let maximum = Infinity
    let stretch = 1
    for (const cell of cells) {
        minimum = Math.max(minimum, cell.minimum)
        preferred = Math.max(preferred, cell.preferred)
        maximum = Math.min(maximum, cell.maximum)
        stretch = Math.min(stretch, cell.stretch)
    }
    maximum = Math.max(maximum, minimum)
    return { minimum: minimum, preferred: Math.min(Math.max(preferred, minimum), maximum), maximum: maximum,
             stretch: stretch }
}

// Cells one after the other, with no spacing and no upper bound.
function combine_along(cells) {
    let minimum = 0
    let preferred = 0
    let stretch = 0
    for (const cell of cells) {
        minimum += cell.minimum
        preferred += cell.preferred
        stretch += cell.stretch
    }
    return { minimum: minimum, preferred: preferred, maximum: Infinity, stretch: stretch }
}

// Cells packed from the start at their preferred sizes; short of room,
// every cell gives up the same fraction of what lies between its
// preferred and its minimum size, and never goes below the minimum.
function pack_start(available, cells, spacing) {
    const room = available - spacing * Math.max(cells.length - 1, 0)
    let least = 0
    let wanted = 0
    for (const cell of cells) {
        least += cell.minimum
        wanted += cell.preferred
    }
    const share = room >= wanted ? 1 : (wanted > least ? Math.max(room - least, 0) / (wanted - least) : 0)
    const slots = []
    let position = 0
    for (const cell of cells) {
        const size = cell.minimum + (cell.preferred - cell.minimum) * share
        slots.push({ position: position, size: size })
        position += size + spacing
    }
    return slots
}
