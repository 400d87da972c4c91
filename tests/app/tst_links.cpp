// Which links of a message the program opens: web pages and e-mail only.

#include "platform/LinkOpener.h"

#include <QDesktopServices>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestLinks : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void handle(const QUrl &link) { m_opened.append(link); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void open_data();
    void open();

private:
    QList<QUrl> m_opened;
};

void TestLinks::initTestCase()
{
    // Whatever reaches the desktop is caught here instead.
    for (const QString &scheme : {u"http"_s, u"https"_s, u"mailto"_s, u"file"_s, u"javascript"_s, u"ftp"_s, u"smb"_s})
        QDesktopServices::setUrlHandler(scheme, this, "handle");
}

void TestLinks::cleanupTestCase()
{
    for (const QString &scheme : {u"http"_s, u"https"_s, u"mailto"_s, u"file"_s, u"javascript"_s, u"ftp"_s, u"smb"_s})
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestLinks::open_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");

    QTest::newRow("https") << u"https://orvel.example/fatture"_s << true;
    QTest::newRow("http") << u"http://orvel.example"_s << true;
    QTest::newRow("upper-case scheme") << u"HTTPS://orvel.example"_s << true;
    QTest::newRow("mailto") << u"mailto:anna@orvel.example"_s << true;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    QTest::newRow("ftp") << u"ftp://orvel.example/a"_s << false;
    QTest::newRow("samba share") << u"smb://server/share"_s << false;
    QTest::newRow("no host") << u"https:///path"_s << false;
    QTest::newRow("empty mailto") << u"mailto:"_s << false;
}

void TestLinks::open()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);

    m_opened.clear();
    QCOMPARE(LinkOpener().open(QUrl(link)), opened);
    QCOMPARE(m_opened.size(), opened ? 1 : 0);
}

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
