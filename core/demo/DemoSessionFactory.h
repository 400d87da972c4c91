#pragma once

#include "demo/LocalServer.h"
#include "model/Role.h"
#include "wire/ClientInfo.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

class ChatSession;

// The address every demonstration session shows; the local transport ignores it.
QUrl demoServerURL();

// The demo server's settings in a demonstration: organisation "Orvel", every build
// accepted, simulated replies on, invitations valid for seven days.
LocalServer::Options demoServerOptions();

// A signed-in session on a freshly seeded demo server, as the demonstration's staff
// administrator or as company A's client. Throws what the sign-in throws; the new
// session and server are then dropped.
QCoro::Task<std::unique_ptr<ChatSession>> makeDemoSession(Role role, ClientInfo clientInfo);
