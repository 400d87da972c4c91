/*
 * Holds what the message field shows and decides what sending it does. The text comes from one of
 * two places: the model's draft for the conversation, or a separate edit text while a message is
 * being corrected, so an edit leaves the draft untouched. reply and edit look their target up in
 * the timeline and each closes the other mode. submit then either sends the draft through the
 * session or starts saveEdit, a coroutine that closes the edit or reports a failure once the
 * session has answered.
 */
#include "controllers/ComposerController.h"

#include "controllers/TimelineModel.h"
#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "state/Timeline.h"
#include "support/CharacterCount.h"
#include "support/ChatError.h"
#include "wire/WireProtocol.h"

#include <QQuickTextDocument>
#include <QTextDocument>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

ComposerController::ComposerController(QObject *parent)
    : QObject(parent)
{
}

ComposerController::~ComposerController() = default;

void ComposerController::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &AppModel::draftsChanged, this, &ComposerController::textChanged);
        connect(m_model, &AppModel::sessionChanged, this, &ComposerController::textChanged);
    }
    Q_EMIT modelChanged();
    // The draft belongs to the model, so another model means another text.
    Q_EMIT textChanged();
}

void ComposerController::setConversationID(const QString &conversationID)
{
    if (m_conversationID == conversationID)
        return;
    m_conversationID = conversationID;
    Q_EMIT conversationIDChanged();
    Q_EMIT textChanged();
}

ChatSession *ComposerController::session() const
{
    return m_model ? m_model->session() : nullptr;
}

QString ComposerController::text() const
{
    if (m_editing)
        return m_editText;
    return m_model ? m_model->draft(m_conversationID) : QString();
}

bool ComposerController::canSend() const
{
    const QString trimmed = trimmedText();
    // The limit applies to the trimmed text, so surrounding blanks do not count, and a text of
    // blanks alone cannot be sent. A save under way blocks sending too, which keeps submit from
    // starting a second one.
    return !trimmed.isEmpty() && !exceedsCharacters(trimmed, WireProtocol::maxTextLength) && !m_saving;
}

QString ComposerController::overLimitText() const
{
    const QString trimmed = trimmedText();
    if (!exceedsCharacters(trimmed, WireProtocol::maxTextLength))
        return {};
    return u"Troppo lungo: "_s + QString::number(characterCount(trimmed)) + u" caratteri su "_s
           + QString::number(WireProtocol::maxTextLength);
}

QString ComposerController::bannerTitle() const
{
    // Editing is tested first, here and in bannerText, so it decides the banner whenever it is
    // active.
    if (m_editing)
        return u"Modifica messaggio"_s;
    if (!m_replyTo)
        return {};
    if (m_replyTo->isMine)
        return u"Rispondi a te stesso"_s;
    const ChatSession *current = session();
    return u"Rispondi a "_s + (current ? current->state().name(m_replyTo->authorID) : u"Utente"_s);
}

QString ComposerController::bannerText() const
{
    if (m_editing)
        return m_editing->text;
    return m_replyTo ? m_replyTo->text : QString();
}

QString ComposerController::placeholder() const
{
    return m_editing ? u"Correggi il messaggio"_s : u"Scrivi un messaggio"_s;
}

QString ComposerController::fieldName() const
{
    return m_replyTo ? bannerTitle() : placeholder();
}

QString ComposerController::fieldDescription() const
{
    return m_replyTo ? m_replyTo->text : QString();
}

QString ComposerController::sendHelp() const
{
    return m_editing ? u"Salva la modifica (Invio)"_s : u"Invia (Invio). Per andare a capo: Alt+Invio."_s;
}

QString ComposerController::sendLabel() const
{
    return m_editing ? u"Salva"_s : u"Invia"_s;
}

QString ComposerController::typedText(QQuickTextDocument *document)
{
    if (!document || !document->textDocument())
        return {};
    // The raw text keeps every character; only the paragraphs between the lines are
    // the document's own.
    QString text = document->textDocument()->toRawText();
    // toRawText separates paragraphs with U+2029, while drafts and messages use a plain newline.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void ComposerController::setText(const QString &text)
{
    // The field echoing back what it was given is no edit of the user's.
    if (text == this->text())
        return;
    // Edits return before the typing notices below, so correcting a message does not report
    // typing.
    if (m_editing) {
        if (m_editText == text)
            return;
        m_editText = text;
        Q_EMIT textChanged();
        return;
    }
    if (!m_model)
        return;
    // The draft keeps the text exactly as typed.
    m_model->setDraft(m_conversationID, text);
    if (ChatSession *current = session()) {
        // A field holding only blanks counts as empty: the typing notice is withdrawn instead of
        // renewed.
        if (text.trimmed().isEmpty())
            current->stopTyping(m_conversationID);
        else
            current->noteTyping(m_conversationID);
    }
}

void ComposerController::submit()
{
    if (!canSend())
        return;
    ChatSession *current = session();
    if (!current)
        return;
    if (m_editing) {
        const QString trimmed = trimmedText();
        // Comparing in composed form makes "è" equal whether stored as one character or as "e"
        // plus a combining accent. An unchanged text closes the edit without a request.
        if (trimmed.normalized(QString::NormalizationForm_C) == m_editing->text.normalized(QString::NormalizationForm_C)) {
            cancel();
        } else {
            // Set before the coroutine starts, because saveEdit clears it when it ends.
            setSaving(true);
            saveEdit(this, current, m_conversationID, *m_editing, trimmed);
        }
        Q_EMIT focusRequested();
        return;
    }
    // The session drops a text it refuses (a conversation it does not know, a text over
    // the limit) without a word: only an outbox that grew tells that it took it.
    const qsizetype queued = current->state().outbox.size();
    // The text goes out as typed; trimming served only the check in canSend.
    current->sendMessage(text(), m_conversationID, m_replyTo ? std::optional<qint64>(m_replyTo->seq) : std::nullopt);
    if (current->state().outbox.size() == queued) {
        Q_EMIT focusRequested();
        return;
    }
    // Draft and reply are cleared only once the outbox has grown, so a refused text stays in the
    // field.
    m_model->setDraft(m_conversationID, {});
    setReplyTo(std::nullopt);
    Q_EMIT sent();
    Q_EMIT focusRequested();
}

// The parameters are held by value in the coroutine and outlive the wait. The guarded pointer lets
// it notice that the controller was destroyed meanwhile.
QCoro::Task<> ComposerController::saveEdit(QPointer<ComposerController> self, QPointer<ChatSession> session,
                                           QString conversationID, Target message, QString text)
{
    std::optional<QString> failure;
    try {
        co_await session->edit(conversationID, message.seq, text);
    } catch (const ChatError &error) {
        failure = error.errorDescription();
    }
    // Nothing of the controller may be touched after the wait until this check has passed.
    if (!self)
        co_return;
    if (failure) {
        // The edit stays open with its text, so the user can try again.
        self->setFailure(failure);
    } else if (self->m_editing && self->m_editing->key == message.key) {
        // The user may have moved on to another message meanwhile: that edit stays.
        self->setEditing(std::nullopt);
    }
    self->setSaving(false);
}

void ComposerController::cancel()
{
    setReplyTo(std::nullopt);
    setEditing(std::nullopt);
    // Needed on its own: setEditing returns before clearing the failure when no edit was open.
    setFailure(std::nullopt);
}

void ComposerController::reply(const QString &key)
{
    const std::optional<Target> found = target(key, false);
    if (!found)
        return;
    setEditing(std::nullopt);
    setReplyTo(found);
}

void ComposerController::edit(const QString &key)
{
    const std::optional<Target> found = target(key, true);
    if (!found)
        return;
    setReplyTo(std::nullopt);
    setEditing(found);
}

bool ComposerController::handleEscape()
{
    // With nothing to cancel the key is reported as unused, and handleKey answers Ignored.
    if (!m_replyTo && !m_editing)
        return false;
    cancel();
    return true;
}

bool ComposerController::editLast()
{
    // Only an empty field outside an edit lets the Up key start one; otherwise the key is left to
    // the field.
    if (m_editing || !trimmedText().isEmpty())
        return false;
    // The empty key selects the newest message that can still be changed.
    const std::optional<Target> last = target({}, true);
    if (!last)
        return false;
    setReplyTo(std::nullopt);
    setEditing(last);
    return true;
}

int ComposerController::handleKey(int key, int modifiers, bool composing)
{
    // Enter on the numeric keypad carries the keypad modifier; without masking it, the test for no
    // modifiers would fail and that key would not send.
    const auto pressed = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While an input method is composing, Enter is consumed without sending the unfinished
        // text.
        if (composing)
            return Handled;
        // Shift or Alt wins even in combination: Ctrl+Shift+Enter breaks the line, while
        // Ctrl+Enter alone is ignored.
        if (pressed & (Qt::AltModifier | Qt::ShiftModifier))
            return LineBreak;
        if (pressed != Qt::NoModifier)
            return Ignored;
        submit();
        // Enter counts as handled even when submit refuses the text, so it never adds a line
        // break.
        return Handled;
    case Qt::Key_Escape:
        return handleEscape() ? Handled : Ignored;
    case Qt::Key_Up:
        return pressed == Qt::NoModifier && editLast() ? Handled : Ignored;
    default:
        return Ignored;
    }
}

std::optional<ComposerController::Target> ComposerController::target(const QString &key, bool editableOnly) const
{
    const ChatSession *current = session();
    if (!current)
        return std::nullopt;
    // The timeline is built afresh with the present time, so canChange is judged at the moment of
    // the call.
    const QList<TimelineEntry> entries = timeline(current->state(), m_conversationID, std::nullopt,
                                                  QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone());
    // Newest first: an empty key asks for the newest message that qualifies.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        const TimelineMessage *message = entry->asMessage();
        if (!message || (editableOnly && !message->canChange))
            continue;
        if (!key.isEmpty() && TimelineModel::messageKey(*message) != key)
            continue;
        return Target{TimelineModel::messageKey(*message), message->seq, message->text, message->authorID,
                      message->isMine};
    }
    return std::nullopt;
}

void ComposerController::setEditing(std::optional<Target> editing)
{
    const QString before = editingKey();
    const bool wasEditing = m_editing.has_value();
    m_editing = std::move(editing);
    // Choosing the message already being edited refreshes the target but keeps what the user has
    // typed so far.
    if (wasEditing == m_editing.has_value() && before == editingKey()) {
        Q_EMIT targetChanged();
        return;
    }
    // A new target (or none) starts its text afresh and drops an old failure.
    m_editText = m_editing ? m_editing->text : QString();
    setFailure(std::nullopt);
    Q_EMIT targetChanged();
    Q_EMIT textChanged();
    Q_EMIT focusRequested();
}

void ComposerController::setReplyTo(std::optional<Target> replyTo)
{
    const QString before = replyKey();
    m_replyTo = std::move(replyTo);
    Q_EMIT targetChanged();
    // Focus moves only for a newly chosen message, not when a reply is dropped or chosen again.
    if (m_replyTo && m_replyTo->key != before)
        Q_EMIT focusRequested();
}

void ComposerController::setFailure(std::optional<QString> failure)
{
    if (m_failure == failure)
        return;
    m_failure = std::move(failure);
    Q_EMIT failureChanged();
}

void ComposerController::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    // canSend depends on the saving flag, so a change is reported through the text's signal.
    Q_EMIT textChanged();
}
