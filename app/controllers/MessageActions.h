#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

class AppModel;
class ChatSession;

// What one message row asks of the session: react, delete for everyone, resend or
// discard a refused message, copy its text. Reactions and deletions wait for the
// server; a failure is kept for the row's alert, and reaches only a row that still
// exists and still shows that message.
class MessageActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString conversationID MEMBER m_conversationID NOTIFY changed)
    Q_PROPERTY(qint64 seq MEMBER m_seq NOTIFY changed)
    Q_PROPERTY(QString clientID MEMBER m_clientID NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(QStringList quickReactions READ quickReactions CONSTANT)

public:
    // The emoji offered by the picker and the "Reagisci" submenu, in this order.
    static QStringList quickReactions();
    // The context menu of a message in its state, in order: "react", "reply", "copy",
    // "edit", "info", "delete", "retry", "discard", with "-" for a separator.
    static QStringList menuItems(qint64 seq, bool isDeleted, bool canChange, bool isMine, bool isFailed);

    explicit MessageActions(QObject *parent = nullptr);

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    QString failure() const { return m_failure; }

    // Asks for this emoji; the session turns a repeat of one's own into a removal.
    Q_INVOKABLE QStringList menuFor(qint64 seq, bool isDeleted, bool canChange, bool isMine, bool isFailed) const
    {
        return menuItems(seq, isDeleted, canChange, isMine, isFailed);
    }
    Q_INVOKABLE void toggleReaction(const QString &emoji);
    Q_INVOKABLE void deleteForEveryone();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void discard();
    // The text as the server keeps it, as plain text.
    Q_INVOKABLE void copy(const QString &text);
    Q_INVOKABLE void clearFailure();

Q_SIGNALS:
    void modelChanged();
    void changed();
    void failureChanged();

private:
    using Operation = std::function<QCoro::Task<>(ChatSession *)>;
    void start(Operation operation);
    static QCoro::Task<> run(QPointer<MessageActions> self, QPointer<ChatSession> session, QString conversationID,
                             qint64 seq, Operation operation);
    void setFailure(const QString &failure);

    QPointer<AppModel> m_model;
    QString m_conversationID;
    qint64 m_seq = 0;
    QString m_clientID;
    QString m_failure;
};
