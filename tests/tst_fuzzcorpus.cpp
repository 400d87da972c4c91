#include "wire/ServerFrame.h"
#include "wire/WireCoding.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Replays the committed fuzzing corpus of the server frame reader: every input is
// either read or refused with a DecodingError, and whatever is read writes and reads
// back unchanged. Inputs named "valid-*" must be read.
class TestFuzzCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysServerFrames_data();
    void replaysServerFrames();
};

void TestFuzzCorpus::replaysServerFrames_data()
{
    QTest::addColumn<QString>("path");

    const QString corpus = QFINDTESTDATA("../fuzz/corpus");
    QVERIFY2(!corpus.isEmpty(), "fuzz/corpus not found");
    const QFileInfoList inputs = QDir(corpus).entryInfoList(QDir::Files, QDir::Name);
    QVERIFY(inputs.size() >= 30);
    for (const QFileInfo &input : inputs)
        QTest::newRow(qPrintable(input.fileName())) << input.filePath();
}

void TestFuzzCorpus::replaysServerFrames()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    ServerFrame frame;
    try {
        frame = WireCoding::decode<ServerFrame>(bytes);
    } catch (const DecodingError &error) {
        QVERIFY2(!QFileInfo(path).fileName().startsWith(QLatin1String("valid-")), error.what());
        return;
    }
    const QByteArray written = WireCoding::encode(frame);
    QVERIFY2(WireCoding::decode<ServerFrame>(written) == frame, written.constData());
}

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
