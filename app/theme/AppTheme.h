#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The appearance the user chose in the settings.
namespace AppTheme {
Q_NAMESPACE
QML_ELEMENT

enum Choice { System, Light, Dark };
Q_ENUM_NS(Choice)

// The stored texts: "system", "light", "dark"; anything else, even in other letter
// case, is no choice.
QString rawValue(Choice choice);
std::optional<Choice> fromRawValue(const QString &raw);

} // namespace AppTheme
