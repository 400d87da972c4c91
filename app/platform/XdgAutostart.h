#pragma once

#include "platform/LoginItem.h"

#include <QString>

// Opening at login the freedesktop way: a .desktop file in the user's autostart folder.
// Its presence is the status, unless a desktop tool turned it off inside the file
// ("Hidden=true", "X-GNOME-Autostart-enabled=false"): such an entry counts as off, and
// turning the switch on writes a fresh one. It is written whole or not at all.
class XdgAutostart final : public LoginItem
{
    Q_OBJECT

public:
    // `folder` defaults to the autostart folder of the user's configuration; `program`
    // to the running executable.
    explicit XdgAutostart(QString folder = {}, QString program = {}, QObject *parent = nullptr);

    Status status() const override;
    bool setEnabled(bool enabled) override;

    QString filePath() const;
    // The whole file, its Exec line starting `program` with no argument.
    static QByteArray desktopEntry(const QString &program);
    // Whether an entry's own keys turn it off.
    static bool isDisabled(const QByteArray &entry);
    // One argument of an Exec line, quoted and escaped so that it reads back unchanged.
    static QString execArgument(const QString &argument);

private:
    QString m_folder;
    QString m_program;
};
