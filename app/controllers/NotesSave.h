#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>

class AppModel;

// One save of a client company's notes: it waits out the quiet period after the last
// keystroke, then sends the text through the application model's current session.
// It belongs to the model, not to the inspector that scheduled it, so closing the
// inspector does not drop it; and it goes at once when the program ends.
class NotesSave : public QObject
{
    Q_OBJECT

public:
    NotesSave(AppModel *model, QString clientID, QString text, std::chrono::milliseconds delay);

    const QString &clientID() const { return m_clientID; }
    const QString &text() const { return m_text; }
    // Sent: past its wait, the request made.
    bool isSent() const { return m_sent; }

    // Ends the wait now; does nothing once sent.
    void sendNow();
    // Drops it while it waits; a sent request runs on.
    void cancel();

Q_SIGNALS:
    // Once the request has an outcome: empty on success, else the text to show.
    void finished(const QString &error);

private:
    static QCoro::Task<> send(QPointer<NotesSave> self, QPointer<AppModel> model, QString clientID, QString text);

    QPointer<AppModel> m_model;
    QString m_clientID;
    QString m_text;
    QTimer m_wait;
    bool m_sent = false;
};
