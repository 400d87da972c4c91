#pragma once

#include "model/AppModel.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the program's views are: the windows' QML, and the view that shows each screen
// of the main window, read both where the window loads it and where the program starts
// reading the first one ahead of the window.
class ViewFiles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A path under the views' folder, as "main/MainWindow.qml".
    static QUrl view(const QString &path);
    Q_INVOKABLE static QUrl screen(AppModel::Screen screen);
};
