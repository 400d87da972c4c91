// Runs every tst_*.qml of this folder against the program's own QML module, in the
// style and with the palettes the program uses. The views that need an application
// model get one from `fixtures`: the small organisation of the workspace's tests,
// signed in as staff or as a client, offline or served by a test peer.

#include "AppModelFixture.h"
#include "OrganizationFixture.h"
#include "WorkspacePeer.h"
#include "session/ChatSession.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(QuilloPlugin)

class Fixtures : public QObject
{
    Q_OBJECT

public:
    // Offline: what the views show of the state.
    Q_INVOKABLE AppModel *staff() { return make(Role::Staff, false); }
    Q_INVOKABLE AppModel *client() { return make(Role::Client, false); }
    // Online, every request answered as the server would.
    Q_INVOKABLE AppModel *onlineStaff() { return make(Role::Staff, true); }
    // The kinds of requests the last online model sent, e.g. ["createGroup"].
    Q_INVOKABLE QStringList requests() const
    {
        QStringList types;
        if (!m_scenes.empty() && m_scenes.back()->peer) {
            for (const ClientFrame &frame : m_scenes.back()->peer->requests)
                types.append(frame.type());
        }
        return types;
    }

private:
    struct Scene {
        AppModelFixture fixture;
        std::unique_ptr<WorkspacePeer> peer;
    };

    AppModel *make(Role role, bool online)
    {
        const ChatState state = OrganizationFixture::organization(role);
        auto scene = std::make_unique<Scene>();
        if (online) {
            scene->peer = std::make_unique<WorkspacePeer>(state);
            scene->fixture.transport->refuses = false;
            scene->peer->serve(*scene->fixture.transport);
        }
        AppModel &model = scene->fixture.start(state);
        QQmlEngine::setObjectOwnership(&model, QQmlEngine::CppOwnership);
        if (online && !QTest::qWaitFor([&] { return model.session()->status() == ConnectionStatus::online(); }))
            qWarning("the test peer never welcomed the session");
        m_scenes.push_back(std::move(scene));
        return &model;
    }

    std::vector<std::unique_ptr<Scene>> m_scenes;
};

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable() { QQuickStyle::setStyle(QStringLiteral("Fusion")); }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("fixtures"), &m_fixtures);
    }

private:
    Fixtures m_fixtures;
};

QUICK_TEST_MAIN_WITH_SETUP(views, Setup)

#include "tst_views.moc"
