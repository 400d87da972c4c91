import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillo

// The scrolling ground of an inspector: its sections one under the other.
Flickable {
    id: pane

    default property alias sections: column.data

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        x: 14
        y: 16
        width: pane.width - 28
        spacing: 18
    }
}
