/*
 * Fills a LocalServer with staff, companies, client users and Italian conversations whose times
 * are computed back from a given moment, so that they look recent whenever the demonstration
 * starts. Older messages get a wall-clock time on an earlier day, the latest ones a distance in
 * seconds. Accounts and companies come before the messages, because later calls need the ids
 * returned by earlier ones. Replies, reactions and receipts name a message by its position in the
 * conversation, so adding or moving a message means adjusting those numbers.
 */
#include "demo/DemoData.h"

#include "demo/LocalServer.h"

#include <QTime>

using namespace Qt::Literals::StringLiterals;

#ifndef QUILLO_DEMO_PASSWORD
// Used when the build defines nothing. A value from the build must be a string literal with its
// quotes, because QStringLiteral below needs a literal.
#define QUILLO_DEMO_PASSWORD "orvel-demo"
#endif

namespace {

// Day -days at hh:mm on the local calendar; a wall-clock time the day skips becomes
// the next one that exists.
QDateTime dayAt(const QDateTime &now, int days, int hour, int minute)
{
    // Days are counted on the local calendar, so "yesterday" is the user's yesterday even when the
    // UTC date differs.
    const QDate day = now.toLocalTime().date().addDays(-days);
    QDateTime result(day, QTime(hour, minute), Qt::LocalTime);
    // Tries one minute later at a time. If the clocks jump from 2:00 to 3:00 and 2:30 is invalid,
    // step 30 reaches 3:00. QTime wraps at midnight and the day stays fixed, so 1440 steps try
    // each minute once and the loop ends.
    for (int step = 1; !result.isValid() && step <= 24 * 60; ++step)
        result = QDateTime(day, QTime(hour, minute).addSecs(step * 60), Qt::LocalTime);
    return result.toUTC();
}

QDateTime secondsAgo(const QDateTime &now, qint64 seconds)
{
    return now.addSecs(-seconds).toUTC();
}

} // namespace

// Both seed() and the demonstration's sign-in take the address from here, so the two cannot drift
// apart.
QString DemoData::staffEmail()
{
    return u"giulia@orvel.example"_s;
}

QString DemoData::clientEmail()
{
    return u"paolo@edilizia-rinaldi.example"_s;
}

QString DemoData::password()
{
    return QStringLiteral(QUILLO_DEMO_PASSWORD);
}

void DemoData::seed(LocalServer &server, const QDateTime &now)
{
    const QString secret = password();

    const User admin = server.addStaff(u"Giulia Ferraris"_s, staffEmail(), secret, true);
    const User colleague = server.addStaff(u"Marco Bellini"_s, u"marco@orvel.example"_s, secret, false);

    // Kept in variables because the notes, the user's name and several messages repeat them.
    const QString nameA = u"Edilizia Rinaldi"_s;
    const QString firstNameA = u"Paolo"_s;
    const ClientCompany companyA = server.addCompany(
        nameA + u" S.r.l."_s,
        u"Cantiere di via Roma: consegna prevista a fine novembre.\nIn ufficio chiedere di "_s + firstNameA + u"."_s,
        dayAt(now, 60, 9, 0));
    // The account a client demonstration signs in to, hence the address from clientEmail().
    const User paolo = server.addClientUser(firstNameA + u" Rinaldi"_s, clientEmail(), secret, companyA.id);
    // Direct messages are addressed by the company's id, group messages further down by the
    // group's.
    server.seedMessage(u"Buongiorno, avete ricevuto le planimetrie che vi ho mandato?"_s, paolo.id, companyA.id,
                       dayAt(now, 1, 10, 12));
    server.seedMessage(u"Buongiorno "_s + firstNameA + u", sì: le stiamo guardando adesso."_s, admin.id, companyA.id,
                       dayAt(now, 1, 10, 20));
    server.seedMessage(u"Entro domani le mandiamo il preventivo aggiornato."_s, admin.id, companyA.id,
                       dayAt(now, 1, 10, 21));
    // 42 minutes before now, and the next message 41. They stay later than yesterday's 10:21 even
    // just after midnight: at 00:10 this one falls at 23:28 of the day before.
    server.seedMessage(u"Perfetto. Si può anticipare il sopralluogo a giovedì?"_s, paolo.id, companyA.id,
                       secondsAgo(now, 2520));
    server.seedMessage(u"Anche solo in mattinata va bene."_s, paolo.id, companyA.id, secondsAgo(now, 2460));

    const ClientCompany companyB = server.addCompany(
        u"Studio Conti"_s, u"Contratto di assistenza annuale, rinnovo a gennaio."_s, dayAt(now, 200, 9, 0));
    const User sara = server.addClientUser(u"Sara Conti"_s, u"sara@studioconti.example"_s, secret, companyB.id);
    server.seedMessage(u"La stampante di rete non risponde più da stamattina."_s, sara.id, companyB.id,
                       dayAt(now, 1, 9, 30));
    server.seedMessage(u"Ci colleghiamo da remoto tra cinque minuti."_s, colleague.id, companyB.id,
                       dayAt(now, 1, 9, 34));
    server.seedMessage(u"Grazie per l'aiuto, ora funziona tutto!"_s, sara.id, companyB.id, dayAt(now, 1, 16, 40));
    // Quotes message 3, Sara's thanks, and becomes message 4 itself, which the reaction and both
    // receipts below refer to.
    server.seedReply(u"Ottimo, buon lavoro!"_s, colleague.id, companyB.id, 3, dayAt(now, 1, 16, 45));
    server.addReaction(u"🙏"_s, sara.id, companyB.id, 4);
    server.seedReceipt(admin.id, companyB.id, 4);
    server.seedReceipt(sara.id, companyB.id, 4);

    const ClientCompany companyC = server.addCompany(u"Ferramenta Galli"_s, std::nullopt, dayAt(now, 30, 9, 0));
    const User luca = server.addClientUser(u"Luca Galli"_s, u"luca@ferramentagalli.example"_s, secret, companyC.id);
    server.seedMessage(u"Ci servirebbe una nuova casella email per il magazzino."_s, luca.id, companyC.id,
                       dayAt(now, 3, 11, 2));
    server.seedMessage(u"Certo, la creiamo oggi. Che indirizzo preferite?"_s, admin.id, companyC.id,
                       dayAt(now, 3, 11, 15));
    server.seedMessage(u"magazzino@ferramentagalli.example va benissimo."_s, luca.id, companyC.id,
                       dayAt(now, 3, 11, 20));
    server.seedMessage(u"Fatto! La password ve l'abbiamo data per telefono."_s, admin.id, companyC.id,
                       dayAt(now, 3, 15, 3));
    // Message 4 is the last one of this conversation, so the reaction and the receipt must follow
    // it.
    server.addReaction(u"👍"_s, luca.id, companyC.id, 4);
    server.seedReceipt(luca.id, companyC.id, 4);

    const ClientCompany companyD = server.addCompany(u"Pasticceria Dolce Vita"_s, std::nullopt, dayAt(now, 10, 9, 0));
    const User anna =
        server.addClientUser(u"Anna Moretti"_s, u"anna@pasticceriadolcevita.example"_s, secret, companyD.id);
    server.seedMessage(u"Ciao! Il sito non mostra più gli orari di apertura, potete controllare?"_s, anna.id,
                       companyD.id, secondsAgo(now, 720));

    // Created after its members, whose ids it takes. Paolo and Sara belong to different companies:
    // this shared group is what makes them visible to each other in LocalServer::canSee().
    const Conversation group =
        server.addGroup(u"Cantiere via Roma"_s, {admin.id, colleague.id, paolo.id, sara.id});
    server.seedGroupMessage(u"Ho creato questo gruppo per coordinare il cantiere: ci sono anche lo "_s + companyB.name
                                + u" e "_s + nameA + u"."_s,
                            admin.id, group.id, dayAt(now, 2, 15, 0));
    server.seedGroupMessage(u"Grazie! Lunedì mandiamo i disegni aggiornati."_s, sara.id, group.id,
                            dayAt(now, 2, 15, 12));
    server.seedGroupMessage(u"Perfetto, noi siamo pronti a partire con le fondazioni."_s, paolo.id, group.id,
                            dayAt(now, 2, 16, 5));
    // 3 is the group's last message, so the administrator and Sara have read everything.
    server.seedRead(admin.id, group.id, 3);
    server.seedRead(sara.id, group.id, 3);

    // The returned company is not kept, because no user or message is added to it.
    server.addCompany(u"Officina Marchetti"_s, u"Nuovo cliente: mandare l'invito."_s, secondsAgo(now, 5400));

    // These two count as online without a connection: LocalServer::disconnect() does not announce
    // them as offline.
    server.setSimulatedOnline({colleague.id, anna.id});
}
