#pragma once

#include "demo/DemoData.h"
#include "demo/LocalServer.h"
#include "wire/WireProtocol.h"

#include <QList>
#include <QMap>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>

// A demo server on a clock the test moves, with simulated-reply steps collected
// instead of timed, and the peers' frames drained without waiting.
struct LocalServerFixture {
    struct Step {
        std::chrono::milliseconds delay;
        std::function<void()> action;
    };

    // 14:00 on this computer's clock, whatever its zone: the demo lays its messages out by
    // the local day, and the tests count on yesterday afternoon being within a day.
    QDateTime clock = QDateTime(QDate(2026, 3, 10), QTime(14, 0), Qt::LocalTime).toUTC();
    QList<Step> steps;
    std::shared_ptr<LocalServer> server;
    QMap<int, std::shared_ptr<LocalServer::Queue>> queues;

    LocalServerFixture(const LocalServerFixture &) = delete; // the server calls back into it

    explicit LocalServerFixture(bool seeded = true, bool autoReply = false)
    {
        LocalServer::Options options;
        options.organization = QStringLiteral("Orvel");
        options.autoReply = autoReply;
        options.inviteLifetime = std::chrono::hours(24 * 7);
        options.clock = [this] { return clock; };
        options.scheduler = [this](std::chrono::milliseconds delay, std::function<void()> action) {
            steps.append(Step{delay, std::move(action)});
        };
        server = seeded ? LocalServer::seeded(options) : std::make_shared<LocalServer>(options);
    }

    static ClientInfo client(qint64 protocolVersion = WireProtocol::version, qint64 build = 1)
    {
        return ClientInfo{protocolVersion, QStringLiteral("1.0"), build, QStringLiteral("test")};
    }

    int connect()
    {
        auto [number, queue] = server->connect();
        queues.insert(number, queue);
        return number;
    }

    // Every frame waiting for that peer, in order.
    QList<ServerFrame> drain(int peer)
    {
        QList<ServerFrame> frames;
        while (std::optional<ServerFrame> frame = queues.value(peer)->poll())
            frames.append(*frame);
        return frames;
    }

    void drainAll()
    {
        for (int peer : queues.keys())
            drain(peer);
    }

    QList<ServerFrame> exchange(int peer, const ClientFrame &frame)
    {
        server->receive(frame, peer);
        return drain(peer);
    }

    // A new peer signed in with the demonstration password; every queue drained.
    int signIn(const QString &email, const QString &password = DemoData::password())
    {
        const int peer = connect();
        server->receive(ClientFrame::login(LoginRequest{email, password, client()}), peer);
        const QList<ServerFrame> frames = drain(peer);
        if (frames.size() != 1 || frames.first().kind != ServerFrame::Kind::Welcome)
            qFatal("sign-in of %s failed", qPrintable(email));
        drainAll();
        return peer;
    }

    User user(const QString &email) const { return server->account(email)->user; }
    QString userID(const QString &email) const { return user(email).id; }

    QString conversationID(const QString &title) const
    {
        for (const Conversation &conversation : server->conversations()) {
            if (conversation.title == title)
                return conversation.id;
        }
        qFatal("no conversation %s", qPrintable(title));
    }

    // Runs the collected steps in order, including those they schedule.
    void runSteps()
    {
        while (!steps.isEmpty())
            steps.takeFirst().action();
    }

    static QStringList kinds(const QList<ServerFrame> &frames)
    {
        QStringList names;
        for (const ServerFrame &frame : frames)
            names.append(frame.type());
        return names;
    }

    static QString errorCode(const QList<ServerFrame> &frames)
    {
        if (frames.size() != 1 || frames.first().kind != ServerFrame::Kind::Error)
            return QStringLiteral("<no single error: %1>").arg(kinds(frames).join(u','));
        return frames.first().get<ServerError>().code;
    }
};

namespace DemoPeople {
inline const QString admin = QStringLiteral("giulia@orvel.example");
inline const QString colleague = QStringLiteral("marco@orvel.example");
inline const QString paolo = QStringLiteral("paolo@edilizia-rinaldi.example");
inline const QString sara = QStringLiteral("sara@studioconti.example");
inline const QString luca = QStringLiteral("luca@ferramentagalli.example");
inline const QString anna = QStringLiteral("anna@pasticceriadolcevita.example");
inline const QString companyA = QStringLiteral("Edilizia Rinaldi S.r.l.");
inline const QString companyB = QStringLiteral("Studio Conti");
inline const QString companyC = QStringLiteral("Ferramenta Galli");
inline const QString companyD = QStringLiteral("Pasticceria Dolce Vita");
inline const QString companyE = QStringLiteral("Officina Marchetti");
inline const QString group = QStringLiteral("Cantiere via Roma");
} // namespace DemoPeople
