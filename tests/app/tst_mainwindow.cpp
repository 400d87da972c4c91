// The real program in this process: its main window, driven as a user drives it, with
// the mouse and through assistive technology; and the small window that answers a
// notification.

#include "FakeNotificationService.h"
#include "ProgramFixture.h"
#include "QuickFinder.h"
#include "WindowDriver.h"
#include "QuilloApp.h"
#include "controllers/LoginController.h"
#include "controllers/ProfilePhotoController.h"
#include "model/AppModel.h"
#include "model/Notifier.h"
#include "model/Preferences.h"
#include "model/ReplyPrompt.h"
#include "platform/QuickWindowHost.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

using namespace Qt::Literals::StringLiterals;

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void staffDemonstrationWithTheMouse();
    void demonstrationThroughAssistiveTechnology();
    void noTooltipOverAnOpenMenu();
    void closingAndReopening();
    void firstScreenMadeOnce();
    void privacyNoteIsHeard();
    void settingsWithTheKeyboard();
    void signingOutInTheSettingsKeepsTheKeyboard();
    void removingThePhotoKeepsTheKeyboard();
    void choosingAPhotoInQtsOwnDialog();
    void replyWindowSendsOnlyWhatIsWritten();
    // Each row ends the application's event loop.
    void quitting_data();
    void quitting();
};

namespace {

QCoro::Task<> startDemo(AppModel *model, Role role)
{
    co_await model->startDemo(role);
}

// The node named `name` in the accessible tree under `node`, as AT-SPI walks it; of
// that role when one is given.
QAccessibleInterface *inTree(QAccessibleInterface *node, const QString &name,
                             QAccessible::Role role = QAccessible::NoRole)
{
    if (!node || node->state().invisible)
        return nullptr;
    if (node->text(QAccessible::Name) == name && (role == QAccessible::NoRole || node->role() == role))
        return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *found = inTree(node->child(i), name, role))
            return found;
    }
    return nullptr;
}

// The keyboard is on the control named `name`, which is shown and shows its ring.
bool keyboardOn(const WindowDriver &ui, const QString &name)
{
    QQuickItem *focused = ui.window()->activeFocusItem();
    return focused && focused->isVisible() && focused->property("visualFocus").toBool() && ui.focusedName() == name;
}

// The settings of a staff demonstration, opened with Ctrl+, and on the "Account" tab
// chosen with the keyboard; none when any step fails.
QQuickWindow *accountSettingsOfAStaffDemonstration(QuilloApp &app)
{
    startDemo(app.model(), Role::Staff);
    QQuickWindow *window = app.windows()->mainWindow();
    if (!QTest::qWaitFor([&] { return app.model()->screen() == AppModel::Screen::Workspace; })
        || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    QQuickWindow *settings = nullptr;
    if (!QTest::qWaitFor([&] { return (settings = app.windows()->settingsWindow()) != nullptr; }))
        return nullptr;
    settings->requestActivate();
    if (!QTest::qWaitForWindowActive(settings))
        return nullptr;
    const WindowDriver ui(settings);
    // The tabs are one Tab stop: the arrows go on from "Generali" to "Account".
    if (!QTest::qWaitFor([&] { return ui.focusedName() == u"Generali"_s; }))
        return nullptr;
    ui.press(Qt::Key_Right);
    ui.press(Qt::Key_Right);
    return ui.waitFor([&] { return ui.named(u"signOut"_s); }) ? settings : nullptr;
}

// The settings of a staff demonstration on the "Account" tab, and a picture to choose
// as the photo.
struct PhotoChoice {
    QuilloApp app{QuilloApp::Options{{}, false}};
    QTemporaryDir folder;
    QQuickWindow *settings = nullptr;
    QString picture;

    bool open()
    {
        if (!app.start() || !(settings = accountSettingsOfAStaffDemonstration(app)))
            return false;
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        picture = folder.filePath(u"photo.png"_s);
        return image.save(picture);
    }
};

} // namespace

void TestMainWindow::initTestCase()
{
    QAccessible::setActive(true);
}

void TestMainWindow::staffDemonstrationWithTheMouse()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->objectName(), u"main"_s);
    QCOMPARE(app.model()->screen(), AppModel::Screen::SignIn);

    // The demonstrations wait among the advanced options.
    QQuickItem *advanced = QuickFinder::byName(window->contentItem(), u"Opzioni avanzate"_s);
    QVERIFY(advanced);
    QTest::mouseClick(window, Qt::LeftButton, {}, QuickFinder::centre(advanced));
    QQuickItem *button = QuickFinder::byName(window->contentItem(), u"Demo come staff"_s);
    QVERIFY(button);
    QTest::mouseClick(window, Qt::LeftButton, {}, QuickFinder::centre(button));
    QTRY_COMPARE(app.model()->screen(), AppModel::Screen::Workspace);
    QVERIFY(app.model()->isDemo());
    QVERIFY(app.model()->isStaff());
    // The staff's workspace, with its commands.
    QTRY_VERIFY(QuickFinder::byName(window->contentItem(), u"Nuovo gruppo"_s));
}

// The pointer resting on a toolbar button beside the open primary menu shows no
// tooltip over the menu; once the menu is closed it does.
void TestMainWindow::noTooltipOverAnOpenMenu()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    startDemo(app.model(), Role::Staff);
    QTRY_COMPARE(app.model()->screen(), AppModel::Screen::Workspace);
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const WindowDriver ui(window);
    QQuickItem *invite = ui.waitFor([&] { return ui.labelled(u"Invita cliente"_s); });
    QVERIFY(invite);
    const QString help = invite->property("help").toString();
    QVERIFY(!help.isEmpty());

    QVERIFY(ui.click(ui.labelled(u"Menu principale"_s)));
    QVERIFY(ui.waitFor([&] { return ui.sheets().withText(u"Impostazioni…"_s); }));
    QTest::mouseMove(window, QuickFinder::centre(invite));
    // Well past the tooltip's delay.
    QTest::qWait(1500);
    QVERIFY(!ui.withText(help));

    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!ui.sheets().withText(u"Impostazioni…"_s));
    QTest::mouseMove(window, QuickFinder::centre(invite) + QPoint(1, 1));
    QVERIFY(ui.waitFor([&] { return ui.withText(help); }));
}

void TestMainWindow::demonstrationThroughAssistiveTechnology()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QQuickItem *advanced = QuickFinder::byName(window->contentItem(), u"Opzioni avanzate"_s);
    QVERIFY(advanced);
    QAccessible::queryAccessibleInterface(advanced)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QQuickItem *button = QuickFinder::byName(window->contentItem(), u"Demo come cliente"_s);
    QVERIFY(button);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), u"Demo come cliente"_s);
    QVERIFY(accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(app.model()->isDemo());
    QTRY_VERIFY(app.model()->me().valid);
    QVERIFY(!app.model()->isStaff());
}

void TestMainWindow::closingAndReopening()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    QPointer<QQuickWindow> first = app.windows()->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    first->close();
    QTRY_VERIFY(!first);
    QCOMPARE(app.windows()->mainWindowState(), MainWindowHost::WindowState::Absent);

    app.model()->showMainWindow();
    QQuickWindow *second = app.windows()->mainWindow();
    QVERIFY(second);
    QVERIFY(QTest::qWaitForWindowExposed(second));
    app.model()->showMainWindow();
    QCOMPARE(app.windows()->mainWindow(), second); // one main window only
}

void TestMainWindow::firstScreenMadeOnce()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(window);
    // Nothing made and thrown away before the first frame.
    QCOMPARE(window->findChildren<LoginController *>().size(), 1);
    QPointer<LoginController> form = window->findChild<LoginController *>();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->findChild<LoginController *>(), form.data());
}

void TestMainWindow::privacyNoteIsHeard()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QVERIFY(root);
    const QString note = u"Inviando la richiesta crei un account cliente."_s;
    const QString link = u"Informativa sulla privacy"_s;
    QVERIFY(!inTree(root, note));

    QAccessibleInterface *request = inTree(root, u"Nuova richiesta"_s);
    QVERIFY(request);
    QCOMPARE(request->role(), QAccessible::PageTab);
    QVERIFY(inTree(root, u"Quillo"_s, QAccessible::Heading));
    request->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface *sentence = nullptr;
    QTRY_VERIFY((sentence = inTree(root, note)) != nullptr);
    QCOMPARE(sentence->role(), QAccessible::StaticText);
    QAccessibleInterface *page = inTree(root, link);
    QVERIFY(page);
    QCOMPARE(page->role(), QAccessible::Link);
    QVERIFY(page->actionInterface());
    QVERIFY(page->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QVERIFY(page->state().focusable);
}

void TestMainWindow::settingsWithTheKeyboard()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));

    const auto open = [&] {
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Comma, Qt::ControlModifier);
        QQuickWindow *settings = nullptr;
        if (!QTest::qWaitFor([&] { return (settings = app.windows()->settingsWindow()) != nullptr; }))
            return settings;
        settings->requestActivate();
        return QTest::qWaitForWindowActive(settings) ? settings : nullptr;
    };
    // Escape closes the list of a combo box first, then the window.
    QPointer<QQuickWindow> settings = open();
    QVERIFY(settings);
    WindowDriver ui(settings);
    // The keyboard comes in on the first tab.
    QTRY_COMPARE(ui.focusedName(), u"Generali"_s);
    QVERIFY(ui.click(ui.named(u"appearance"_s)));
    QTRY_VERIFY(ui.named(u"appearance"_s)->property("popup").value<QObject *>()->property("opened").toBool());
    QTest::keyClick(settings, Qt::Key_Escape);
    QTRY_VERIFY(!ui.named(u"appearance"_s)->property("popup").value<QObject *>()->property("visible").toBool());
    QVERIFY(settings->isVisible());
    // Only the press: the window is gone before a release would reach it.
    QTest::keyPress(settings, Qt::Key_Escape);
    QTRY_VERIFY(!settings);

    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    settings = open();
    QVERIFY(settings);
    QTest::keyPress(settings, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!settings);
}

// "Esci dall'account" goes away with the account: the keyboard goes on to the tab, not
// to nothing or to the button no longer shown.
void TestMainWindow::signingOutInTheSettingsKeepsTheKeyboard()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    QQuickWindow *settings = accountSettingsOfAStaffDemonstration(app);
    QVERIFY(settings);
    const WindowDriver ui(settings);
    QVERIFY(ui.tabTo(u"Esci dall'account"_s));
    ui.press(Qt::Key_Space);

    QTRY_COMPARE(app.model()->screen(), AppModel::Screen::SignIn);
    QVERIFY(ui.waitFor([&] { return ui.withText(u"Non hai effettuato l'accesso."_s); }));
    QVERIFY2(keyboardOn(ui, u"Account"_s), qPrintable(ui.focusedName()));
}

// "Rimuovi" goes away with the photo it removed: the keyboard goes on to "Cambia foto…".
void TestMainWindow::removingThePhotoKeepsTheKeyboard()
{
    PhotoChoice choice;
    QVERIFY(choice.open());
    QuilloApp &app = choice.app;
    QQuickWindow *settings = choice.settings;
    // The file chooser's choice.
    auto *photo = settings->findChild<ProfilePhotoController *>();
    QVERIFY(photo);
    photo->importFinished(QUrl::fromLocalFile(choice.picture));
    QTRY_VERIFY(app.model()->me().hasAvatar);

    const WindowDriver ui(settings);
    QVERIFY(ui.waitFor([&] { return ui.named(u"removePhoto"_s); }));
    QTRY_VERIFY(ui.named(u"removePhoto"_s)->isEnabled());
    QVERIFY(ui.tabTo(u"Rimuovi"_s));
    ui.press(Qt::Key_Space);
    QTRY_VERIFY(!app.model()->me().hasAvatar);
    QTRY_VERIFY(ui.named(u"changePhoto"_s)->isEnabled());
    QVERIFY2(keyboardOn(ui, u"Cambia foto…"_s), qPrintable(ui.focusedName()));
}

// "Cambia foto…" in Qt's own file dialog, the one a desktop without a native dialog or
// portal gets: cancelled, it changes nothing; a file typed in it and chosen with Return
// becomes the photo.
void TestMainWindow::choosingAPhotoInQtsOwnDialog()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const auto restore = qScopeGuard([] { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); });
    PhotoChoice choice;
    QVERIFY(choice.open());
    QQuickWindow *settings = choice.settings;
    const WindowDriver ui(settings);
    // The dialog, shown from the settings window as the keyboard opens it.
    const auto openChooser = [&]() -> QFileDialog * {
        settings->requestActivate();
        if (!QTest::qWaitForWindowActive(settings) || !ui.tabTo(u"Cambia foto…"_s))
            return nullptr;
        ui.press(Qt::Key_Space);
        QFileDialog *shown = nullptr;
        const bool opened = QTest::qWaitFor([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                    shown = dialog;
            }
            return shown != nullptr;
        });
        return opened ? shown : nullptr;
    };

    QPointer<QFileDialog> chooser = openChooser();
    QVERIFY(chooser);
    QTest::keyClick(chooser, Qt::Key_Escape);
    QTRY_VERIFY(!chooser);
    QVERIFY(!choice.app.model()->me().hasAvatar);

    chooser = openChooser();
    QVERIFY(chooser);
    auto *fileName = chooser->findChild<QLineEdit *>(u"fileNameEdit"_s);
    QVERIFY(fileName && fileName->isVisible());
    // It opens on a folder that exists, with no file named yet.
    QVERIFY(QDir(chooser->directory()).exists());
    QCOMPARE(fileName->text(), QString());
    QTest::keyClicks(fileName, choice.picture);
    QTest::keyClick(fileName, Qt::Key_Return);
    QTRY_VERIFY(!chooser);
    QTRY_VERIFY(choice.app.model()->me().hasAvatar);
    QVERIFY(ui.waitFor([&] { return ui.named(u"removePhoto"_s); }));
    QCOMPARE(ui.named(u"photoCaption"_s)->property("content").toString(), u"La vedono tutte le persone con cui chatti."_s);
}

// The small window that answers a notification: Return in the blank field sends
// nothing and keeps the window, as its disabled "Invia" does; with a text, Return sends
// it and closes the window and the notification answered.
void TestMainWindow::replyWindowSendsOnlyWhatIsWritten()
{
    QuilloApp app({{}, false});
    QVERIFY(app.start());
    QTemporaryDir folder;
    Preferences preferences(std::make_unique<QSettings>(folder.filePath(u"settings.ini"_s), QSettings::IniFormat));
    FakeNotificationService service;
    Notifier notifier(&service, &preferences);
    QObject session;
    QStringList replies;
    notifier.setOnReply([&](QObject *, const QString &, const QString &text) { replies << text; });
    notifier.configure();
    notifier.post(u"Orvel"_s, u"Anna"_s, u"Ci sei?"_s, u"c1"_s, &session);
    QCOMPARE(service.open().size(), 1);

    app.windows()->showReplyWindow(new ReplyPrompt(&notifier, &session, u"c1"_s, u"Orvel"_s));
    QPointer<QQuickWindow> window;
    for (QWindow *open : QGuiApplication::topLevelWindows()) {
        if (open->isVisible() && open->title() == u"Rispondi"_s)
            window = qobject_cast<QQuickWindow *>(open);
    }
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    const WindowDriver ui(window);
    QQuickItem *send = ui.withText(u"Invia"_s);
    QVERIFY(send);
    QTRY_VERIFY(window->activeFocusItem());
    QCOMPARE(QAccessible::queryAccessibleInterface(window->activeFocusItem())->text(QAccessible::Name),
             u"Scrivi una risposta"_s);

    ui.type(u"  "_s);
    QVERIFY(!send->isEnabled());
    ui.press(Qt::Key_Return);
    QVERIFY(window && window->isVisible());
    QVERIFY(replies.isEmpty());
    QCOMPARE(service.open().size(), 1);

    ui.type(u"Arrivo"_s);
    QVERIFY(send->isEnabled());
    ui.press(Qt::Key_Return);
    QCOMPARE(replies, QStringList{u"  Arrivo"_s});
    QTRY_VERIFY(!window || !window->isVisible());
    // The notification answered goes with the window.
    QVERIFY(service.open().isEmpty());
}

void TestMainWindow::quitting_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("fromTheMenu");

    QTest::newRow("sign-in screen, Ctrl+Q") << false << false;
    QTest::newRow("workspace, Ctrl+Q") << true << false;
    QTest::newRow("workspace, the menu") << true << true;
}

void TestMainWindow::quitting()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, fromTheMenu);

    QuilloApp app({{}, false});
    QVERIFY(app.start());
    if (signedIn) {
        startDemo(app.model(), Role::Staff);
        QTRY_COMPARE(app.model()->screen(), AppModel::Screen::Workspace);
    }
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QSignalSpy terminating(app.model(), &AppModel::terminating);

    if (fromTheMenu) {
        const WindowDriver ui(window);
        QVERIFY(ui.click(ui.labelled(u"Menu principale"_s)));
        QQuickItem *item = ui.waitFor([&] { return ui.sheets().withText(u"Esci da Quillo"_s); });
        QVERIFY(item);
        QTimer::singleShot(0, window, [ui, item] { ui.click(item); });
    } else {
        QTimer::singleShot(0, window, [window] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); });
    }
    QCOMPARE(ProgramFixture::execUntilTheProgramEnds(), 0);
    // The orderly end: what waits is sent and the state saved.
    QCOMPARE(terminating.count(), 1);
}

QUILLO_PROGRAM_TEST_MAIN(TestMainWindow)

#include "tst_mainwindow.moc"
