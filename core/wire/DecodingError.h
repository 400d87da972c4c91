#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Raised by every JSON reader when its input cannot become the requested value.
// Never shown to users; the session turns it into the end of the connection.
class DecodingError : public std::exception
{
public:
    explicit DecodingError(QString description)
        : m_description(std::move(description))
        , m_what(m_description.toUtf8())
    {
    }

    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QByteArray m_what;
};
