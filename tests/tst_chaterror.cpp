/*
 * Pins the Italian texts shown for chat errors, how two errors compare, and how a server's error
 * payload becomes one. For a server error the text is chosen in steps: a known code gives its
 * fixed text, an unknown one gives the server's own message, and without a usable message a
 * general text names the code. The table of texts is checked through each way of getting them, so
 * those ways cannot drift apart.
 */
#include "support/ChatError.h"
#include "wire/ServerPayloads.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Lets QTest store a ChatError in a table column and QFETCH read it back. It has to stand at
// global scope, before the first use as a column.
Q_DECLARE_METATYPE(ChatError)

class TestChatError : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void description_data();
    void description();
    void messageTooLongNamesTheProtocolLimit();
    void equality_data();
    void equality();
    void fromServerErrorKeepsCodeAndMessageOnly();
};

void TestChatError::description_data()
{
    QTest::addColumn<ChatError>("error");
    QTest::addColumn<QString>("text");

    // Errors raised on the client's side have one fixed text each and take no code or message.
    QTest::newRow("unreachable") << ChatError::unreachable()
                                 << u"Il server non risponde. Controlla la connessione e l'indirizzo del server."_s;
    QTest::newRow("timeout") << ChatError::timeout() << u"Il server non ha risposto in tempo. Riprova."_s;
    QTest::newRow("notConnected") << ChatError::notConnected() << u"Non sei collegato al server."_s;
    QTest::newRow("unexpectedReply") << ChatError::unexpectedReply() << u"Il server ha risposto in modo inatteso."_s;
    QTest::newRow("invalidServerAddress") << ChatError::invalidServerAddress()
                                          << u"L'indirizzo del server non è valido."_s;

    // The codes with a wording of their own. A new one belongs here with its exact text, because
    // the loop below builds its rows from this list.
    const QList<std::pair<QString, QString>> known = {
        {u"invalid_credentials"_s, u"Email o password non corretti."_s},
        {u"invalid_invite"_s, u"Il codice di invito non è valido, è già stato usato o è scaduto."_s},
        {u"weak_password"_s, u"La password deve avere almeno 8 caratteri."_s},
        {u"email_in_use"_s, u"Esiste già un account con questa email."_s},
        {u"session_expired"_s, u"La sessione è scaduta: accedi di nuovo."_s},
        {u"not_authenticated"_s, u"Devi prima accedere."_s},
        {u"forbidden"_s, u"Non hai i permessi per questa operazione."_s},
        {u"not_found"_s, u"Elemento non trovato."_s},
        {u"message_too_long"_s, u"Il messaggio è troppo lungo (al massimo 4000 caratteri)."_s},
        {u"upgrade_required"_s, u"Questa versione di Quillo non è più supportata: installa l'ultima."_s},
        {u"rate_limited"_s, u"Troppi tentativi. Riprova tra qualche minuto."_s},
        {u"too_late"_s, u"I messaggi si possono modificare o eliminare solo entro 24 ore."_s},
        {u"bad_request"_s, u"Richiesta non valida."_s},
    };
    // Each code makes two rows that expect the same text, one without a server message and one
    // with it, so 13 codes give 26 rows.
    for (const auto &[code, text] : known) {
        QTest::addRow("%s", qPrintable(code)) << ChatError::server(code) << text;
        // A known code wins over whatever the server said.
        QTest::addRow("%s with message", qPrintable(code)) << ChatError::server(code, u"Not found"_s) << text;
    }

    QTest::newRow("unknown code, message") << ChatError::server(u"image_invalid"_s, u"Immagine non valida"_s)
                                           << u"Immagine non valida"_s;
    QTest::newRow("unknown code, no message") << ChatError::server(u"image_invalid"_s)
                                              << u"Errore del server (image_invalid)."_s;
    // For the text an empty message counts as none, although equality tells the two apart.
    QTest::newRow("unknown code, empty message") << ChatError::server(u"image_invalid"_s, u""_s)
                                                 << u"Errore del server (image_invalid)."_s;
    // An empty code is just another unknown code, so the general text shows empty parentheses.
    QTest::newRow("empty code") << ChatError::server(u""_s) << u"Errore del server ()."_s;
    // Codes match by exact letter case: Not_Found is unknown, so the server's message is used
    // instead of the fixed text for not_found.
    QTest::newRow("letter case differs, message") << ChatError::server(u"Not_Found"_s, u"Sparito"_s) << u"Sparito"_s;
    QTest::newRow("letter case differs, no message") << ChatError::server(u"NOT_FOUND"_s)
                                                     << u"Errore del server (NOT_FOUND)."_s;
}

void TestChatError::description()
{
    QFETCH(ChatError, error);
    QFETCH(QString, text);
    QCOMPARE(error.errorDescription(), text);
    // what() returns bytes, which have to be read as UTF-8 or accented letters such as the one in
    // "è" would come out wrong.
    QCOMPARE(QString::fromUtf8(error.what()), text);
    // The static function must give the same text from the bare code and message, for callers that
    // have no ChatError object.
    if (error.kind() == ChatError::Kind::Server)
        QCOMPARE(ChatError::serverMessage(error.code(), error.message()), text);
}

void TestChatError::messageTooLongNamesTheProtocolLimit()
{
    // The sign-up form words its own length check with this call.
    const QString text = ChatError::serverMessage(u"message_too_long"_s, std::nullopt);
    // The two checks pin the number 4000 and the ending but leave the unit between them free,
    // because the sign-up form depends on that shape.
    QVERIFY(text.startsWith(u"Il messaggio è troppo lungo (al massimo 4000 "_s));
    QVERIFY(text.endsWith(u")."_s));
}

void TestChatError::equality_data()
{
    QTest::addColumn<ChatError>("a");
    QTest::addColumn<ChatError>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same case") << ChatError::timeout() << ChatError::timeout() << true;
    QTest::newRow("different cases") << ChatError::timeout() << ChatError::notConnected() << false;
    QTest::newRow("same code, both without message")
        << ChatError::server(u"forbidden"_s) << ChatError::server(u"forbidden"_s) << true;
    QTest::newRow("message against none")
        << ChatError::server(u"forbidden"_s, u"no"_s) << ChatError::server(u"forbidden"_s) << false;
    // A message that is present but empty is not the same as no message, even though both give the
    // same description.
    QTest::newRow("empty message against none")
        << ChatError::server(u"forbidden"_s, u""_s) << ChatError::server(u"forbidden"_s) << false;
    QTest::newRow("different messages")
        << ChatError::server(u"forbidden"_s, u"a"_s) << ChatError::server(u"forbidden"_s, u"b"_s) << false;
    // Neither code is known, so both errors read "m"; they still differ, because equality looks at
    // the code and not at the resulting text.
    QTest::newRow("different codes, same text")
        << ChatError::server(u"x"_s, u"m"_s) << ChatError::server(u"y"_s, u"m"_s) << false;
}

void TestChatError::equality()
{
    QFETCH(ChatError, a);
    QFETCH(ChatError, b);
    QFETCH(bool, equal);
    // Both orders are checked, so the comparison has to be symmetric.
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    const ChatError copy = a;
    QVERIFY(copy == a);
}

void TestChatError::fromServerErrorKeepsCodeAndMessageOnly()
{
    // The request id and the number 42 are dropped. What is left has to equal an error built from
    // the code and message alone.
    const ServerError payload{u"req-1"_s, u"upgrade_required"_s, u"Aggiorna"_s, 42};
    const ChatError error = ChatError::fromServerError(payload);
    QCOMPARE(error, ChatError::server(u"upgrade_required"_s, u"Aggiorna"_s));

    // A missing message stays missing; turned into an empty string it would fail this comparison.
    const ServerError bare{std::nullopt, u"rate_limited"_s, std::nullopt, std::nullopt};
    QCOMPARE(ChatError::fromServerError(bare), ChatError::server(u"rate_limited"_s));
}

QTEST_GUILESS_MAIN(TestChatError)
#include "tst_chaterror.moc"
