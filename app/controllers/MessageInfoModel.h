#pragma once

#include "model/ReceiptEntry.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class AppModel;
class ChatSession;
struct ChatState;

// The receipts of one's own message, loaded once when the popover opens: every
// recipient with a status line and ticks, read first, then received, then neither,
// each group by name in plain code-point order.
class MessageInfoModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString conversationID MEMBER m_conversationID NOTIFY modelChanged)
    Q_PROPERTY(qint64 seq MEMBER m_seq NOTIFY modelChanged)
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // Maps with name, seed, photo, status and delivery (DeliveryState).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    enum State { Loading, Loaded, Failed };
    Q_ENUM(State)

    explicit MessageInfoModel(QObject *parent = nullptr);

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    State state() const;
    QString error() const { return m_error.value_or(QString()); }
    QVariantList rows() const;

    // Asks the server once; a second call does nothing.
    Q_INVOKABLE void load();

    // The entries in the order the popover lists them.
    static QList<ReceiptEntry> ordered(QList<ReceiptEntry> entries, const ChatState &state);
    static QString statusLine(const ReceiptEntry &entry);

Q_SIGNALS:
    void modelChanged();
    void changed();

private:
    static QCoro::Task<> fetch(QPointer<MessageInfoModel> self, QPointer<ChatSession> session, QString conversationID,
                               qint64 seq);

    QPointer<AppModel> m_model;
    QString m_conversationID;
    qint64 m_seq = 0;
    bool m_started = false;
    std::optional<QList<ReceiptEntry>> m_entries;
    std::optional<QString> m_error;
};
