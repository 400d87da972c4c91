// Chat state at the size of a large organisation: 1,000 conversations of 200
// cached messages. Prints how long the state's own operations take and how much
// memory the state holds against the size of its stored form.

#include "state/ChatState.h"
#include "support/Identifier.h"
#include "wire/ServerPayloads.h"
#include "wire/WireCoding.h"

#include <QRandomGenerator>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

// The same count serves the round robin in benchInsert and the totals benchHistory checks, so all
// parts of the run agree on it.
constexpr int conversationCount = 1000;
constexpr int cachedPerConversation = 200;
// Over 1,000 conversations this is 100 arrivals each.
constexpr int insertCount = 100000;
constexpr int pageSize = 100;

// The list fixes the order in which the benchmarks visit conversations. The map and the state sort
// by random id instead, so their first entry is usually another conversation.
struct Organisation {
    QList<User> users;
    QList<QString> conversationIDs;
    QMap<QString, QList<QString>> members; // by conversation: two staff users, two of a client company
};

Organisation makeOrganisation()
{
    Organisation organisation;
    for (int i = 0; i < 50; ++i) {
        User user;
        user.id = makeID();
        user.name = u"Utente %1"_s.arg(i);
        user.role = i < 10 ? Role::Staff : Role::Client;
        organisation.users.append(user);
    }
    for (int i = 0; i < conversationCount; ++i) {
        const QString id = makeID();
        organisation.conversationIDs.append(id);
        // Neighbouring indexes with a wrap give two different people on each side: conversation 39
        // gets staff 9 and 0, and clients 49 and 10.
        organisation.members.insert(id, {organisation.users.at(i % 10).id, organisation.users.at((i + 1) % 10).id,
                                         organisation.users.at(10 + i % 40).id,
                                         organisation.users.at(10 + (i + 1) % 40).id});
    }
    return organisation;
}

ChatMessage makeMessage(const Organisation &organisation, const QString &conversationID, qint64 seq)
{
    static const QString words = u"ciao grazie fattura allegato domani riunione preventivo contratto ok "_s;
    // This generator is not seeded here, so authors and texts vary from run to run while the
    // counts and seqs stay the same.
    QRandomGenerator *random = QRandomGenerator::global();
    ChatMessage message;
    message.id = makeID();
    message.clientID = makeID();
    message.conversationID = conversationID;
    message.seq = seq;
    const QList<QString> members = organisation.members.value(conversationID);
    message.authorID = members.at(random->bounded(members.size()));
    // The phrase has 69 characters, so the cut at 20 to 119 takes effect only if enough copies
    // were joined: one copy cut at 90 stays 69 long, two give the full 90.
    message.text = words.repeated(1 + random->bounded(3)).left(20 + random->bounded(100));
    message.sentAt = QDateTime::fromMSecsSinceEpoch(1714550400000 + seq * 60000, Qt::UTC);
    return message;
}

// Built as a loaded state is: every text its own allocation, as decoding makes it.
ChatState makeState(const Organisation &organisation, qint64 firstSeq, qint64 lastSeq)
{
    ChatState state;
    state.me = organisation.users.first();
    state.organization = u"Studio Rossi"_s;
    for (const User &user : organisation.users)
        state.users.insert(user.id, user);
    for (const QString &id : organisation.conversationIDs) {
        Conversation conversation;
        conversation.id = id;
        conversation.title = u"Conversazione "_s + id.left(8);
        conversation.kind = ConversationKind::Group;
        conversation.memberIDs = organisation.members.value(id);
        QList<ChatMessage> messages;
        for (qint64 seq = firstSeq; seq <= lastSeq; ++seq)
            messages.append(makeMessage(organisation, id, seq));
        conversation.lastSeq = lastSeq;
        conversation.lastMessage = messages.constLast();
        // The own read mark stops three short of the end: with 200 messages it stands at 197.
        conversation.reads.insert(state.me->id, lastSeq - 3);
        state.conversations.insert(id, conversation);
        state.messages.insert(id, messages);
        state.revisions.insert(id, 0);
    }
    // Copied Qt strings share one buffer, as the ids do above. Going through the stored form
    // breaks that sharing, so the memory measured in main counts each decoded string.
    return ChatState::fromJson(WireCoding::decodeObject(WireCoding::encode(state)));
}

// All three are microseconds; the zeros are what an empty set of samples reports.
struct Figures {
    double median = 0;
    double p99 = 0;
    double mean = 0;
};

// Takes the samples by value because it sorts them. With an even count the median is the upper of
// the two middle values: of 4 samples, the one at index 2.
Figures summarise(std::vector<double> samples)
{
    Figures figures;
    if (samples.empty())
        return figures;
    std::sort(samples.begin(), samples.end());
    figures.median = samples[samples.size() / 2];
    // The index rounds down: 1,000 samples give index 990, while 3 give index 2, so for the short
    // runs in benchSnapshot this is simply the slowest one.
    figures.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    double total = 0;
    for (double sample : samples)
        total += sample;
    figures.mean = total / double(samples.size());
    return figures;
}

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Each call is timed on its own, with no warm-up, so the first one counts too. The result of the
// work is dropped; callers keep what they need through captured variables.
template<typename Work>
Figures timeRepeatedly(int repetitions, Work work)
{
    std::vector<double> samples;
    samples.reserve(repetitions);
    for (int i = 0; i < repetitions; ++i) {
        const auto start = Clock::now();
        work();
        samples.push_back(microseconds(Clock::now() - start));
    }
    return summarise(std::move(samples));
}

void print(const char *what, const Figures &figures)
{
    std::printf("  %-52s median %9.3f us   p99 %9.3f us   mean %9.3f us\n", what, figures.median, figures.p99,
                figures.mean);
}

// A glibc figure for bytes now allocated. Freed blocks drop out, so the difference of two readings
// is what was allocated and kept between them.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Expects each conversation to cache exactly seqs 1 to 200, because the expected results are
// worked out from that. It changes the caller's state.
void benchInsert(const Organisation &organisation, ChatState &state)
{
    // Round robin over the conversations, each receiving the next seqs in order, with
    // every 20th message a repeat of an earlier one and every 100th leaving a gap.
    struct Arrival {
        ChatMessage message;
        // The expected outcome: 'a' for added, 'd' for a duplicate, 'g' for a gap. It also picks
        // the list the timing goes to.
        char kind;
    };
    // All arrivals are made before the clock starts, so the cost of ids and random text stays out
    // of the figures.
    std::vector<Arrival> arrivals;
    arrivals.reserve(insertCount);
    QMap<QString, qint64> next;
    for (const QString &id : organisation.conversationIDs)
        next.insert(id, cachedPerConversation + 1);
    // Each pass adds one arrival, so i runs to 99,999: 5,000 repeats, 1,000 gaps and 94,000 in
    // order.
    for (int i = 0; arrivals.size() < size_t(insertCount); ++i) {
        const QString &id = organisation.conversationIDs.at(i % conversationCount);
        // A reference, so that the increment below moves the conversation's own counter. Only an
        // in-order arrival advances it.
        qint64 &seq = next[id];
        if (i % 20 == 19) {
            // Reaches back one to seven places from the next seq. At i = 19 the next is 201 and 19
            // % 7 is 5, giving 195, which is already cached. The ids are new; only the seq
            // repeats.
            arrivals.push_back({makeMessage(organisation, id, seq - 1 - i % 7), 'd'});
        } else if (i % 100 == 50) {
            arrivals.push_back({makeMessage(organisation, id, seq + 1000), 'g'});
        } else {
            arrivals.push_back({makeMessage(organisation, id, seq), 'a'});
            ++seq;
        }
    }

    std::vector<double> added, duplicates, gaps;
    int mismatches = 0;
    const auto start = Clock::now();
    for (const Arrival &arrival : arrivals) {
        const auto before = Clock::now();
        const InsertResult result = state.insert(arrival.message);
        const double elapsed = microseconds(Clock::now() - before);
        switch (arrival.kind) {
        case 'a':
            added.push_back(elapsed);
            mismatches += result != InsertResult::added();
            break;
        case 'd':
            duplicates.push_back(elapsed);
            mismatches += result != InsertResult::duplicate();
            break;
        default:
            gaps.push_back(elapsed);
            // Only the kind is compared here, whereas the other two cases compare the whole
            // result.
            mismatches += result.kind() != InsertResult::Kind::Gap;
        }
    }
    // Also covers the clock readings and the sorting into lists, so it exceeds the sum of the
    // single timings.
    const double total = microseconds(Clock::now() - start);

    std::printf("Inserting %d messages one by one (%zu in order, %zu repeats, %zu beyond a gap): %.1f ms, "
                "%d unexpected results\n",
                insertCount, added.size(), duplicates.size(), gaps.size(), total / 1000, mismatches);
    print("in-order insert (goal: median <= 2 us)", summarise(added));
    print("repeated message", summarise(duplicates));
    print("message beyond a gap", summarise(gaps));
}

// Builds its own state, as it needs caches with older messages left to load. Each page is applied
// once, giving one sample per conversation.
void benchHistory(const Organisation &organisation)
{
    // Each conversation caches 101..300 and loads 1..100 as one older page.
    ChatState state = makeState(organisation, pageSize + 1, pageSize + cachedPerConversation);
    std::vector<HistoryPage> pages;
    for (const QString &id : organisation.conversationIDs) {
        HistoryPage page{u"req"_s, id, {}, false};
        for (qint64 seq = 1; seq <= pageSize; ++seq)
            page.messages.append(makeMessage(organisation, id, seq));
        pages.push_back(page);
    }
    std::vector<double> samples;
    for (const HistoryPage &page : pages) {
        const auto start = Clock::now();
        // 101 is the oldest cached seq, so the page 1 to 100 ends right where the cache begins.
        state.applyHistory(page, HistoryDirection::older(pageSize + 1));
        samples.push_back(microseconds(Clock::now() - start));
    }
    // The length, 100 + 200 = 300, is checked on the first conversation in key order; historyStart
    // must have an entry for all 1,000.
    const bool joined = state.messages.constBegin()->size() == pageSize + cachedPerConversation
        && state.historyStart.size() == conversationCount;
    std::printf("Applying %d older pages of %d messages to caches of %d (%s)\n", conversationCount, pageSize,
                cachedPerConversation, joined ? "all joined" : "NOT JOINED");
    print("history page of 100", summarise(std::move(samples)));
}

// Running the same work on 1,000 and on 10 conversations shows whether the cost of an unchanged
// copy grows with the state.
void benchCopyAndCompare(const ChatState &large, const ChatState &small)
{
    std::printf("Copying and comparing the whole state\n");
    bool allEqual = true;
    const auto copyCompare = [&](const ChatState &state) {
        return timeRepeatedly(100000, [&] {
            const ChatState copy = state;
            // Using the result checks it and also keeps the comparison from being optimised away.
            // Destroying the copy falls within the timing.
            allEqual &= copy == state;
        });
    };
    print("copy + compare, unchanged, 1000 x 200 (goal <= 5 us)", copyCompare(large));
    print("copy + compare, unchanged, 10 x 200", copyCompare(small));

    // What a frame costs when the caller keeps the previous state to compare with:
    // the first change detaches the touched maps.
    const QString id = large.conversations.firstKey();
    ChatMessage incoming = large.messages.value(large.conversations.firstKey()).constLast();
    // The newest message has seq 200, so this becomes 201, the next in order.
    incoming.seq += 1;
    bool allDiffer = true;
    print("copy + insert one message + compare, 1000 x 200", timeRepeatedly(2000, [&] {
              // A fresh copy each time, so every insert is again the first change to shared data;
              // large itself never changes.
              ChatState copy = large;
              copy.insert(incoming);
              allDiffer &= copy != large;
          }));
    std::printf("  (%s)\n", allEqual && allDiffer ? "results as expected" : "UNEXPECTED RESULTS");
}

// The steps feed each other: the first fills snapshot, which the next two convert, and the third
// fills stored, which the last reads. Their order must stay.
void benchSnapshot(const ChatState &state)
{
    ChatState snapshot;
    QByteArray stored;
    std::printf("Trimmed snapshot of a state caching up to %lld messages per conversation\n",
                static_cast<long long>(state.messages.constBegin()->size()));
    print("storageSnapshot(limit: 200)", timeRepeatedly(20, [&] { snapshot = state.storageSnapshot(200); }));
    print("its JSON object (toJson)", timeRepeatedly(3, [&] { (void)snapshot.toJson(); }));
    print("its stored bytes (toJson + encode)",
          timeRepeatedly(3, [&] { stored = WireCoding::encodeObject(snapshot.toJson()); }));
    print("reading the stored bytes back", timeRepeatedly(3, [&] {
              (void)ChatState::fromJson(WireCoding::decodeObject(stored));
          }));
    std::printf("  stored form: %.1f MiB\n", stored.size() / 1048576.0);
}

} // namespace

int main()
{
    std::printf("ChatState benchmark: %d conversations x %d cached messages\n\n", conversationCount,
                cachedPerConversation);
    const Organisation organisation = makeOrganisation();

    // Read after the organisation is built, so its own lists are not counted as part of the state.
    const size_t heapBefore = heapInUse();
    ChatState state = makeState(organisation, 1, cachedPerConversation);
    const size_t held = heapInUse() - heapBefore;
    const QByteArray stored = WireCoding::encode(state.storageSnapshot(200));
    std::printf("Memory held by the loaded state: %.1f MiB; its stored form: %.1f MiB; ratio %.2f (goal <= 3)\n",
                held / 1048576.0, stored.size() / 1048576.0, double(held) / double(stored.size()));
    std::printf("  sizeof(ChatMessage) %zu bytes, sizeof(Conversation) %zu bytes\n\n", sizeof(ChatMessage),
                sizeof(Conversation));

    Organisation few = organisation;
    // Only the conversations are cut to ten; the small state still has all 50 users.
    few.conversationIDs.resize(10);
    const ChatState small = makeState(few, 1, cachedPerConversation);
    // Must come before benchInsert, which adds to the state, so that the sizes in the printed
    // labels hold.
    benchCopyAndCompare(state, small);
    std::printf("\n");

    benchInsert(organisation, state);
    std::printf("\n");

    benchHistory(organisation);
    std::printf("\n");

    // Uses the state as benchInsert left it, not as it was loaded.
    benchSnapshot(state);
    return 0;
}
