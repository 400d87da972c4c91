import QtQuick
import QtQuick.Controls
import Quillo

// A short text of a few wrapped lines (an empty state, a question, an explanation)
// that never ends with one word alone on its last line: its last two words are held
// together where they fit on one line. Where they do not, it wraps as plain text does,
// never through a word. Assistive technology reads it as written.
Label {
    id: label

    // The text as written.
    property string content

    // Set rather than bound: until a layout sets the label's width, the width follows
    // the text, and a binding of the text on the width would loop.
    function holdLastTwoWords() {
        const fits = lastTwoWords.text.length > 0
                     && lastTwoWords.advanceWidth <= width - leftPadding - rightPadding
        text = fits ? content.replace(/ (?=\S+$)/, "\u00a0") : content
    }

    TextMetrics {
        id: lastTwoWords
        font: label.font
        text: (label.content.match(/\S+ \S+$/) || [""])[0]
        onMetricsChanged: label.holdLastTwoWords()
    }

    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    Accessible.name: content
    onContentChanged: holdLastTwoWords()
    onWidthChanged: holdLastTwoWords()
    onLeftPaddingChanged: holdLastTwoWords()
    onRightPaddingChanged: holdLastTwoWords()
    Component.onCompleted: holdLastTwoWords()
}
