// Every screen of the program as a screen reader meets it: each text a sighted user
// reads is heard, each control has a name, and nothing hidden is announced.

#include "AccessibleAudit.h"
#include "AwaitTask.h"
#include "ProgramFixture.h"
#include "QuilloApp.h"
#include "WindowDriver.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"

#include <QAccessible>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using ProgramFixture::conversationTitled;

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void signIn_data();
    void signIn();
    void workspace_data();
    void workspace();
    void clientHome();
    void settings_data();
    void settings();
    void screenReaderStartedLate();

private:
    QQuickWindow *mainWindow() const { return m_app->windows()->mainWindow(); }
    bool demo(Role role);
    // Lets the window settle, then reads it.
    static QStringList audit(QQuickWindow *window);

    std::unique_ptr<QuilloApp> m_app;
};

void TestAccessibility::initTestCase()
{
    QAccessible::setActive(true);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

void TestAccessibility::init()
{
    m_app = std::make_unique<QuilloApp>(QuilloApp::Options{ProgramFixture::unreachableSession, false});
    QVERIFY(m_app->start());
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
}

void TestAccessibility::cleanup()
{
    m_app.reset();
    QAccessible::setActive(true);
}

bool TestAccessibility::demo(Role role)
{
    if (AwaitTask::failureOf(m_app->model()->startDemo(role)))
        return false;
    if (!QTest::qWaitFor([&] { return m_app->model()->screen() == AppModel::Screen::Workspace; }))
        return false;
    mainWindow()->resize(1180, 760);
    return QTest::qWaitForWindowExposed(mainWindow());
}

QStringList TestAccessibility::audit(QQuickWindow *window)
{
    QQuickTest::qWaitForPolish(window);
    QTest::qWait(50);
    return AccessibleAudit::problems(window);
}

void TestAccessibility::signIn_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("advanced");
    QTest::newRow("sign in") << u"Accedi"_s << false;
    QTest::newRow("request an account") << u"Nuova richiesta"_s << false;
    QTest::newRow("redeem an invitation") << u"Ho un invito"_s << false;
    QTest::newRow("advanced options") << u"Accedi"_s << true;
}

void TestAccessibility::signIn()
{
    QFETCH(QString, mode);
    QFETCH(bool, advanced);
    WindowDriver ui(mainWindow());
    QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(mode); })));
    if (advanced)
        QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(u"Opzioni avanzate"_s); })));
    const QStringList problems = audit(mainWindow());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestAccessibility::workspace_data()
{
    QTest::addColumn<QString>("conversation");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("offline");
    QTest::newRow("nothing chosen") << QString() << QString() << false;
    QTest::newRow("a client") << u"Edilizia Rinaldi S.r.l."_s << QString() << false;
    QTest::newRow("a group") << u"Cantiere via Roma"_s << QString() << false;
    QTest::newRow("a client, offline") << u"Edilizia Rinaldi S.r.l."_s << QString() << true;
    QTest::newRow("invitation sheet") << QString() << u"invite"_s << false;
    QTest::newRow("group editor") << QString() << u"group"_s << false;
    QTest::newRow("primary menu") << QString() << u"primary menu"_s << false;
    QTest::newRow("a message's menu") << u"Cantiere via Roma"_s << u"message menu"_s << false;
}

void TestAccessibility::workspace()
{
    QFETCH(QString, conversation);
    QFETCH(QString, sheet);
    QFETCH(bool, offline);
    QVERIFY(demo(Role::Staff));
    AppModel *model = m_app->model();
    const WindowDriver ui(mainWindow());
    if (!conversation.isEmpty()) {
        const QString id = conversationTitled(model->session()->state(), conversation);
        QVERIFY(!id.isEmpty());
        model->setSelectedConversationID(id);
        model->setShowsInspector(true);
    }
    if (sheet == u"invite")
        model->presentInvite();
    else if (sheet == u"group")
        model->setNewGroupRequested(true);
    else if (sheet == u"primary menu")
        QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(u"Menu principale"_s); })));
    else if (sheet == u"message menu") {
        // A message in sight, not one the list keeps ready beyond its edge.
        QQuickItem *list = ui.waitFor([&] { return ui.named(u"messageList"_s); });
        QVERIFY(list);
        const QRectF shown = list->mapRectToScene(list->boundingRect());
        QQuickItem *message = ui.waitFor([&] {
            return ui.find([&](QQuickItem *item) {
                return item->objectName().startsWith(u"message-"_s) && shown.contains(QuickFinder::centre(item));
            });
        });
        QVERIFY(message);
        QTest::mouseClick(mainWindow(), Qt::RightButton, Qt::NoModifier, QuickFinder::centre(message));
    }
    if (offline) {
        model->session()->stop();
        QVERIFY(ui.waitFor([&] { return ui.withText(u"Non collegato al server."_s); }));
    }
    if (!sheet.isEmpty()) {
        const auto isPopup = [](QQuickItem *item) { return item->inherits("QQuickPopupItem"); };
        QVERIFY(ui.waitFor([&] { return ui.sheets().find(isPopup); }));
        // Let the opening animation end.
        QTest::qWait(300);
    }
    const QStringList problems = audit(mainWindow());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestAccessibility::clientHome()
{
    QVERIFY(demo(Role::Client));
    // The seeded group makes two conversations: leaving it leaves the client home.
    const QString group = conversationTitled(m_app->model()->session()->state(), u"Cantiere via Roma"_s);
    QVERIFY(!AwaitTask::failureOf(m_app->model()->session()->leaveGroup(group)));
    QTRY_COMPARE(m_app->model()->screen(), AppModel::Screen::ClientHome);
    const QStringList problems = audit(mainWindow());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestAccessibility::settings_data()
{
    QTest::addColumn<QString>("tab");
    QTest::newRow("general") << QString();
    QTest::newRow("notifications") << u"Notifiche"_s;
    QTest::newRow("account") << u"Account"_s;
}

void TestAccessibility::settings()
{
    QFETCH(QString, tab);
    QVERIFY(demo(Role::Staff));
    m_app->model()->showSettings();
    QQuickWindow *window = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (window = m_app->windows()->settingsWindow()) != nullptr; }));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    WindowDriver ui(window);
    if (!tab.isEmpty())
        QVERIFY(ui.click(ui.waitFor([&] { return ui.labelled(tab); })));
    const QStringList problems = audit(window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// A screen reader started after the windows are made (the bus answers late, or the user
// turns it on later) reads them as one there from the start does.
void TestAccessibility::screenReaderStartedLate()
{
    m_app.reset();
    QAccessible::setActive(false);
    init();
    QVERIFY(demo(Role::Staff));
    m_app->model()->presentInvite();
    const WindowDriver ui(mainWindow());
    QVERIFY(ui.waitFor([&] { return ui.named(u"inviteCompany"_s); }));
    m_app->model()->showSettings();
    QQuickWindow *settings = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (settings = m_app->windows()->settingsWindow()) != nullptr; }));
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    // Let the sheet's opening animation end.
    QTest::qWait(300);

    QAccessible::setActive(true);
    for (QQuickWindow *window : {mainWindow(), settings}) {
        const QStringList problems = audit(window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
}

QTEST_MAIN(TestAccessibility)

#include "tst_accessibility.moc"
