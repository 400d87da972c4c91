import QtQuick
import Quillo

// A form section whose rows are free items rather than settings rows: the card pads
// them and spaces them out.
FormSection {
    rowPadding: 10
    rowSpacing: 8
}
