#pragma once

#include "controllers/PersonListModel.h"
#include "controllers/StateController.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

// A group as its inspector shows it: name, size and members read live from the chat
// state, and the requests that rename it, take a member out and leave it. A request's
// failure is shown until the next request starts.
class GroupController : public StateController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString conversationID READ conversationID WRITE setConversationID NOTIFY conversationIDChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool isStaff READ isStaff NOTIFY changed)
    Q_PROPERTY(QString leaveMessage READ leaveMessage NOTIFY changed)
    Q_PROPERTY(PersonListModel *members READ members CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit GroupController(QObject *parent = nullptr);

    QString conversationID() const { return m_conversationID; }
    void setConversationID(const QString &conversationID);
    bool exists() const { return m_exists; }
    // Empty when the chat state does not know the group.
    QString title() const { return m_title; }
    // The title, or "Gruppo" for a group the chat state does not know.
    QString displayTitle() const;
    // "1 persona", else the number followed by " persone".
    QString countText() const;
    bool isStaff() const { return m_isStaff; }
    QString leaveMessage() const;
    PersonListModel *members() { return &m_members; }
    // The name field: the title when shown and whenever the title changes.
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString error() const { return m_error; }

    // The second line of a member's row; none for a client without a known company
    // who is not the signed-in user.
    static std::optional<QString> memberDetail(const User &member, const ChatState &state);

    // Return in the name field: sends the trimmed name unless it is empty or the title.
    Q_INVOKABLE void rename();
    // One request at a time for a member: a second press while it runs does nothing.
    Q_INVOKABLE void removeMember(const QString &userID);
    // Once it succeeds, clears the selection if it still shows this group.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void conversationIDChanged();
    void changed();
    void nameChanged();
    void errorChanged();

protected:
    void refresh() override;

private:
    enum class Operation { Rename, Remove, Leave };

    void run(Operation operation, std::optional<QString> name, QString userID);
    static QCoro::Task<> perform(QPointer<GroupController> self, QPointer<AppModel> model, Operation operation,
                                 QString conversationID, std::optional<QString> name, QString userID);
    void setError(const QString &error);
    void updateMembers();

    QString m_conversationID;
    bool m_exists = false;
    QString m_title;
    bool m_isStaff = false;
    qsizetype m_count = 0;
    QString m_name;
    QString m_error;
    QSet<QString> m_removing;
    PersonListModel m_members;
};
