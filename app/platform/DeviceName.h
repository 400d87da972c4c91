#pragma once

#include <QString>

// The name this computer goes by: the pretty host name set in the desktop's settings,
// else the host name, else "Linux". `machineInfoPath` is where systemd keeps the
// pretty name.
QString deviceName(const QString &machineInfoPath = QStringLiteral("/etc/machine-info"));
