/*
 * Finds a name for this device: the pretty host name from the machine-info file, else the system
 * host name, else "Linux". An unreadable file or an empty value just leads to the next choice.
 */
#include "platform/DeviceName.h"

#include <QFile>
#include <QSysInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// machine-info is an environment-style file: KEY=value, the value possibly quoted.
QString prettyHostName(const QString &machineInfoPath)
{
    QFile file(machineInfoPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QByteArray prefix = "PRETTY_HOSTNAME=";
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith(prefix))
            continue;
        QString value = QString::fromUtf8(line.mid(prefix.size()));
        // At least two characters, or a lone quote would count as its own pair. A value of Anna's
        // PC in double quotes loses just the outer ones.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        value.replace(u"\\\""_s, u"\""_s);
        return value.trimmed();
    }
    return {};
}

} // namespace

QString deviceName(const QString &machineInfoPath)
{
    if (const QString pretty = prettyHostName(machineInfoPath); !pretty.isEmpty())
        return pretty;
    if (const QString host = QSysInfo::machineHostName(); !host.isEmpty())
        return host;
    return u"Linux"_s;
}
