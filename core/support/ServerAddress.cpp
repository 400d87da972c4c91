#include "support/ServerAddress.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace ServerAddress {

namespace {

// Only a scheme at the very start counts, so "host/?next=https://x" is still a bare host.
bool startsWithScheme(const QString &text)
{
    static const QRegularExpression scheme(u"^[A-Za-z0-9+.\\-]+://"_s);
    return scheme.match(text).hasMatch();
}

std::optional<QString> connectionScheme(const QString &scheme)
{
    if (scheme == u"ws" || scheme == u"wss" || scheme == u"local")
        return scheme;
    if (scheme == u"http")
        return u"ws"_s;
    if (scheme == u"https")
        return u"wss"_s;
    return std::nullopt;
}

} // namespace

std::optional<QUrl> parse(const QString &typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty() || text.contains(u' '))
        return std::nullopt;
    if (!startsWithScheme(text))
        text.prepend(u"wss://"_s);

    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // QUrl hands the scheme out in lower case already.
    const auto scheme = connectionScheme(url.scheme());
    if (!scheme || url.host().isEmpty())
        return std::nullopt;
    if (!url.userInfo().isEmpty() || url.authority(QUrl::FullyEncoded).contains(u'@'))
        return std::nullopt;

    url.setScheme(*scheme);
    if (url.path().isEmpty() || url.path() == u"/")
        url.setPath(u"/ws"_s);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString display(const QUrl &address)
{
    // An address made elsewhere may still carry a password; it is never shown.
    const QString full = address.toString(QUrl::RemovePassword);
    if (!address.isValid() || address.scheme() != u"wss" || address.path() != u"/ws")
        return full;

    QUrl rest = address;
    rest.setScheme({});
    rest.setPath({});
    QString text = rest.toString(QUrl::RemovePassword);
    if (text.startsWith(u"//"))
        text.remove(0, 2);
    return text.isEmpty() ? full : text;
}

} // namespace ServerAddress
