import QtQuick
import QtQuick.Templates as T
import Quillo

// A help text over a control. Drawn as written, never as markup: tooltips show names,
// and markup would even fetch images on hover.
T.ToolTip {
    id: control

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 4

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    margins: 6
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    font.pixelSize: Typography.callout

    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    // Long help texts wrap at a readable width rather than spanning the window.
    contentWidth: Math.min(implicitContentWidth, 320)

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        wrapMode: Text.Wrap
        color: Colors.text
    }

    background: PopupBackground {
        radius: 6
        shadowStrength: 0.6
    }
}
