/*
 * Owns the fakes and, once start has run, the model built over them; until then the model is null.
 * A test sets up the fakes first, then calls start, which fills the store, puts a session on the
 * shared transport and store, hands the fakes over as services and restores.
 */
#pragma once

// An application model over fakes of the desktop, with a live session whose saved
// state the test writes, on a transport that never reaches a server.

#include "FakeLoginItem.h"
#include "FakeNotificationService.h"
#include "FakeTransport.h"
#include "FakeUnreadBadge.h"
#include "FakeWindowHost.h"
#include "MemorySessionStore.h"
#include "model/AppModel.h"
#include "model/Notifier.h"
#include "model/Preferences.h"
#include "platform/SystemEvents.h"
#include "session/ChatSession.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

struct AppModelFixture {
    QTemporaryDir folder;
    Preferences preferences{std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")),
                                                        QSettings::IniFormat)};
    FakeWindowHost windows;
    FakeNotificationService notifications;
    Notifier notifier{&notifications, &preferences};
    FakeUnreadBadge badge;
    SystemEvents system;
    FakeLoginItem loginItem;
    std::shared_ptr<MemorySessionStore> store = std::make_shared<MemorySessionStore>();
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // Declared last so that it is destroyed first: the services it was given are raw pointers to
    // the members above.
    std::unique_ptr<AppModel> model;

    // Connections are refused unless a test clears this before start, so a saved state can be
    // examined offline.
    AppModelFixture() { transport->refuses = true; }

    // The live session signed in as the state's `me`, restored from the store: at once,
    // or in the background as at start-up.
    AppModel &start(const std::optional<ChatState> &saved = std::nullopt, AppModel::DemoFactory demoFactory = {},
                    bool inBackground = false)
    {
        // The credentials and the state share one user id. A state without `me` is not stored at
        // all, and the store stays as the test left it.
        if (saved && saved->me) {
            store->credentials = SessionCredentials{QUrl(QStringLiteral("wss://chat.example/ws")),
                                                    QStringLiteral("token"), saved->me->id};
            store->states.insert(saved->me->id, *saved);
        }
        // With both durations at 60 seconds, a failed connection is not tried again while a short
        // test looks at the waiting state.
        auto session = std::make_unique<ChatSession>(transport, store, clientInfo(),
                                                     Backoff(Backoff::Seconds(60), Backoff::Seconds(60), 0));
        AppModel::Services services;
        services.windows = &windows;
        services.notifier = &notifier;
        services.badge = &badge;
        services.system = &system;
        services.preferences = &preferences;
        services.loginItem = &loginItem;
        services.demoFactory = std::move(demoFactory);
        notifier.configure();
        model = std::make_unique<AppModel>(std::move(session), clientInfo(), std::move(services));
        // The session was moved into the model, so from here on it is reached through it.
        if (inBackground)
            model->session()->restoreInBackground();
        else
            model->session()->restore();
        return *model;
    }

    static ClientInfo clientInfo() { return ClientInfo{3, QStringLiteral("1.0"), 7, QStringLiteral("test")}; }
};
