#pragma once

#include "wire/ClientFrame.h"
#include "wire/ServerFrame.h"

#include <QCoro/QCoroTask>

// One open connection to a chat server, shared by the session's tasks: one receive
// loop (a single receive() waits at a time), one writer and one pinger. Callers keep
// the connection (their shared_ptr) while they await it. A connection is never
// reopened; after a failure the transport is asked for a new one.
class TransportConnection
{
public:
    virtual ~TransportConnection() = default;

    // Writes the frame as one JSON text message; returns once the transport has taken
    // it. Throws ChatError, or the encoder's error unchanged.
    virtual QCoro::Task<void> send(ClientFrame frame) = 0;
    // The next frame the server sent. Throws ChatError when the connection fails or is
    // closed (also while waiting), or the decoder's DecodingError unchanged.
    virtual QCoro::Task<ServerFrame> receive() = 0;
    // A liveness round trip with no time limit of its own. Throws ChatError.
    virtual QCoro::Task<void> ping() = 0;
    // Ends the connection with the normal-closure code and returns at once; later calls
    // have no further effect. Never fails.
    virtual void close() = 0;
};
