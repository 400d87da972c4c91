#pragma once

#include "controllers/StateController.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class NotesSave;

// The staff's internal notes on one client company, edited in place and saved by
// themselves a second after typing stops. What the user typed is never lost: a save
// still waiting goes out when the inspector turns to another company or the program
// ends, a failed one keeps its text and goes again on the next change or when the
// connection comes back, and no update from the server replaces unsaved text.
class NotesController : public StateController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString clientID READ clientID WRITE setClientID NOTIFY clientIDChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY saveErrorChanged)

public:
    static constexpr std::chrono::milliseconds quietPeriod{1000};

    explicit NotesController(QObject *parent = nullptr);

    QString clientID() const { return m_clientID; }
    void setClientID(const QString &clientID);
    QString notes() const { return m_notes; }
    void setNotes(const QString &notes);
    // Empty unless the last save failed.
    QString saveError() const { return m_saveError; }
    // The error, else "Le vede solo lo staff, mai il cliente.".
    QString footer() const;

    // The save scheduled last, while it waits or runs.
    NotesSave *pendingSave() const;
    void setSaveDelay(std::chrono::milliseconds delay) { m_saveDelay = delay; }

Q_SIGNALS:
    void clientIDChanged();
    void notesChanged();
    void saveErrorChanged();

protected:
    void refresh() override;
    void connectionChanged() override;

private:
    QString storedNotes() const;
    void showNotes(const QString &notes);
    void setSaveError(const QString &error);
    void scheduleSave(std::chrono::milliseconds delay);
    void saveFinished(NotesSave *save, const QString &error);

    QString m_clientID;
    QString m_notes;
    QString m_saveError;
    // The stored notes as last seen, to tell a change of them.
    QString m_stored;
    QPointer<NotesSave> m_save;
    // The last save failed and the editor still holds its text.
    bool m_unsaved = false;
    std::chrono::milliseconds m_saveDelay = quietPeriod;
};
