// Receipt marks hold what a QMap of user id to seq would, in the same order, through
// any mix of changes, and copies stay apart.

#include "model/ReceiptMarks.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<std::pair<QString, qint64>> entriesOf(const ReceiptMarks &marks)
{
    QList<std::pair<QString, qint64>> entries;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        entries.append({it.key(), it.value()});
    return entries;
}

QList<std::pair<QString, qint64>> entriesOf(const QMap<QString, qint64> &map)
{
    QList<std::pair<QString, qint64>> entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.append({it.key(), it.value()});
    return entries;
}

} // namespace

class TestReceiptMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void actsAsAMap();
    void namedTwiceKeepsTheLast();
};

void TestReceiptMarks::actsAsAMap()
{
    // Ids that sort differently by bytes and by characters, an empty one among them.
    const QStringList ids{u"b"_s, u"a"_s, u"B"_s, u""_s, u"é"_s, u"ab"_s, u"u-10"_s, u"u-9"_s, u"z"_s};
    QRandomGenerator random(7);
    ReceiptMarks marks;
    QMap<QString, qint64> map;
    for (int round = 0; round < 5000; ++round) {
        const QString &id = ids.at(random.bounded(int(ids.size())));
        const qint64 seq = random.bounded(100);
        switch (random.bounded(5)) {
        case 0:
        case 1:
            marks.insert(id, seq);
            map.insert(id, seq);
            break;
        case 2:
            marks[id] += seq;
            map[id] += seq;
            break;
        case 3:
            QCOMPARE(marks.remove(id), map.remove(id));
            break;
        default: {
            // A copy shares the marks, and keeps them as they were when the original changes.
            const ReceiptMarks copy = marks;
            QVERIFY(copy.isSharedWith(marks));
            marks.insert(id, seq);
            QCOMPARE(entriesOf(copy), entriesOf(map));
            map.insert(id, seq);
        }
        }
        QCOMPARE(entriesOf(marks), entriesOf(map));
        QCOMPARE(marks.size(), map.size());
        QCOMPARE(marks.value(id, -1), map.value(id, -1));
        QCOMPARE(marks.contains(id), map.contains(id));
        QCOMPARE(marks.keys(), map.keys());
    }
}

void TestReceiptMarks::namedTwiceKeepsTheLast()
{
    const ReceiptMarks marks{{u"u2"_s, 4}, {u"u1"_s, 2}, {u"u2"_s, 7}};
    QCOMPARE(entriesOf(marks), (QList<std::pair<QString, qint64>>{{u"u1"_s, 2}, {u"u2"_s, 7}}));
    QCOMPARE(marks, (ReceiptMarks{{u"u1"_s, 2}, {u"u2"_s, 7}}));
}

QTEST_GUILESS_MAIN(TestReceiptMarks)
#include "tst_receiptmarks.moc"
