#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Notifier;

// A reply to one notification, asked for in the program's own small window where the
// desktop offers no reply field of its own.
class ReplyPrompt : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the notifier")
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    ReplyPrompt(Notifier *notifier, QObject *owner, QString conversationID, QString title, QObject *parent = nullptr);

    QString title() const { return m_title; }
    Q_INVOKABLE void send(const QString &text);

private:
    QPointer<Notifier> m_notifier;
    QPointer<QObject> m_owner;
    QString m_conversationID;
    QString m_title;
};
