/*
 * Signs connections in, by password, by a token from an earlier session, by invite or by open
 * registration. The four entry points refuse a peer that is already signed in, then check the
 * client's version, then validate the request before storing anything. They all end in signIn,
 * which records the token, binds the peer to the user and pushes the welcome. Registration and
 * invites store the account first, because the welcome is built from m_accounts.
 */
#include "demo/LocalServer.h"
#include "support/CharacterCount.h"
#include "support/Identifier.h"
#include "support/InviteCode.h"
#include "support/LongDate.h"
#include "support/SignUpRules.h"
#include "wire/WireProtocol.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype minimumPasswordLength = 8;
constexpr qsizetype maximumPersonNameLength = 80;
constexpr qsizetype maximumCompanyNameLength = 120;

// QString's < compares code units, so the order is case-sensitive: "Zeta" comes before "alba".
// Entries with equal names come out in no fixed order.
template<class T>
void sortByName(QList<T> &list, QString T::*field)
{
    std::sort(list.begin(), list.end(), [field](const T &a, const T &b) { return a.*field < b.*field; });
}

} // namespace

// The protocol must match exactly, while the build only needs to reach the minimum: with a minimum
// of 50, 49 is refused and 50 passes. A refusal has already been pushed when this returns false,
// so callers just return.
bool LocalServer::checkClient(qint64 protocolVersion, qint64 build, int peerID)
{
    if (protocolVersion == WireProtocol::version && build >= m_options.minimumBuild)
        return true;
    push(peerID, ServerFrame::error(ServerError{std::nullopt, u"upgrade_required"_s, std::nullopt,
                                                m_options.minimumBuild}));
    return false;
}

void LocalServer::login(const LoginRequest &request, int peerID)
{
    // signIn adds the peer to its user's list without taking it off an earlier one, so a second
    // sign-in on the same connection has to stop here.
    if (isSignedIn(peerID))
        return sendError(std::nullopt, u"bad_request"_s, peerID);
    if (!checkClient(request.client.protocolVersion, request.client.build, peerID))
        return;
    const std::optional<Account> found = account(request.email);
    // An unknown address and a wrong password get the same answer, so the reply doesn't tell which
    // of them failed.
    if (!found || hashPassword(request.password, found->salt) != found->passwordHash)
        return sendError(std::nullopt, u"invalid_credentials"_s, peerID);
    signIn(peerID, found->user.id, std::nullopt);
}

void LocalServer::resume(const ResumeRequest &request, int peerID)
{
    if (isSignedIn(peerID))
        return sendError(std::nullopt, u"bad_request"_s, peerID);
    if (!checkClient(request.client.protocolVersion, request.client.build, peerID))
        return;
    const auto userID = m_tokens.constFind(request.token);
    if (userID == m_tokens.cend() || !m_accounts.contains(*userID))
        return sendError(std::nullopt, u"session_expired"_s, peerID);
    // The token is passed on and stays valid; no new one is issued on resuming.
    signIn(peerID, *userID, request.token);
}

void LocalServer::redeem(const RedeemRequest &request, int peerID)
{
    if (isSignedIn(peerID))
        return sendError(std::nullopt, u"bad_request"_s, peerID);
    if (!checkClient(request.client.protocolVersion, request.client.build, peerID))
        return;
    const QString code = InviteCode::normalize(request.code);
    const auto stored = m_invites.find(code);
    // An invite ends at the very instant of expiresAt, since an equal time is already refused. One
    // whose company is unknown is treated as invalid too.
    if (stored == m_invites.end() || stored->used || now() >= stored->invite.expiresAt
        || !m_clients.contains(stored->invite.clientID))
        return sendError(std::nullopt, u"invalid_invite"_s, peerID);
    const QString name = request.name.trimmed();
    if (name.isEmpty())
        return sendError(std::nullopt, u"bad_request"_s, peerID);
    if (characterCount(request.password) < minimumPasswordLength)
        return sendError(std::nullopt, u"weak_password"_s, peerID);
    if (account(stored->invite.email))
        return sendError(std::nullopt, u"email_in_use"_s, peerID);

    // Spent only after every check has passed, so a weak password or an address in use leaves the
    // code usable for another try.
    stored->used = true;
    const User user{makeID(), name, stored->invite.email, Role::Client, stored->invite.clientID, false,
                    std::nullopt};
    storeAccount(user, request.password);
    broadcastUser(user);
    signIn(peerID, user.id, std::nullopt);
}

void LocalServer::signUp(const SignUpRequest &request, int peerID)
{
    if (isSignedIn(peerID))
        return sendError(std::nullopt, u"bad_request"_s, peerID);
    if (!checkClient(request.client.protocolVersion, request.client.build, peerID))
        return;
    // A field no person fills in: only a robot sends it.
    if (!request.website.isEmpty())
        return sendError(std::nullopt, u"bad_request"_s, peerID);
    const QString name = request.name.trimmed();
    const QString email = request.email.trimmed();
    QString company = request.companyName.value_or(QString()).trimmed();
    if (name.isEmpty() || exceedsCharacters(name, maximumPersonNameLength)
        || exceedsCharacters(company, maximumCompanyNameLength) || !SignUpRules::isValidEmail(email))
        return sendError(std::nullopt, u"bad_request"_s, peerID);
    if (characterCount(request.password) < minimumPasswordLength)
        return sendError(std::nullopt, u"weak_password"_s, peerID);
    const QString text = request.text.trimmed();
    if (text.isEmpty())
        return sendError(std::nullopt, u"bad_request"_s, peerID);
    if (exceedsCharacters(text, WireProtocol::maxTextLength))
        return sendError(std::nullopt, u"message_too_long"_s, peerID);
    // The last check before the first write: a refused registration leaves no company or account
    // behind.
    if (account(email))
        return sendError(std::nullopt, u"email_in_use"_s, peerID);

    // The name stands in for the company. It is not empty and already within its own limit of 80,
    // so it also fits the 120 allowed here.
    if (company.isEmpty())
        company = name;
    const QString note = u"Richiesta senza invito del "_s + formatLongDate(now()) + u": email non verificata."_s;
    const ClientCompany created = addCompany(company, note);
    const User user{makeID(), name, email, Role::Client, created.id, false, std::nullopt};
    storeAccount(user, request.password);
    // Staff get the company, its conversation and the user before the message, so what the message
    // refers to is already in their queues.
    send(ServerFrame::client(ClientEvent{created}), m_staffIDs);
    // Dereferenced without a test: addCompany must have created the company's direct conversation.
    const QString conversationID = *directConversationID(created.id);
    send(ServerFrame::conversation(ConversationEvent{m_conversations.value(conversationID)}), m_staffIDs);
    broadcastUser(user);

    // The second identifier stands where handleSend puts the request's own, and there is no send
    // request here. The seq of 0 is a placeholder that appendMessage replaces.
    const ChatMessage first = appendMessage(ChatMessage{makeID(), makeID(), conversationID, 0, user.id, text, now(),
                                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, {},
                                                        0});
    advanceReceipt(conversationID, user.id, first.seq, true);
    const QSet<QString> targets = recipients(conversationID);
    send(ServerFrame::message(MessageEvent{first}), targets);
    send(ServerFrame::read(ReadEvent{conversationID, user.id, first.seq}), targets);
    // Comes last, so this peer isn't yet bound during the sends above. It learns of the message
    // through the welcome, whose conversation already holds it as lastMessage.
    signIn(peerID, user.id, std::nullopt);
}

void LocalServer::signIn(int peerID, const QString &userID, const std::optional<QString> &token)
{
    const QString granted = token ? *token : makeToken();
    m_tokens.insert(granted, userID);
    // Has to be read before the peer is bound below, or the user would count as online through
    // this very connection and presence would not be announced.
    const bool wasOnline = m_simulatedOnline.contains(userID) || isConnected(userID);
    const auto peer = m_peers.find(peerID);
    if (peer != m_peers.end()) {
        peer->second.userID = userID;
        peer->second.token = granted;
        m_peersByUser[userID].append(peerID);
        peer->second.frames->push(ServerFrame::welcome(welcome(userID, granted)));
    }
    if (!wasOnline)
        broadcastPresence(userID, true, peerID);
}

// Builds the first snapshot a client gets. Staff receive all companies with their notes; a client
// receives only its own, without them, and sees no email but its own. The lists are sorted because
// QHash iterates in no useful order.
Welcome LocalServer::welcome(const QString &userID, const QString &token) const
{
    const User me = m_accounts.value(userID).user;
    const bool isClient = me.role == Role::Client;

    QList<User> users;
    for (const Account &account : m_accounts) {
        if (!canSee(me, account.user))
            continue;
        User user = account.user;
        if (isClient && user.id != me.id)
            user.email.reset();
        users.append(std::move(user));
    }
    sortByName(users, &User::name);

    QList<ClientCompany> clients;
    if (!isClient) {
        clients = m_clients.values();
        sortByName(clients, &ClientCompany::name);
    } else if (me.clientID && m_clients.contains(*me.clientID)) {
        ClientCompany own = m_clients.value(*me.clientID);
        own.notes.reset();
        clients.append(own);
    }

    QList<Conversation> conversations;
    for (const Conversation &conversation : m_conversations) {
        if (canAccess(me, conversation))
            conversations.append(conversation);
    }
    sortByName(conversations, &Conversation::title);

    QList<QString> online;
    for (const User &user : users) {
        if (m_simulatedOnline.contains(user.id) || isConnected(user.id))
            online.append(user.id);
    }
    return Welcome{token, me, m_options.organization, users, clients, conversations, online};
}
