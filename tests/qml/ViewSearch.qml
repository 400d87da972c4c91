import QtQuick

// Finds the items of a view under test by what the user sees of them.
QtObject {
    // The first visible item under `item`, depth first, for which `predicate` holds.
    function find(item, predicate) {
        if (!item || !item.visible)
            return null
        if (predicate(item))
            return item
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = find(children[i], predicate)
            if (found)
                return found
        }
        return null
    }

    function named(item, name) {
        return find(item, candidate => candidate.objectName === name)
    }

    function accessible(item, name) {
        return find(item, candidate => candidate.Accessible.name === name)
    }

    // As seen: a no-break space, which holds two words on one line, looks like a space.
    function text(item, shown) {
        return find(item, candidate => typeof candidate.text === "string"
                                       && candidate.text.replace(/\u00a0/g, " ") === shown)
    }
}
