#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Opens a link of a message in the desktop's own program for it: web pages and e-mail
// only, never a file, a script or a program the text of a message could name.
class LinkOpener : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Links)
    QML_SINGLETON

public:
    using QObject::QObject;

    static bool isOpenable(const QUrl &link);
    // False, and nothing opened, for any other link.
    Q_INVOKABLE bool open(const QUrl &link) const;
};
