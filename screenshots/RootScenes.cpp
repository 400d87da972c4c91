// The screens the root view chooses before a workspace exists: sign-in, connecting
// and upgrade.

#include "FakeTransport.h"
#include "MemorySessionStore.h"
#include "ProgramFixture.h"
#include "QuilloApp.h"
#include "SceneSessions.h"
#include "Screenshots.h"
#include "demo/DemoData.h"
#include "demo/DemoSessionFactory.h"
#include "demo/LocalServer.h"
#include "demo/LocalTransport.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"

#include <QCoro/QCoroTask>

using namespace Qt::Literals::StringLiterals;

namespace {

using SessionFactory = std::function<std::unique_ptr<ChatSession>(const ClientInfo &)>;

// Builds a program of its own around `factory`, lets `prepare` push it toward a state, then polls
// for `expected` for up to ten seconds. A failure is noted on the camera and ends this scene
// alone, so the run goes on with the next.
void shoot(Screenshots &camera, const QString &name, SessionFactory factory,
           const std::function<void(AppModel &)> &prepare, AppModel::Screen expected)
{
    QuilloApp app({std::move(factory), false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    prepare(*app.model());
    if (!Screenshots::waitUntil([&] { return app.model()->screen() == expected; }))
        return camera.fail(u"the screen never appeared"_s);
    camera.take(app.windows()->mainWindow(), name);
}

void signIn(Screenshots &camera)
{
    shoot(camera, u"signin"_s, SceneSessions::unreachable, [](AppModel &) {}, AppModel::Screen::SignIn);
}

void connecting(Screenshots &camera)
{
    // A saved sign-in whose server does not answer: the countdown to the next attempt.
    const auto factory = [](const ClientInfo &clientInfo) {
        auto transport = std::make_shared<FakeTransport>();
        transport->refuses = true;
        return ProgramFixture::restoredSession(transport, clientInfo);
    };
    shoot(
        camera, u"connecting"_s, factory,
        [](AppModel &model) {
            // The Connecting screen could be up before the first refusal is handled, so the scene
            // waits for the countdown too. The result is ignored: after a time-out `shoot` still
            // checks the screen.
            Screenshots::waitUntil([&] { return model.session()->status().kind() == ConnectionStatus::Kind::Waiting; });
        },
        AppModel::Screen::Connecting);
}

void upgrade(Screenshots &camera)
{
    const auto factory = [](const ClientInfo &clientInfo) {
        LocalServer::Options options = demoServerOptions();
        // Puts the minimum above whatever build the client has: a client of build 7 meets a
        // minimum of 107.
        options.minimumBuild = clientInfo.build + 100;
        auto transport = std::make_shared<LocalTransport>(LocalServer::seeded(options));
        return std::make_unique<ChatSession>(transport, std::make_shared<MemorySessionStore>(), clientInfo);
    };
    shoot(
        camera, u"upgrade"_s, factory,
        [](AppModel &model) {
            // Refused with "upgrade_required": the session turns to the upgrade screen.
            [](ChatSession *session) -> QCoro::Task<> {
                // Nobody awaits this task, so the coroutine can outlive the lambda object. The
                // session is therefore a parameter, copied into the coroutine's frame, and not a
                // capture.
                try {
                    co_await session->signIn(DemoData::staffEmail(), DemoData::password(), demoServerURL());
                } catch (...) {
                }
            }(model.session());
        },
        AppModel::Screen::Upgrade);
}

// Initialising this constant is what registers the scenes. The order of the calls does not matter,
// since the table sorts by name.
const int registered = Screenshots::add(u"signin"_s, signIn) + Screenshots::add(u"connecting"_s, connecting)
                       + Screenshots::add(u"upgrade"_s, upgrade);

} // namespace
