#pragma once

#include "controllers/PersonListModel.h"
#include "controllers/StateController.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

// The sheet that picks people for a group: a new group with its name, or more members
// for an existing one. Lists everyone who can still be chosen, searched by name or
// company, and sends one request; a failure stays in the sheet.
class GroupEditorController : public StateController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString conversationID READ conversationID WRITE setConversationID NOTIFY modeChanged)
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY modeChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(PersonListModel *candidates READ candidates CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY chosenChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    enum Mode { AddMembers, Create };
    Q_ENUM(Mode)

    explicit GroupEditorController(QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // The group that gains members; add mode only.
    QString conversationID() const { return m_conversationID; }
    void setConversationID(const QString &conversationID);
    QString title() const;
    QString submitLabel() const;
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    PersonListModel *candidates() { return &m_candidates; }
    const QSet<QString> &chosen() const { return m_chosen; }
    // "1 persona scelta", else the number followed by " persone scelte".
    QString countText() const;
    bool canSubmit() const;
    bool working() const { return m_working; }
    QString error() const { return m_error; }

    // "Staff", the client's company, or "Cliente" for a client without a known company.
    static QString memberDetail(const User &user, const ChatState &state);

    // Ticks a person, or unticks one ticked already.
    Q_INVOKABLE void toggle(const QString &userID);
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void modeChanged();
    void nameChanged();
    void searchChanged();
    void chosenChanged();
    void canSubmitChanged();
    void workingChanged();
    void errorChanged();
    // A new group exists; the selection has moved to it already.
    void created(const QString &conversationID);
    // The request succeeded: the sheet closes.
    void finished();

protected:
    void refresh() override;

private:
    static QCoro::Task<> perform(QPointer<GroupEditorController> self, QPointer<AppModel> model, Mode mode,
                                 QString conversationID, QString name, QList<QString> chosen);
    void setWorking(bool working);
    void setError(const QString &error);

    Mode m_mode = Create;
    QString m_conversationID;
    QString m_name;
    QString m_search;
    QSet<QString> m_chosen;
    bool m_working = false;
    QString m_error;
    bool m_canSubmit = false;
    PersonListModel m_candidates;
};
