#pragma once

#include "model/Conversation.h"

#include <QList>
#include <QString>

// How far a message has got: an outbox entry is sending or has failed, a stored
// message is sent, delivered or read.
struct Delivery {
public:
    enum class State { Sending, Failed, Sent, Delivered, Read };

    static Delivery sending() { return {State::Sending, {}}; }
    static Delivery failed(const QString &failure) { return {State::Failed, failure}; }
    static Delivery sent() { return {State::Sent, {}}; }
    static Delivery delivered() { return {State::Delivered, {}}; }
    static Delivery read() { return {State::Read, {}}; }

    // How far the receipts of the users who count for one's own messages reach in a
    // conversation: in a group all of them must have got that far, in a direct
    // conversation one of them suffices. A read counts as delivery.
    class Reach
    {
    public:
        Reach(const Conversation &conversation, const QList<QString> &participants);
        // The state of the stored message `seq` for its author.
        Delivery of(qint64 seq) const;

    private:
        bool m_counts = false; // no one to count: every message stays sent
        qint64 m_read = 0;
        qint64 m_reached = 0;
    };

    static Delivery ofSeq(qint64 seq, const Conversation &conversation, const QList<QString> &participants)
    {
        return Reach(conversation, participants).of(seq);
    }

    State state() const { return m_state; }
    // The failure text of a failed entry; empty in every other state.
    const QString &failure() const { return m_failure; }

    friend bool operator==(const Delivery &, const Delivery &) = default;

private:
    Delivery(State state, const QString &failure)
        : m_state(state)
        , m_failure(failure)
    {
    }

    State m_state;
    QString m_failure;
};
