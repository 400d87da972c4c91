#include "controllers/NotesController.h"

#include "controllers/NotesSave.h"
#include "session/ChatSession.h"

using namespace Qt::Literals::StringLiterals;

NotesController::NotesController(QObject *parent)
    : StateController(parent)
{
}

QString NotesController::footer() const
{
    return m_saveError.isEmpty() ? u"Le vede solo lo staff, mai il cliente."_s : m_saveError;
}

NotesSave *NotesController::pendingSave() const
{
    return m_save;
}

QString NotesController::storedNotes() const
{
    const auto company = state().clients.constFind(m_clientID);
    return company == state().clients.cend() ? QString() : company->notes.value_or(QString());
}

void NotesController::setClientID(const QString &clientID)
{
    if (m_clientID == clientID)
        return;
    // What was typed for the company left goes now, and its outcome stays with it.
    if (m_save && !m_save->isSent())
        m_save->sendNow();
    else if (m_unsaved && model())
        (new NotesSave(model(), m_clientID, m_notes, std::chrono::milliseconds(0)))->sendNow();
    m_save = nullptr;
    m_unsaved = false;
    m_clientID = clientID;
    Q_EMIT clientIDChanged();
    setSaveError({});
    m_stored = storedNotes();
    showNotes(m_stored);
}

void NotesController::setNotes(const QString &notes)
{
    if (m_notes == notes)
        return;
    showNotes(notes);
}

// The editor's text, from typing or from the stored notes: text that differs from
// what is stored is saved after the quiet period.
void NotesController::showNotes(const QString &notes)
{
    if (m_notes != notes) {
        m_notes = notes;
        Q_EMIT notesChanged();
    }
    if (m_notes != storedNotes()) {
        scheduleSave(m_saveDelay);
        return;
    }
    if (m_save && !m_save->isSent()) {
        m_save->cancel();
        m_save = nullptr;
    }
    m_unsaved = false;
}

void NotesController::refresh()
{
    const QString stored = storedNotes();
    if (stored == m_stored)
        return;
    m_stored = stored;
    // Unsaved text stays in the editor, whatever the server says meanwhile.
    if (m_save || m_unsaved || m_clientID.isEmpty())
        return;
    showNotes(stored);
}

void NotesController::scheduleSave(std::chrono::milliseconds delay)
{
    if (!model() || m_clientID.isEmpty())
        return;
    if (m_save && !m_save->isSent())
        m_save->cancel();
    auto *save = new NotesSave(model(), m_clientID, m_notes, delay);
    connect(save, &NotesSave::finished, this, [this, save](const QString &error) { saveFinished(save, error); });
    m_save = save;
}

void NotesController::saveFinished(NotesSave *save, const QString &error)
{
    // A save overtaken by a newer one, or made for another company, reports nothing.
    if (save != m_save)
        return;
    m_save = nullptr;
    m_unsaved = !error.isEmpty();
    setSaveError(error);
    if (!m_unsaved)
        refresh();
}

void NotesController::connectionChanged()
{
    const ChatSession *current = session();
    if (m_unsaved && !m_save && current && current->status() == ConnectionStatus::online())
        scheduleSave(std::chrono::milliseconds(0));
}

void NotesController::setSaveError(const QString &error)
{
    if (m_saveError == error)
        return;
    m_saveError = error;
    Q_EMIT saveErrorChanged();
}
