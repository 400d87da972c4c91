#pragma once

// One conversation "c" on a scripted peer, online, behind an application model: the
// chat screen's controllers and views are tested against it. "me" is staff; "u2"
// (Anna Bianchi) and "u3" (Bruno Verdi) are clients of one company.

#include "AppModelFixture.h"
#include "FakePeer.h"

#include <QObject>

class ChatFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppModel *model READ model CONSTANT)
    Q_PROPERTY(QString conversationID READ conversationID CONSTANT)
    // The seq of the first message `start` posts.
    Q_PROPERTY(qint64 firstSeq MEMBER m_firstSeq)

public:
    explicit ChatFixture(QObject *parent = nullptr);
    ~ChatFixture() override;

    AppModel *model() const { return m_fixture.model.get(); }
    QString conversationID() const { return QStringLiteral("c"); }
    ChatSession *session() const { return m_fixture.model ? m_fixture.model->session() : nullptr; }
    FakePeer &peer() { return m_peer; }
    AppModelFixture &app() { return m_fixture; }

    // The peer holds `messages` messages (odd seqs by "u2", even by "me", from
    // `firstSeq` on), the saved state the newest `cached` of them and "me" has read up
    // to the `readUpTo`th; returns once the session is online.
    Q_INVOKABLE bool start(int messages, int cached, int readUpTo = -1, bool group = false);
    // The same conversation with a server that refuses to connect: waiting a minute
    // between attempts.
    Q_INVOKABLE void startUnreachable();
    // The server drops the connection and answers no later one: the session waits a
    // minute, and an attempt made meanwhile stays connecting.
    Q_INVOKABLE void fallSilent();
    // A new message, sent now, as the server passes it on ("me": from another device).
    Q_INVOKABLE void receive(const QString &text, const QString &authorID = QStringLiteral("u2"));
    // The same, answering the message with this seq (quoted as the peer holds it); sent
    // at `sentAt` when one is given.
    Q_INVOKABLE void receiveReply(const QString &text, qint64 quotedSeq, const QString &authorID = QStringLiteral("u2"),
                                  const QDateTime &sentAt = {});
    // How many history pages the client has asked for on the current connection.
    Q_INVOKABLE int historyRequests() const;
    Q_INVOKABLE void typing(const QString &userID, bool isTyping);
    // The user's new name, as the server passes it on.
    Q_INVOKABLE void rename(const QString &userID, const QString &name);
    // The message with this seq deleted for everyone, as the server passes it on.
    Q_INVOKABLE void deleteMessage(qint64 seq);
    // Text of the message with this seq as the peer holds it.
    static QString textOf(qint64 seq) { return QStringLiteral("messaggio %1").arg(seq); }

private:
    AppModelFixture m_fixture;
    FakePeer m_peer;
    qint64 m_firstSeq = 1;
};
