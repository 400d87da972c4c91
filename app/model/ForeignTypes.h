#pragma once

#include "session/ChatSession.h"

#include <QtQml/qqml.h>

// The core's session, as QML hands it from the application model to the controllers
// of a screen; QML reads nothing of it itself.
struct ForeignChatSession {
    Q_GADGET
    QML_FOREIGN(ChatSession)
    QML_NAMED_ELEMENT(ChatSession)
    QML_UNCREATABLE("Sessions are made by the application model")
};
