// Load of the demo server with a large organisation: frames handled per second, the
// cost of one staff welcome and the peak memory. Run by hand, preferably in Release.

#include "demo/LocalServer.h"
#include "wire/WireCoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fills an in-process LocalServer, signs in a set of connections and feeds it a long sequence of
// messages, once with frames passed as objects and once through JSON both ways. Each run seeds its
// own server, so the two start alike. Frames go in through receive() under a connection number and
// come out of the peers' queues, which drain empties; separate timers tell the server's own work
// from the rest.
constexpr int companyCount = 1000;
constexpr int staffCount = 10;
constexpr int seededMessages = 20000;
constexpr int connectedClients = 200;
constexpr int sentMessages = 50000;
constexpr int welcomeRounds = 50;

struct Peer {
    int number = 0;
    User user;
    QString conversationID; // where a client writes
    std::shared_ptr<LocalServer::Queue> frames;
};

// clients and directIDs share one index, the company's number: entry 7 of each belongs to company
// 7.
struct Organisation {
    std::shared_ptr<LocalServer> server;
    QList<User> staff;
    QList<User> clients;
    QList<QString> directIDs;
};

Organisation seedLarge()
{
    LocalServer::Options options;
    options.organization = u"Orvel"_s;
    Organisation org{std::make_shared<LocalServer>(options), {}, {}, {}};
    for (int i = 0; i < staffCount; ++i)
        org.staff.append(org.server->addStaff(u"Staff %1"_s.arg(i), u"staff%1@orvel.example"_s.arg(i), u"password"_s,
                                              i == 0));
    for (int i = 0; i < companyCount; ++i) {
        const ClientCompany company = org.server->addCompany(u"Azienda %1"_s.arg(i, 4, 10, QChar(u'0')),
                                                             u"Note della azienda %1"_s.arg(i));
        org.clients.append(org.server->addClientUser(u"Cliente %1"_s.arg(i), u"cliente%1@azienda%1.example"_s.arg(i),
                                                     u"password"_s, company.id));
        org.directIDs.append(*org.server->directConversationID(company.id));
    }
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-10);
    for (int i = 0; i < seededMessages; ++i) {
        const int company = i % companyCount;
        // companyCount is even, so a company's messages all have one kind of author: i = 7, 1007
        // and 2007 are written by client 7, i = 8, 1008 and 2008 by staff 8. Each company gets 20.
        const QString authorID = i % 2 ? org.clients.at(company).id : org.staff.at(i % staffCount).id;
        org.server->seedGroupMessage(u"Messaggio numero %1 della storia"_s.arg(i), authorID,
                                     org.directIDs.at(company), start.addSecs(i));
    }
    return org;
}

qint64 peakKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The high-water mark of the whole process: a line such as VmHWM: 5120 kB loses its
        // six-character label and yields 5120. It covers both runs, so main prints it once, at the
        // end.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Every frame of every peer taken out; through JSON when asked, as the local transport does.
qint64 drain(QList<Peer> &peers, bool throughJson)
{
    qint64 count = 0;
    for (Peer &peer : peers) {
        while (std::optional<ServerFrame> frame = peer.frames->poll()) {
            // The decoded frame is thrown away; only the cost of the round trip matters.
            if (throughJson)
                ServerFrame::fromJson(WireCoding::decodeObject(WireCoding::encode(*frame)));
            ++count;
        }
    }
    return count;
}

void run(bool throughJson)
{
    Organisation org = seedLarge();
    LocalServer &server = *org.server;
    QList<Peer> peers;
    const ClientInfo client{3, u"1.0"_s, 1, u"bench"_s};
    auto signIn = [&](const User &user, const QString &conversationID) {
        auto [number, queue] = server.connect();
        server.receive(ClientFrame::login(LoginRequest{*user.email, u"password"_s, client}), number);
        peers.append(Peer{number, user, conversationID, queue});
    };
    for (const User &user : org.staff)
        signIn(user, QString());
    // With 200 of 1000 the step is 5: companies 0, 5, 10 and so on up to 995 each get one
    // connection.
    for (int i = 0; i < connectedClients; ++i)
        signIn(org.clients.at(i * (companyCount / connectedClients)), org.directIDs.at(i * (companyCount / connectedClients)));
    // The frames queued during sign-in are taken out before the clock starts, so framesOut leaves
    // them out.
    drain(peers, false);

    // A fixed seed gives both runs the same order of senders and conversations.
    QRandomGenerator random(42);
    qint64 framesOut = 0;
    qint64 serverNs = 0;
    QElapsedTimer timer;
    QElapsedTimer handling;
    timer.start();
    for (int i = 0; i < sentMessages; ++i) {
        // All 210 peers are equally likely, so about one message in 21 comes from staff, who carry
        // no conversation of their own and pick one of the 1000.
        const Peer &sender = peers.at(random.bounded(qsizetype(peers.size())));
        const QString conversationID =
            sender.conversationID.isEmpty() ? org.directIDs.at(random.bounded(companyCount)) : sender.conversationID;
        ClientFrame frame = ClientFrame::send(SendRequest{u"bench-%1"_s.arg(i), conversationID,
                                                          u"Messaggio di prova numero %1"_s.arg(i), {}});
        if (throughJson)
            frame = ClientFrame::fromJson(WireCoding::decodeObject(WireCoding::encode(frame)));
        // Restarted for each message: serverNs sums receive() alone, while timer also spans frame
        // building, JSON and draining.
        handling.start();
        server.receive(frame, sender.number);
        serverNs += handling.nsecsElapsed();
        // Drained as the connections would, so queues stay short.
        if (i % 100 == 99)
            framesOut += drain(peers, throughJson);
    }
    // Takes what is left after the last full hundred. With 50,000 messages the loop's last pass
    // has just drained, but a count that isn't a multiple of 100 would leave a rest.
    framesOut += drain(peers, throughJson);
    const double seconds = timer.nsecsElapsed() / 1e9;

    std::printf("%s:\n", throughJson ? "with the JSON round trip of the local transport" : "server alone");
    // The last figure counts both directions: 50,000 in and 150,000 out over 2 s make 100,000
    // frames/s.
    std::printf("  %d messages sent by %d connections in %.3f s: %.0f messages/s, %lld frames out (%.0f frames/s)\n",
                sentMessages, int(peers.size()), seconds, sentMessages / seconds, framesOut,
                (sentMessages + framesOut) / seconds);
    std::printf("  inside the server alone: %.3f s, %.0f send frames handled/s\n", serverNs / 1e9,
                sentMessages / (serverNs / 1e9));

    const QString staffID = org.staff.first().id;
    timer.restart();
    qsizetype conversations = 0;
    for (int i = 0; i < welcomeRounds; ++i)
        conversations = server.welcome(staffID, u"token"_s).conversations.size();
    const double welcomeMs = timer.nsecsElapsed() / 1e6 / welcomeRounds;
    timer.restart();
    qsizetype bytes = 0;
    // Builds the welcome again before encoding it, so encodedMs contains the building too: 3 ms
    // and 8 ms mean about 5 ms for the JSON.
    for (int i = 0; i < welcomeRounds; ++i)
        bytes = WireCoding::encode(ServerFrame::welcome(server.welcome(staffID, u"token"_s))).size();
    const double encodedMs = timer.nsecsElapsed() / 1e6 / welcomeRounds;
    std::printf("  staff welcome of %lld conversations: %.2f ms to build, %.2f ms with its JSON (%lld bytes)\n",
                qint64(conversations), welcomeMs, encodedMs, qint64(bytes));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%d companies, %d staff, %d seeded messages; %d staff and %d client connections\n", companyCount,
                staffCount, seededMessages, staffCount, connectedClients);
    run(false);
    run(true);
    std::printf("peak memory: %lld KiB\n", peakKilobytes());
    return 0;
}
