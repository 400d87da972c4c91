/*
 * Opens the program at login by writing one .desktop file, and stops by removing it. No state is
 * kept in memory: status() reads the file each time and lets isDisabled() judge its bytes, so a
 * change made by another tool shows at the next call. setEnabled() writes what desktopEntry()
 * builds, whose program path has gone through execArgument().
 */
#include "platform/XdgAutostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

XdgAutostart::XdgAutostart(QString folder, QString program, QObject *parent)
    : LoginItem(parent)
    , m_folder(folder.isEmpty()
                   ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart"_s
                   : std::move(folder))
    , m_program(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program))
{
}

QString XdgAutostart::filePath() const
{
    return m_folder + u'/' + QStringLiteral(QUILLO_APP_ID) + u".desktop"_s;
}

LoginItem::Status XdgAutostart::status() const
{
    QFile file(filePath());
    // A file that exists but can't be read counts as enabled, since its keys can't be checked.
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? Status::Enabled : Status::NotRegistered;
    return isDisabled(file.readAll()) ? Status::NotRegistered : Status::Enabled;
}

bool XdgAutostart::isDisabled(const QByteArray &entry)
{
    // Only the keys of the [Desktop Entry] group count; blanks around "=" are allowed.
    bool inEntry = false;
    for (const QByteArray &rawLine : entry.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            // Any other group header ends the entry's own keys, so a "Hidden=true" under a later
            // group changes nothing.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        // The first "=" splits the line, so a value may hold others.
        const qsizetype equals = line.indexOf('=');
        if (!inEntry || line.startsWith('#') || equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}

bool XdgAutostart::setEnabled(bool enabled)
{
    // With no file there is nothing to turn off, and that counts as success.
    if (!enabled)
        return !QFile::exists(filePath()) || QFile::remove(filePath());
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(desktopEntry(m_program));
    // commit() fails if the write before it did, so write() needs no check of its own; until it
    // succeeds, an earlier file stays as it was.
    return file.commit();
}

QString XdgAutostart::execArgument(const QString &argument)
{
    // Quoting first, then the escapes of a string value, which a reader undoes first.
    static const QString reserved = u" \t\n\"'\\><~|&;$*?#()`"_s;
    QString quoted = argument;
    // A single "%" starts a field code in an Exec line; doubled, it stands for itself.
    quoted.replace(u'%', u"%%"_s);
    // An empty argument needs quotes too, or nothing of it would be left on the line.
    const bool needsQuotes =
        quoted.isEmpty() || std::any_of(quoted.cbegin(), quoted.cend(), [](QChar c) { return reserved.contains(c); });
    if (needsQuotes) {
        QString inner;
        for (const QChar c : std::as_const(quoted)) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                inner += u'\\';
            inner += c;
        }
        quoted = u'"' + inner + u'"';
    }
    // Backslashes added by the quoting are doubled here, so the order of the two passes matters:
    // /opt/a$b becomes "/opt/a\$b" and then "/opt/a\\$b".
    QString value;
    for (const QChar c : std::as_const(quoted)) {
        if (c == u'\\')
            value += u"\\\\"_s;
        else if (c == u'\n')
            value += u"\\n"_s;
        else if (c == u'\t')
            value += u"\\t"_s;
        else if (c == u'\r')
            value += u"\\r"_s;
        else
            value += c;
    }
    return value;
}

QByteArray XdgAutostart::desktopEntry(const QString &program)
{
    const QString entry = u"[Desktop Entry]\n"
                          u"Type=Application\n"
                          u"Name=Quillo\n"
                          u"Comment=Chat con lo staff e con i clienti\n"
                          u"Exec="_s
                          + execArgument(program)
                          + u"\n"
                            u"Icon=" QUILLO_APP_ID "\n"
                            u"Terminal=false\n"
                            u"X-GNOME-Autostart-enabled=true\n"_s;
    return entry.toUtf8();
}
