// The sidebar of a large account: 1,000 conversations receiving 100 messages a second
// while the user types a search. In the same run it measures the cost of one incoming
// message (the list's update and re-sort) and of one search keystroke over the titles
// and previews of all 1,000, and checks that the list never resets.
// Goals: an update <= 1 ms; a keystroke <= 5 ms; no reset.
//
// Costs are the UI thread's own processor time, so other programs on the machine do not
// count. Run by hand, from a Release build: build-release/bench/bench_sidebar [seconds]

#include "controllers/ConversationListModel.h"
#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "support/Identifier.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// The processor time of this thread.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;

    static time_point now()
    {
        timespec cpuTime{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuTime);
        return time_point(std::chrono::seconds(cpuTime.tv_sec) + std::chrono::nanoseconds(cpuTime.tv_nsec));
    }
};

namespace {

constexpr int conversationCount = 1000;
constexpr int staffCount = 10;
constexpr int companyCount = 250;
constexpr std::chrono::milliseconds messageInterval{10}; // 100 a second
constexpr std::chrono::milliseconds keystrokeInterval{150};

const QStringList texts{
    u"Buongiorno, avete ricevuto le planimetrie che vi ho mandato?"_s,
    u"Entro domani vi mandiamo il preventivo aggiornato."_s,
    u"Perfetto, così possiamo anticipare il sopralluogo a giovedì."_s,
    u"La stampante di rete non risponde più da stamattina."_s,
    u"Grazie per l'aiuto, ora funziona tutto!"_s,
    u"Ci serve una nuova casella per il magazzino, è urgente."_s,
};

// What a user types and then deletes, one keystroke at a time.
const QStringList keystrokes{u"c"_s,  u"ca"_s,  u"can"_s, u"cant"_s, u"canti"_s, u"cantie"_s, u"cantier"_s,
                             u"cantie"_s, u"canti"_s, u"cant"_s, u"can"_s, u"ca"_s, u"c"_s, QString(),
                             u"p"_s,  u"pr"_s,  u"pre"_s, u"prev"_s, u"preve"_s, u"pre"_s, u"p"_s, QString()};

struct Account {
    ChatState state;
    QList<QString> staffIDs;
    QHash<QString, QList<QString>> clientsOf; // by company
    QRandomGenerator random{7};

    Account()
    {
        for (int i = 0; i < staffCount; ++i) {
            const User user{makeID(), u"Collega %1"_s.arg(i), std::nullopt, Role::Staff, std::nullopt, false, std::nullopt};
            staffIDs.append(user.id);
            state.users.insert(user.id, user);
        }
        state.me = state.users.value(staffIDs.first());
        for (int c = 0; c < companyCount; ++c) {
            const QString companyID = u"azienda-%1"_s.arg(c);
            for (int p = 0; p < 2; ++p) {
                const User user{makeID(), u"Cliente %1 dell'azienda %2"_s.arg(p).arg(c), std::nullopt, Role::Client,
                                companyID, false, std::nullopt};
                clientsOf[companyID].append(user.id);
                state.users.insert(user.id, user);
            }
        }
        for (int c = 0; c < conversationCount; ++c) {
            Conversation conversation;
            conversation.id = u"conversazione-%1"_s.arg(c, 4, 10, QChar(u'0'));
            if (c < companyCount) {
                conversation.clientID = u"azienda-%1"_s.arg(c);
                conversation.title = u"Società Numero %1 S.r.l."_s.arg(c);
            } else {
                conversation.kind = ConversationKind::Group;
                conversation.title = u"Progetto città %1"_s.arg(c);
                conversation.memberIDs = QList<QString>{state.me->id, staffIDs.at(c % staffCount),
                                                        clientsOf.value(u"azienda-%1"_s.arg(c % companyCount)).first()};
            }
            state.conversations.insert(conversation.id, conversation);
            // The history so far: a minute apart, the newest an hour ago.
            receive(conversation.id, QDateTime::currentMSecsSinceEpoch() - 3600000 - qint64(conversationCount - c) * 60000);
        }
    }

    QString authorIn(const Conversation &conversation)
    {
        if (conversation.memberIDs)
            return conversation.memberIDs->at(random.bounded(qsizetype(conversation.memberIDs->size())));
        return random.bounded(2) ? state.me->id : clientsOf.value(*conversation.clientID).first();
    }

    // A message arrives as the session stores it: last message, sequence and cache.
    void receive(const QString &conversationID, qint64 sentMSecs)
    {
        Conversation &conversation = state.conversations[conversationID];
        ChatMessage message;
        message.id = makeID();
        message.clientID = makeID();
        message.conversationID = conversationID;
        message.seq = ++conversation.lastSeq;
        message.authorID = authorIn(conversation);
        message.text = texts.at(random.bounded(texts.size()));
        message.sentAt = QDateTime::fromMSecsSinceEpoch(sentMSecs, Qt::UTC);
        conversation.lastMessage = message;
        conversation.revision += 1;
        // The cache holds what the sidebar previews: the last message.
        state.messages.insert(conversationID, {message});
    }
};

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

void report(const char *what, std::vector<double> samples, double goal)
{
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2];
    const double p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    const char *verdict = samples.back() <= goal ? "met by all" : (p99 <= goal ? "met by 99%" : "missed");
    std::printf("  %-34s %6zu samples  median %8.1f us  p99 %8.1f us  max %8.1f us  (goal <= %.0f us: %s)\n", what,
                samples.size(), median, p99, samples.back(), goal, verdict);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const int seconds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;

    Account account;
    ConversationListModel model;
    int resets = 0, moves = 0, inserts = 0, removes = 0, changes = 0;
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++moves; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removes; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });

    auto start = Clock::now();
    model.update(account.state);
    std::printf("Sidebar: %d conversations, %d a second arriving, a keystroke every %lld ms, for %d s\n",
                conversationCount, int(1000 / messageInterval.count()), static_cast<long long>(keystrokeInterval.count()),
                seconds);
    std::printf("  first fill                         %8.1f us (%d rows)\n", microseconds(Clock::now() - start),
                model.rowCount());
    start = Clock::now();
    model.setSearch(u"città"_s);
    std::printf("  first keystroke (folds every text) %8.1f us (%d rows)\n", microseconds(Clock::now() - start),
                model.rowCount());
    model.setSearch({});

    // Back to back the caches stay warm: the work itself, without the cost of coming
    // back to it cold every ten milliseconds.
    // One message arrives in a conversation picked at random; the list's cost of it.
    const auto arrive = [&] {
        const QString conversationID =
            u"conversazione-%1"_s.arg(account.random.bounded(conversationCount), 4, 10, QChar(u'0'));
        account.receive(conversationID, QDateTime::currentMSecsSinceEpoch());
        const auto begin = Clock::now();
        model.update(account.state);
        return microseconds(Clock::now() - begin);
    };
    std::vector<double> backToBack;
    for (int i = 0; i < 3000; ++i)
        backToBack.push_back(arrive());

    std::vector<double> updates, updatesWhileSearching, typing;
    int keystroke = 0;
    QTimer messages;
    messages.setTimerType(Qt::PreciseTimer);
    QObject::connect(&messages, &QTimer::timeout, [&] {
        (model.search().isEmpty() ? updates : updatesWhileSearching).push_back(arrive());
    });
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        const QString query = keystrokes.at(keystroke++ % keystrokes.size());
        const auto begin = Clock::now();
        model.setSearch(query);
        typing.push_back(microseconds(Clock::now() - begin));
    });
    messages.start(messageInterval);
    typist.start(keystrokeInterval);
    QTimer::singleShot(std::chrono::seconds(seconds), &application, &QCoreApplication::quit);
    application.exec();

    report("incoming message, back to back", backToBack, 1000);
    report("incoming message, no search", updates, 1000);
    report("incoming message, while searching", updatesWhileSearching, 1000);
    report("search keystroke over 1000", typing, 5000);
    std::printf("  model signals: %d resets, %d moves, %d inserts, %d removes, %d data changes\n", resets, moves,
                inserts, removes, changes);
    return resets == 0 ? 0 : 1;
}
