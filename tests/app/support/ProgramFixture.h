#pragma once

// Pieces the tests of the whole program share: a session that never reaches a server,
// conversations found by their titles and their composer opened, and the program's own
// ending awaited.

#include "FakeTransport.h"
#include "MemorySessionStore.h"
#include "QuilloApp.h"
#include "session/ChatSession.h"
#include "WindowDriver.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>

namespace ProgramFixture {

// A live session whose server refuses every connection, so that a test never depends
// on the network while it looks at the signed-out screens.
inline std::unique_ptr<ChatSession> unreachableSession(const ClientInfo &clientInfo)
{
    auto transport = std::make_shared<FakeTransport>();
    transport->refuses = true;
    return std::make_unique<ChatSession>(transport, std::make_shared<MemorySessionStore>(), clientInfo,
                                         Backoff(Backoff::Seconds(30), Backoff::Seconds(30), 0));
}

// A saved sign-in restored as the program restores it at start-up, on a server that
// `transport` reaches only when the test lets it: the connecting screen until then.
inline std::unique_ptr<ChatSession> restoredSession(std::shared_ptr<FakeTransport> transport,
                                                    const ClientInfo &clientInfo)
{
    auto store = std::make_shared<MemorySessionStore>();
    store->credentials = SessionCredentials{QUrl(QStringLiteral("wss://chat.example/ws")), QStringLiteral("token"),
                                            QStringLiteral("u-1")};
    auto session = std::make_unique<ChatSession>(std::move(transport), store, clientInfo,
                                                 Backoff(Backoff::Seconds(30), Backoff::Seconds(30), 0));
    session->restore();
    return session;
}

inline QString conversationTitled(const ChatState &state, const QString &title)
{
    for (const Conversation &conversation : state.conversations) {
        if (conversation.title == title)
            return conversation.id;
    }
    return {};
}

// Opens the conversation with this title from the sidebar (none: the client home's only
// one) and clicks into its composer: the composer's field, holding the keyboard; none
// when any of it fails.
inline QQuickItem *openComposer(const WindowDriver &ui, const QString &title)
{
    if (!title.isEmpty() && !ui.click(ui.withText(title)))
        return nullptr;
    QQuickItem *field = ui.waitFor([&] { return ui.named(QStringLiteral("composerField")); });
    if (!ui.click(field) || !QTest::qWaitFor([&] { return field->hasActiveFocus(); }))
        return nullptr;
    return field;
}

// Runs the event loop until the program ends it, and hands back its exit code; 1 when
// it has not ended within `failsafe`, so that a fault ends the run instead of hanging it.
inline int execUntilTheProgramEnds(std::chrono::seconds failsafe = std::chrono::seconds(30))
{
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    timer.start(failsafe);
    return QCoreApplication::exec();
}

} // namespace ProgramFixture

// The main of a suite that lets the program end the application's event loop, as it
// does on quitting: the application is set up as the program sets up its own.
#define QUILLO_PROGRAM_TEST_MAIN(TestObject)                                                                    \
    int main(int argc, char *argv[])                                                                           \
    {                                                                                                          \
        QuilloApp::prepareApplication();                                                                       \
        QApplication application(argc, argv);                                                                  \
        application.setQuitOnLastWindowClosed(false);                                                          \
        TestObject test;                                                                                       \
        return QTest::qExec(&test, argc, argv);                                                                \
    }
