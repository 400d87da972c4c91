// Runs every tst_*.qml of this folder against the program's own QML module, in the
// style and with the palettes the program uses; "QuilloTest" gives them a model, and
// the workspace's views the organisation of the workspace's tests.

#include "ChatFixture.h"
#include "ModelFixture.h"
#include "WorkspaceFixture.h"
#include "theme/ControlsStyle.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuilloPlugin)

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        ControlsStyle::select();
        qmlRegisterType<ModelFixture>("QuilloTest", 1, 0, "ModelFixture");
        qmlRegisterType<WorkspaceFixture>("QuilloTest", 1, 0, "WorkspaceFixture");
        // A conversation on a scripted peer behind an application model, for the chat views.
        qmlRegisterType<ChatFixture>("QuilloTest", 1, 0, "ChatFixture");
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }
};

QUICK_TEST_MAIN_WITH_SETUP(views, Setup)

#include "tst_views.moc"
