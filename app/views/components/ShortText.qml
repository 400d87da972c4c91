import QtQuick
import QtQuick.Controls
import Quillo

// A short text of a few wrapped lines (an empty state, a question, an explanation)
// that never ends with one word alone on its last line: its last two words are held
// together. Assistive technology reads it as written.
Label {
    // The text as written.
    property string content

    text: content.replace(/ (?=\S+$)/, "\u00a0")
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    Accessible.name: content
}
