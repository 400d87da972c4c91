#pragma once

// The program's Qt Quick Controls style: Fusion with the house look of menus, popups,
// dialogs, tooltips and combo boxes, and buttons that Return and Enter press. Select it
// once the application exists and before the first engine imports QtQuick.Controls (the
// program does as it starts); the engine finds it under the "qrc:/" import path. Later
// calls do nothing: the style is the process's for good.
namespace ControlsStyle {

void select();

} // namespace ControlsStyle
