/*
 * Plays the server's side of one conversation for a model under test. The scripted peer holds the
 * full truth, while the saved state given to the app fixture holds what the client already knew,
 * so a test can choose how far the two differ. One of the start methods comes first; later events
 * change the peer's copy and then deliver the matching frame on the latest connection, if there is
 * one.
 */
#include "ChatFixture.h"

#include "ChatStateFixture.h"
#include "wire/ServerPayloads.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using ChatStateFixture::clientUser;
using ChatStateFixture::user;

ChatFixture::ChatFixture(QObject *parent)
    : QObject(parent)
    , m_peer(user(u"me"_s, u"Io Stesso"_s))
{
}

ChatFixture::~ChatFixture() = default;

void ChatFixture::startUnreachable()
{
    // The transport keeps the refusal set by the app fixture, and the peer is never attached to
    // it. The state holds only the user and an empty conversation.
    ChatState saved;
    saved.me = m_peer.me;
    saved.users.insert(m_peer.me.id, m_peer.me);
    Conversation conversation;
    conversation.id = conversationID();
    saved.conversations.insert(conversation.id, conversation);
    m_fixture.start(saved);
}

bool ChatFixture::start(int messages, int cached, int readUpTo, bool group)
{
    m_peer.users = {m_peer.me, clientUser(u"u2"_s, u"Anna Bianchi"_s, u"k1"_s),
                    clientUser(u"u3"_s, u"Bruno Verdi"_s, u"k1"_s)};
    Conversation conversation;
    conversation.id = conversationID();
    conversation.kind = group ? ConversationKind::Group : ConversationKind::Direct;
    conversation.title = group ? u"Progetto"_s : u"Cliente"_s;
    if (!group)
        conversation.clientID = u"k1"_s;
    conversation.memberIDs = QList<QString>{u"me"_s, u"u2"_s, u"u3"_s};
    // One below the first seq, as the messages posted next are numbered from m_firstSeq: with a
    // first seq of 101 this is 100.
    conversation.lastSeq = m_firstSeq - 1;
    m_peer.conversations.insert(conversation.id, conversation);
    for (qint64 seq = m_firstSeq; seq < m_firstSeq + messages; ++seq)
        m_peer.post(conversation.id, seq % 2 ? u"u2"_s : u"me"_s, textOf(seq));
    // A second apart from the first, whatever the seqs.
    for (ChatMessage &message : m_peer.messages[conversation.id])
        message.sentAt = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC).addSecs(message.seq - m_firstSeq + 1);
    // Taken from the peer again after posting, because the local conversation is a copy made
    // before any message existed.
    Conversation &held = m_peer.conversations[conversation.id];
    held.lastMessage = m_peer.messages[conversation.id].isEmpty() ? std::optional<ChatMessage>()
                                                                  : m_peer.messages[conversation.id].last();
    // Turns a count into a seq. With a first seq of 101 and 20 messages, a readUpTo of 5 gives
    // 105, 0 gives 100 (nothing read), and a negative one gives 120 (all read).
    held.reads.insert(u"me"_s, m_firstSeq - 1 + (readUpTo < 0 ? messages : readUpTo));

    ChatState saved;
    saved.me = m_peer.me;
    saved.organization = u"Studio Rossi"_s;
    for (const User &user : std::as_const(m_peer.users))
        saved.users.insert(user.id, user);
    saved.conversations.insert(held.id, held);
    const QList<ChatMessage> all = m_peer.messages.value(held.id);
    // Keeps the newest ones: 30 messages with 10 cached start at index 20, and asking for more
    // than there are keeps them all. With none cached, the state has no entry for the
    // conversation.
    if (cached > 0)
        saved.messages.insert(held.id, all.mid(std::max<qsizetype>(0, all.size() - cached)));

    // The peer must be in place before the session starts, since restoring may connect at once.
    m_fixture.transport->refuses = false;
    m_peer.serve(*m_fixture.transport);
    m_fixture.start(saved);
    // Runs the event loop while waiting, and gives false if the session is not online within ten
    // seconds.
    return QTest::qWaitFor(
        [this] { return session()->status().kind() == ConnectionStatus::Kind::Online; }, 10000);
}

void ChatFixture::fallSilent()
{
    // Set before the drop, so that it already holds for whatever connection follows.
    m_peer.silentFirstReply = true;
    if (const auto connection = m_fixture.transport->last())
        connection->drop();
}

void ChatFixture::receive(const QString &text, const QString &authorID)
{
    receiveReply(text, 0, authorID);
}

void ChatFixture::receiveReply(const QString &text, qint64 quotedSeq, const QString &authorID, const QDateTime &sentAt)
{
    // Sent now unless told, so that one's own can still be changed.
    Conversation &conversation = m_peer.conversations[conversationID()];
    ChatMessage message;
    // The peer's counter moves first, so each new message takes the next seq, and its ids derive
    // from that.
    message.seq = ++conversation.lastSeq;
    message.id = u"m-"_s + QString::number(message.seq);
    message.clientID = u"peer-"_s + QString::number(message.seq);
    message.conversationID = conversation.id;
    message.authorID = authorID;
    message.text = text;
    message.sentAt = sentAt.isValid() ? sentAt : QDateTime::currentDateTimeUtc();
    // Searched before the new message is added, so it cannot quote itself. A seq that matches
    // nothing leaves a plain message, which is how receive uses 0.
    for (const ChatMessage &quoted : std::as_const(m_peer.messages[conversation.id])) {
        if (quoted.seq == quotedSeq) {
            message.replyToSeq = quoted.seq;
            message.reply = QuotedMessage{quoted.seq, quoted.authorID, quoted.text, quoted.isDeleted()};
        }
    }
    conversation.lastMessage = message;
    // Stored before delivery and even without a connection, so the peer's history includes it
    // either way.
    m_peer.messages[conversation.id].append(message);
    if (const auto connection = m_fixture.transport->last())
        connection->deliver(ServerFrame::message(MessageEvent{message}));
}

int ChatFixture::historyRequests() const
{
    const auto connection = m_fixture.transport->last();
    return connection ? int(connection->sentTypes().count(u"history"_s)) : 0;
}

void ChatFixture::typing(const QString &userID, bool isTyping)
{
    if (const auto connection = m_fixture.transport->last())
        connection->deliver(ServerFrame::typing(TypingEvent{conversationID(), userID, isTyping}));
}

void ChatFixture::deleteMessage(qint64 seq)
{
    for (ChatMessage &message : m_peer.messages[conversationID()]) {
        if (message.seq != seq)
            continue;
        // The message keeps its seq and place in the history; only its text goes, and the raised
        // revision marks this as the newer form.
        message.text.clear();
        message.deletedAt = QDateTime::currentDateTimeUtc();
        ++message.revision;
        if (const auto connection = m_fixture.transport->last())
            connection->deliver(ServerFrame::messageUpdated(MessageEvent{message}));
    }
}

void ChatFixture::rename(const QString &userID, const QString &name)
{
    for (User &user : m_peer.users) {
        if (user.id != userID)
            continue;
        user.name = name;
        if (const auto connection = m_fixture.transport->last())
            connection->deliver(ServerFrame::user(UserEvent{user}));
    }
}
