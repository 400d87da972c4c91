#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

struct ServerError;

// The one error of every operation that awaits the chat server. Its description is
// the Italian text the screens show as it stands.
class ChatError : public std::exception
{
public:
    enum class Kind { Server, Unreachable, Timeout, NotConnected, UnexpectedReply, InvalidServerAddress };

    static ChatError server(QString code, std::optional<QString> message = {});
    static ChatError unreachable();
    static ChatError timeout();
    static ChatError notConnected();
    static ChatError unexpectedReply();
    static ChatError invalidServerAddress();
    // The reply target and the minimum build of the payload are not carried.
    static ChatError fromServerError(const ServerError &error);

    Kind kind() const { return m_kind; }
    // Both empty unless the kind is Server.
    const QString &code() const { return m_code; }
    const std::optional<QString> &message() const { return m_message; }

    QString errorDescription() const;
    const char *what() const noexcept override { return m_what.constData(); }

    // A known code wins over the server's message; an unknown code shows the server's
    // message, or names the code when the message is absent or empty.
    static QString serverMessage(const QString &code, const std::optional<QString> &message);

    // Whether a description is one of the program's own texts rather than a message the
    // server wrote, which is shown as the server wrote it.
    static bool isOwnText(const QString &description);

    friend bool operator==(const ChatError &a, const ChatError &b)
    {
        return a.m_kind == b.m_kind && a.m_code == b.m_code && a.m_message == b.m_message;
    }

private:
    ChatError(Kind kind, QString code, std::optional<QString> message);

    Kind m_kind;
    QString m_code;
    std::optional<QString> m_message;
    QByteArray m_what;
};
