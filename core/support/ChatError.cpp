/*
 * Turns each kind of failure into the Italian sentence shown for it. Server errors are resolved by
 * code: a fixed table first, then the message the server sent, then a generic sentence around the
 * bare code. The constructor stores that sentence as UTF-8 too, and isOwnText() recognises such
 * sentences by producing them again and comparing, so a changed wording needs no second edit.
 */
#include "support/ChatError.h"

#include "wire/ServerPayloads.h"
#include "wire/WireProtocol.h"

#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace {

struct KnownCode {
    QStringView code;
    // Null, not merely empty, where the sentence has to be built at run time; textOf() tests for
    // exactly that.
    QStringView text;
};

// Looked up in this order, by exact case-sensitive equality.
constexpr KnownCode knownCodes[] = {
    {u"invalid_credentials", u"Email o password non corretti."},
    {u"invalid_invite", u"Il codice di invito non è valido, è già stato usato o è scaduto."},
    {u"weak_password", u"La password deve avere almeno 8 caratteri."},
    {u"email_in_use", u"Esiste già un account con questa email."},
    {u"session_expired", u"La sessione è scaduta: accedi di nuovo."},
    {u"not_authenticated", u"Devi prima accedere."},
    {u"forbidden", u"Non hai i permessi per questa operazione."},
    {u"not_found", u"Elemento non trovato."},
    {u"message_too_long", {}}, // built from the protocol's limit
    {u"upgrade_required", u"Questa versione di Quillo non è più supportata: installa l'ultima."},
    {u"rate_limited", u"Troppi tentativi. Riprova tra qualche minuto."},
    {u"too_late", u"I messaggi si possono modificare o eliminare solo entro 24 ore."},
    {u"bad_request", u"Richiesta non valida."},
};

QString messageTooLongText()
{
    return u"Il messaggio è troppo lungo (al massimo "_s + QString::number(WireProtocol::maxTextLength)
        + u" caratteri)."_s;
}

// The text of a code the program does not know, sent without a message: the code
// between these two.
constexpr QLatin1String unknownCodeOpening("Errore del server (");
// With the code "quota" the two parts give "Errore del server (quota)."
constexpr QLatin1String unknownCodeClosing(").");

QString textOf(const KnownCode &known)
{
    return known.text.isNull() ? messageTooLongText() : known.text.toString();
}

} // namespace

ChatError::ChatError(Kind kind, QString code, std::optional<QString> message)
    : m_kind(kind)
    , m_code(std::move(code))
    , m_message(std::move(message))
{
    // Done in the body because errorDescription() reads the kind, code and message, which must be
    // set first.
    m_what = errorDescription().toUtf8();
}

ChatError ChatError::server(QString code, std::optional<QString> message)
{
    return ChatError(Kind::Server, std::move(code), std::move(message));
}

ChatError ChatError::unreachable()
{
    return ChatError(Kind::Unreachable, {}, {});
}

ChatError ChatError::timeout()
{
    return ChatError(Kind::Timeout, {}, {});
}

ChatError ChatError::notConnected()
{
    return ChatError(Kind::NotConnected, {}, {});
}

ChatError ChatError::unexpectedReply()
{
    return ChatError(Kind::UnexpectedReply, {}, {});
}

ChatError ChatError::invalidServerAddress()
{
    return ChatError(Kind::InvalidServerAddress, {}, {});
}

ChatError ChatError::fromServerError(const ServerError &error)
{
    return server(error.code, error.message);
}

QString ChatError::errorDescription() const
{
    switch (m_kind) {
    case Kind::Server:
        return serverMessage(m_code, m_message);
    case Kind::Unreachable:
        return u"Il server non risponde. Controlla la connessione e l'indirizzo del server."_s;
    case Kind::Timeout:
        return u"Il server non ha risposto in tempo. Riprova."_s;
    case Kind::NotConnected:
        return u"Non sei collegato al server."_s;
    case Kind::UnexpectedReply:
        return u"Il server ha risposto in modo inatteso."_s;
    case Kind::InvalidServerAddress:
        return u"L'indirizzo del server non è valido."_s;
    }
    // Each case above returns, so a kind added without its own case would end here, which is
    // undefined behaviour.
    Q_UNREACHABLE();
}

// A known code wins over the server's message: "forbidden" sent with any message still gives the
// table's sentence.
QString ChatError::serverMessage(const QString &code, const std::optional<QString> &message)
{
    for (const KnownCode &known : knownCodes) {
        if (code == known.code)
            return textOf(known);
    }
    // An empty server message would leave the user with a blank error.
    if (message && !message->isEmpty())
        return *message;
    return unknownCodeOpening + code + unknownCodeClosing;
}

// A message the server worded itself gives false, unless it happens to equal or have the form of
// one of these sentences.
bool ChatError::isOwnText(const QString &description)
{
    for (const KnownCode &known : knownCodes) {
        if (description == textOf(known))
            return true;
    }
    // Kind::Server is left out because its sentences depend on the code: the table covers the
    // known ones, the last test the rest. A new kind with a fixed sentence must be listed here to
    // be recognised.
    for (const Kind kind : {Kind::Unreachable, Kind::Timeout, Kind::NotConnected, Kind::UnexpectedReply,
                            Kind::InvalidServerAddress}) {
        if (description == ChatError(kind, {}, {}).errorDescription())
            return true;
    }
    // The code in between can be anything, so only the two ends are compared.
    return description.startsWith(unknownCodeOpening) && description.endsWith(unknownCodeClosing);
}
