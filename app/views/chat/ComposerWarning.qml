import QtQuick
import Quillo

// What keeps the composer's text from going, above the field, on glass.
ErrorText {
    label.font.pixelSize: Typography.caption
    label.leftPadding: 6
    label.rightPadding: 6
    label.background: GlassBackground { radius: 6 }
}
