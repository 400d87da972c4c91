#pragma once

#include <QPainterPath>
#include <QStringView>

#include <optional>

// SVG path data ("M3 12 A9 9 0 1 0 21 12 Z") as a painter path: every command, absolute
// and relative. Absent for text that is not path data.
std::optional<QPainterPath> parseSvgPath(QStringView data);
