import QtQuick

// What a screen reader says by itself: a notification that shows, which Orca speaks as
// it shows. (Qt 6.4 has no announcement, its bridge drops the alert event, and Orca
// speaks an alert that shows only in a web page.) `text` is said each time it changes to
// a new one, and `say()` says a text even when it is the one said last.
Item {
    id: root

    // What is said; empty: nothing.
    property string text
    // Stays shown while its text stands, as an error beside what it concerns, and draws
    // it through its children; otherwise it hides as soon as it has shown: heard once,
    // and not met again in the tree.
    property bool lasting: false

    // What it says now: its name is set here, before it shows, whatever the order in
    // which the bindings on `text` run.
    property string said
    property bool shown: false

    function say(sentence) {
        if (sentence === text)
            show()
        else
            text = sentence
    }
    function show() {
        said = text
        shown = false
        shown = said.length > 0
        if (!lasting)
            shown = false
    }

    visible: shown
    Accessible.role: Accessible.Notification
    Accessible.name: said

    onTextChanged: show()
    // Made with its text, as a loader makes it once there is one: heard then too.
    Component.onCompleted: show()
}
