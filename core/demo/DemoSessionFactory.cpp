/*
 * Sets up a demonstration by wrapping a seeded in-process server in a transport, giving that to a
 * ChatSession and signing in before the session is handed out.
 */
#include "demo/DemoSessionFactory.h"

#include "demo/DemoData.h"
#include "demo/LocalTransport.h"
#include "session/ChatSession.h"

using namespace Qt::Literals::StringLiterals;

QUrl demoServerURL()
{
    // Built on the first call and then shared by later ones.
    static const QUrl url(u"local://demo/ws"_s);
    return url;
}

LocalServer::Options demoServerOptions()
{
    LocalServer::Options options;
    options.organization = u"Orvel"_s;
    options.minimumBuild = 0;
    options.autoReply = true;
    options.inviteLifetime = std::chrono::hours(24 * 7);
    return options;
}

QCoro::Task<std::unique_ptr<ChatSession>> makeDemoSession(Role role, ClientInfo clientInfo)
{
    // The server lives on this thread with the session: its operations never block.
    auto transport = std::make_shared<LocalTransport>(LocalServer::seeded(demoServerOptions()));
    auto session = std::make_unique<ChatSession>(transport, nullptr, std::move(clientInfo),
                                                 Backoff(Backoff::Seconds(1.0), Backoff::Seconds(30.0), 0.2),
                                                 std::chrono::seconds(20), std::chrono::seconds(15), true);
    // Any role but Staff signs in as the client. The address and password come from the same
    // DemoData functions that seed() uses for these accounts.
    const QString email = role == Role::Staff ? DemoData::staffEmail() : DemoData::clientEmail();
    co_await session->signIn(email, DemoData::password(), demoServerURL());
    co_return session;
}
