pragma Singleton
import QtQuick

// Text sizes by role, in pixels, and the family for texts that are only emoji.
QtObject {
    readonly property int caption2: 10
    readonly property int caption: 11
    readonly property int callout: 12
    readonly property int body: 13
    readonly property int headline: 13
    readonly property int title3: 16
    readonly property int title2: 19
    readonly property int title: 24
    // The emoji of the quick reactions, in the picker and in the menu.
    readonly property int quickReaction: 22
    // In colour: the general fonts draw some emoji (the heart) as black outlines.
    readonly property string emojiFamily: "Noto Color Emoji"
}
