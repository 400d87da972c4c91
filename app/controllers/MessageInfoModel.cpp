/*
 * Turns the receipts of one message into rows for display. A single request, started by load(),
 * fills either the entries or the error, and the state is derived from which of the two is set.
 * Rows are rebuilt from the entries and the current chat state at every read, so a change of a
 * user's name or photo needs only the changed signal and no new request.
 */
#include "controllers/MessageInfoModel.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"
#include "text/DateLabels.h"
#include "theme/DeliveryState.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A read time alone gives 0, even when no delivery time came with it.
int rank(const ReceiptEntry &entry)
{
    if (entry.readAt)
        return 0;
    return entry.deliveredAt ? 1 : 2;
}

// An unknown user gets an empty name and so comes first within its group. Form C makes an accented
// letter compare equal whether it arrived as one code point or as letter plus accent.
QString sortName(const ChatState &state, const QString &userID)
{
    const auto user = state.users.constFind(userID);
    return user == state.users.cend() ? QString() : user->name.normalized(QString::NormalizationForm_C);
}

// Plain code-point order: "Zeno" before "alba", a prefix first.
bool precedesByCodePoints(const QString &a, const QString &b)
{
    // UTF-16 units would order differently: U+1F600 starts with the unit 0xD83D, below U+FF21,
    // though its code point is higher.
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

} // namespace

MessageInfoModel::MessageInfoModel(QObject *parent)
    : QObject(parent)
{
}

void MessageInfoModel::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

MessageInfoModel::State MessageInfoModel::state() const
{
    if (m_entries)
        return Loaded;
    // The presence of an error decides, not its text: an empty message still means Failed.
    return m_error ? Failed : Loading;
}

void MessageInfoModel::load()
{
    // Without a model or session the call leaves m_started unset, so a later one can still load.
    if (m_started || !m_model || !m_model->session())
        return;
    m_started = true;
    // Names and photos follow the chat state while the popover is open.
    connect(m_model->session(), &ChatSession::stateChanged, this, &MessageInfoModel::changed);
    fetch(this, m_model->session(), m_conversationID, m_seq);
}

// Static, with guarded pointers and copied values, because the model or the session may be
// destroyed while the request is awaited.
QCoro::Task<> MessageInfoModel::fetch(QPointer<MessageInfoModel> self, QPointer<ChatSession> session,
                                      QString conversationID, qint64 seq)
{
    if (!session)
        co_return;
    std::optional<QList<ReceiptEntry>> entries;
    QString failure;
    try {
        entries = co_await session->receipts(conversationID, seq);
    } catch (const ChatError &error) {
        failure = error.errorDescription();
    }
    // A popover closed meanwhile has nothing left to show it in.
    if (!self)
        co_return;
    if (entries)
        self->m_entries = std::move(entries);
    else
        self->m_error = failure;
    Q_EMIT self->changed();
}

QList<ReceiptEntry> MessageInfoModel::ordered(QList<ReceiptEntry> entries, const ChatState &state)
{
    // The stable sort keeps entries of equal rank and equal name in the order they came.
    std::stable_sort(entries.begin(), entries.end(), [&state](const ReceiptEntry &a, const ReceiptEntry &b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return precedesByCodePoints(sortName(state, a.userID), sortName(state, b.userID));
    });
    return entries;
}

QString MessageInfoModel::statusLine(const ReceiptEntry &entry)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (entry.readAt)
        return u"Letto "_s + DateLabels::dayTimeLabel(*entry.readAt, now);
    if (entry.deliveredAt)
        return u"Ricevuto "_s + DateLabels::dayTimeLabel(*entry.deliveredAt, now) + u", non ancora letto"_s;
    return u"Non ancora ricevuto"_s;
}

QVariantList MessageInfoModel::rows() const
{
    QVariantList rows;
    if (!m_entries || !m_model || !m_model->session())
        return rows;
    const ChatState &state = m_model->session()->state();
    for (const ReceiptEntry &entry : ordered(*m_entries, state)) {
        const auto user = state.users.constFind(entry.userID);
        const bool known = user != state.users.cend();
        const DeliveryState::State ticks = entry.readAt ? DeliveryState::Read
                                           : entry.deliveredAt ? DeliveryState::Delivered
                                                               : DeliveryState::Sent;
        // An unknown user is shown as "Utente" but is still sorted by the empty name.
        rows.append(QVariantMap{
            {u"name"_s, known ? user->name : u"Utente"_s},
            {u"avatarName"_s, known ? user->name : QString()},
            {u"seed"_s, entry.userID},
            {u"photo"_s, known ? user->avatar.value_or(QString()) : QString()},
            {u"status"_s, statusLine(entry)},
            {u"delivery"_s, int(ticks)},
        });
    }
    return rows;
}
