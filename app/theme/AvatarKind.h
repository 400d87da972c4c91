#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What an avatar stands for: people are round, companies and groups chamfered.
namespace AvatarKind {
Q_NAMESPACE
QML_ELEMENT

enum Kind { Person, Company, Group };
Q_ENUM_NS(Kind)

} // namespace AvatarKind
