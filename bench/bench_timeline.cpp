// What the screens ask of a large chat state, 1,000 conversations of 200 cached
// messages, on every redraw: the timeline of one conversation, built whole or brought
// up to date with an arriving message, the unread total and the conversation order.
// Goals: timeline <= 200 us, an arrival <= 100 us, unread total <= 50 us.

#include "state/ChatState.h"
#include "state/Timeline.h"
#include "state/TimelineBuilder.h"
#include "support/Identifier.h"

#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

// Generates one large chat state and times queries on it over many repetitions, reporting the
// median and the 99th percentile. The timeline is built from scratch by timeline(), and separately
// by a TimelineBuilder that keeps its rows between updates. The generated state stays const in
// main; the parts that need changes work on copies. The timed lambdas store their results in
// variables outside them, and several of these are printed afterwards.
constexpr int conversationCount = 1000;
constexpr int cachedPerConversation = 200;
constexpr int staffCount = 10;
constexpr int clientCount = 40; // ten companies of four
constexpr qint64 firstSentMSecs = 1714550400000; // 2024-05-01 08:00 UTC

// Signed in as the first staff user. Conversations alternate between the direct
// conversation of a company and a group of three; messages come in runs of one
// author, a minute or a few hours apart, so timelines span days and form groups,
// and every tenth answers an earlier message.
ChatState makeState()
{
    // The fixed seed makes authors, gaps, replies and read marks the same in each run; identifiers
    // come from makeID, outside this generator.
    QRandomGenerator random(42);
    ChatState state;
    QList<QString> staffIDs, clientIDs;
    for (int i = 0; i < staffCount + clientCount; ++i) {
        User user;
        user.id = makeID();
        user.name = u"Utente %1"_s.arg(i);
        user.role = i < staffCount ? Role::Staff : Role::Client;
        // Four clients to a company: i = 10 to 13 give azienda-0, i = 49 gives azienda-9.
        if (user.role == Role::Client)
            user.clientID = u"azienda-%1"_s.arg((i - staffCount) / 4);
        (user.role == Role::Staff ? staffIDs : clientIDs).append(user.id);
        state.users.insert(user.id, user);
    }
    state.me = state.users.value(staffIDs.first());

    for (int c = 0; c < conversationCount; ++c) {
        Conversation conversation;
        // The padding makes key order equal number order. main counts on it: the first key is
        // conversation 0, a direct one, and the next is conversation 1, a group.
        conversation.id = u"conversazione-%1"_s.arg(c, 4, 10, QChar(u'0'));
        conversation.title = u"Cliente %1"_s.arg(c);
        QList<QString> authors{state.me->id};
        if (c % 2 == 0) {
            conversation.kind = ConversationKind::Direct;
            // Company and authors have to match: c = 12 gives azienda-2 and clientIDs 8 and 9,
            // which are users 18 and 19, both created with azienda-2.
            conversation.clientID = u"azienda-%1"_s.arg(c % 10);
            authors << clientIDs.at((c % 10) * 4) << clientIDs.at((c % 10) * 4 + 1);
        } else {
            conversation.kind = ConversationKind::Group;
            // 1 + c % 9 runs from 1 to 9 and so leaves out index 0, the signed-in user, who is
            // already a member.
            conversation.memberIDs = QList<QString>{state.me->id, staffIDs.at(1 + c % 9), clientIDs.at(c % 40)};
            authors << staffIDs.at(1 + c % 9) << clientIDs.at(c % 40);
        }

        QList<ChatMessage> messages;
        qint64 sentMSecs = firstSentMSecs;
        QString author = authors.first();
        for (qint64 seq = 1; seq <= cachedPerConversation; ++seq) {
            // One chance in four to draw again from three authors, which may return the same one,
            // so the author really changes about once in six messages.
            if (random.bounded(4) == 0)
                author = authors.at(random.bounded(authors.size()));
            // The upper bound is exclusive, so a long gap lasts 1 to 11 hours. The mean step is
            // about 37 minutes, which spreads 200 messages over some five days.
            sentMSecs += random.bounded(10) == 0 ? 3600000 * random.bounded(1, 12) : 60000;
            ChatMessage message;
            message.id = makeID();
            message.clientID = makeID();
            message.conversationID = conversation.id;
            message.seq = seq;
            message.authorID = author;
            message.text = u"Messaggio numero %1 della conversazione"_s.arg(seq);
            message.sentAt = QDateTime::fromMSecsSinceEpoch(sentMSecs, Qt::UTC);
            // Seq 10 answers one of 5 to 9, so a reply's target is always among the cached
            // messages.
            if (seq % 10 == 0)
                message.replyToSeq = seq - 1 - random.bounded(5);
            messages.append(message);
        }
        conversation.lastSeq = cachedPerConversation + random.bounded(3);
        conversation.lastMessage = messages.constLast();
        // The signed-in user has read up to some seq from 181 to 200. The others stand at 195 read
        // and 198 delivered, so the newest messages differ in how far they got.
        conversation.reads.insert(state.me->id, cachedPerConversation - random.bounded(20));
        for (const QString &other : authors.mid(1)) {
            conversation.reads.insert(other, cachedPerConversation - 5);
            conversation.delivered.insert(other, cachedPerConversation - 2);
        }
        state.conversations.insert(conversation.id, conversation);
        state.messages.insert(conversation.id, messages);
    }

    // The queued messages belong to the conversation main measures as direct. They are dated 30
    // days after firstSentMSecs, one day before the now that main uses.
    const QString first = state.conversations.firstKey();
    for (int i = 0; i < 3; ++i) {
        state.outbox.append(PendingMessage{makeID(), first, u"In coda"_s,
                                           QDateTime::fromMSecsSinceEpoch(firstSentMSecs + 86400000LL * 30, Qt::UTC),
                                           std::nullopt, std::nullopt});
    }
    return state;
}

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Each duration is computed before push_back runs, so storing a sample doesn't count. Needs at
// least one repetition. After sorting, 5000 samples give index 2500 as the median and 4950 as p99;
// with 100 samples p99 is index 99, the slowest one.
template<typename Work>
void timeRepeatedly(const char *what, int repetitions, Work work)
{
    std::vector<double> samples;
    samples.reserve(repetitions);
    for (int i = 0; i < repetitions; ++i) {
        const auto start = Clock::now();
        work();
        samples.push_back(microseconds(Clock::now() - start));
    }
    std::sort(samples.begin(), samples.end());
    double total = 0;
    for (const double sample : samples)
        total += sample;
    std::printf("  %-50s median %9.3f us   p99 %9.3f us   mean %9.3f us\n", what, samples[samples.size() / 2],
                samples[std::min(samples.size() - 1, samples.size() * 99 / 100)], total / double(samples.size()));
}

} // namespace

int main()
{
    std::printf("Queries and timeline: %d conversations x %d cached messages\n", conversationCount,
                cachedPerConversation);
    const ChatState state = makeState();
    const QString direct = state.conversations.firstKey();
    const QString group = std::next(state.conversations.cbegin())->id;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(firstSentMSecs + 86400000LL * 31, Qt::UTC);
    const QTimeZone rome("Europe/Rome");
    // 180, which leaves messages 181 to 200 past the read mark.
    const std::optional<qint64> lastRead = cachedPerConversation - 20;

    const QList<TimelineEntry> entries = timeline(state, direct, lastRead, now, rome);
    qsizetype days = 0, unread = 0, authors = 0;
    for (const TimelineEntry &entry : entries) {
        days += entry.kind() == TimelineEntry::Kind::Day;
        unread += entry.kind() == TimelineEntry::Kind::Unread;
        // asMessage() is tested first because an entry that is no message, such as a day
        // separator, has none to look into.
        authors += entry.asMessage() && entry.asMessage()->showsAuthor;
    }
    std::printf("Timeline of one conversation: %lld entries (%lld day separators, %lld unread separator, %lld "
                "author names)\n",
                static_cast<long long>(entries.size()), static_cast<long long>(days), static_cast<long long>(unread),
                static_cast<long long>(authors));

    QList<TimelineEntry> built;
    // Assigning to built also frees the previous list inside the timed call, from the second round
    // on.
    timeRepeatedly("timeline, direct, Europe/Rome (goal <= 200 us)", 5000,
                   [&] { built = timeline(state, direct, lastRead, now, rome); });
    timeRepeatedly("timeline, group, Europe/Rome", 5000,
                   [&] { built = timeline(state, group, lastRead, now, rome); });
    timeRepeatedly("timeline, direct, UTC", 5000,
                   [&] { built = timeline(state, direct, lastRead, now, QTimeZone::utc()); });

    // Arrivals in the direct conversation, its newest 200 messages in rows, as the chat
    // screen holds them: each one comes, and the oldest row goes.
    {
        ChatState arriving = state;
        TimelineBuilder builder;
        // Untimed: this first update fills the rows, and the builder has to live through the loop
        // to reuse them.
        builder.update(arriving, direct, lastRead, now, rome, cachedPerConversation);
        const Conversation &conversation = arriving.conversations.value(direct);
        ChatMessage next = arriving.messages.value(direct).constLast();
        std::vector<double> samples;
        for (int i = 0; i < 5000; ++i) {
            next.seq = conversation.lastSeq + 1;
            next.id = makeID();
            next.clientID = makeID();
            next.sentAt = next.sentAt.addSecs(60);
            arriving.insert(next);
            // The clock starts after the insertion, so the figure covers bringing the rows up to
            // date and not the change to the state.
            const auto start = Clock::now();
            builder.update(arriving, direct, lastRead, now, rome, cachedPerConversation);
            samples.push_back(microseconds(Clock::now() - start));
        }
        std::sort(samples.begin(), samples.end());
        std::printf("  %-50s median %9.3f us   p99 %9.3f us\n", "an arrival, direct (goal <= 100 us)",
                    samples[samples.size() / 2], samples[samples.size() * 99 / 100]);
    }

    qint64 total = 0;
    timeRepeatedly("totalUnread over 1000 (goal <= 50 us)", 20000, [&] { total = state.totalUnread(); });
    std::printf("  (total %lld)\n", static_cast<long long>(total));

    QList<Conversation> sorted;
    timeRepeatedly("sortedConversations of 1000", 500, [&] { sorted = state.sortedConversations(); });
    std::printf("  (first %s, last %s)\n", qPrintable(sorted.constFirst().title), qPrintable(sorted.constLast().title));
    // The worst case: no conversation has a message yet, so every comparison collates titles.
    ChatState untouched = state;
    for (Conversation &conversation : untouched.conversations)
        conversation.lastMessage.reset();
    timeRepeatedly("sortedConversations of 1000, all by title", 100,
                   [&] { sorted = untouched.sortedConversations(); });
    std::printf("  (first %s, last %s)\n", qPrintable(sorted.constFirst().title), qPrintable(sorted.constLast().title));
    return 0;
}
