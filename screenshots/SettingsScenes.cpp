// The settings window's tabs (the account tab also signed out), the profile-photo
// editor with a picked image and with its two errors, the confirmation before a
// sign-out that would lose messages, the tray item's menu and the reply window of a
// notification.

#include "ChatStateFixture.h"
#include "QuilloApp.h"
#include "SceneSessions.h"
#include "Screenshots.h"
#include "controllers/ProfilePhotoController.h"
#include "controllers/SignOutController.h"
#include "model/AppModel.h"
#include "model/MenuBarItem.h"
#include "model/Notifier.h"
#include "model/ReplyPrompt.h"
#include "platform/QuickWindowHost.h"
#include "platform/TrayItem.h"
#include "session/ChatSession.h"
#include "theme/AppMark.h"
#include "theme/Palette.h"
#include "theme/Theme.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// The values 0, 1 and 2 are used as the tab bar's `currentIndex`, so their order must follow the
// order of the tabs in the window.
enum Tab { General, Notifications, Account };

// Starts the demonstration without awaiting the task, then runs the event loop until the model has
// a valid account. The model and role are parameters of the coroutine because captures would be
// gone with the temporary lambda once it suspends.
void startDemo(AppModel &model, Role role)
{
    [](AppModel *model, Role role) -> QCoro::Task<> { co_await model->startDemo(role); }(&model, role);
    Screenshots::waitUntil([&] { return model.me().valid; });
}

// Opens the window before asking for it, then picks the tab by setting a property on the item
// named "settingsTabs". If there is no such item, the window is returned on whatever tab it shows.
QQuickWindow *openSettings(AppModel &model, QuickWindowHost &windows, Tab tab)
{
    model.showSettings();
    QQuickWindow *window = windows.settingsWindow();
    if (auto *tabs = window->findChild<QQuickItem *>(u"settingsTabs"_s))
        tabs->setProperty("currentIndex", int(tab));
    return window;
}

// Takes one tab of a program signed in to the staff demonstration. `prepare` runs once the tab is
// chosen, so it can look up controllers in the window, and has to wait itself for whatever it
// starts. The program lives as long as this call, so nothing in it carries over to the next scene.
void shootSettings(Screenshots &camera, const QString &name, Tab tab,
                   const std::function<void(AppModel &, QQuickWindow &)> &prepare = {})
{
    QuilloApp app({SceneSessions::unreachable, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    startDemo(*app.model(), Role::Staff);
    QQuickWindow *window = openSettings(*app.model(), *app.windows(), tab);
    // `prepare` is empty by default, and calling an empty std::function throws.
    if (prepare)
        prepare(*app.model(), *window);
    camera.take(window, name);
}

// A landscape photo with a little transparency-free sky and a sun: what a user picks.
QString writePhoto(const QTemporaryDir &folder)
{
    // A new QImage has undefined pixels; the sky below covers the whole area before anything else
    // is drawn.
    QImage image(900, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(0x6FA8DC));
    sky.setColorAt(1, QColor(0xF6C28B));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFFE7A0));
    painter.drawEllipse(QPointF(450, 260), 90, 90);
    painter.setBrush(QColor(0x3E5C3A));
    // The ground runs from y 430 to 600, the bottom edge. The sun, centred at 260 with a radius of
    // 90, ends at 350 and stays clear of it.
    painter.drawRect(0, 430, 900, 170);
    painter.end();
    const QString path = folder.filePath(u"foto.jpg"_s);
    image.save(path, "JPEG", 90);
    return path;
}

void general(Screenshots &camera)
{
    shootSettings(camera, u"settings-general"_s, General);
}

void notifications(Screenshots &camera)
{
    shootSettings(camera, u"settings-notifications"_s, Notifications, [](AppModel &, QQuickWindow &) {
        // The desktop's answer on its notification server comes over the bus.
        Screenshots::waitUntil([] { return false; }, 300);
    });
}

void account(Screenshots &camera)
{
    shootSettings(camera, u"settings-account"_s, Account);
}

void photo(Screenshots &camera)
{
    // Declared out here so that the folder and its photo last until the picture is taken; the
    // directory is deleted with this object.
    QTemporaryDir folder;
    shootSettings(camera, u"settings-photo-picked"_s, Account, [&folder](AppModel &model, QQuickWindow &window) {
        auto *editor = window.findChild<ProfilePhotoController *>();
        editor->importFinished(QUrl::fromLocalFile(writePhoto(folder)));
        // Waits for both: the avatar alone could be there while the editor is still busy, and the
        // picture would show it working.
        Screenshots::waitUntil([&] { return model.me().hasAvatar && !editor->working(); });
    });
}

void photoUnreadable(Screenshots &camera)
{
    QTemporaryDir folder;
    shootSettings(camera, u"settings-photo-unreadable"_s, Account, [&folder](AppModel &, QQuickWindow &window) {
        const QString path = folder.filePath(u"appunti.jpg"_s);
        QFile file(path);
        // The name says JPEG but the content is plain text, so the file opens and then fails to
        // decode as an image.
        if (file.open(QIODevice::WriteOnly))
            file.write("Non sono una foto.\n");
        // Closing flushes the buffered text to disk before the editor is given the path.
        file.close();
        auto *editor = window.findChild<ProfilePhotoController *>();
        editor->importFinished(QUrl::fromLocalFile(path));
        Screenshots::waitUntil([&] { return !editor->error().isEmpty(); });
    });
}

// Giulia, signed in but offline, with messages still to send.
ChatState offlineAccount(qsizetype unsent)
{
    using namespace ChatStateFixture;
    // The account goes in twice, as `me` and among the users under the same id. With `unsent` 2
    // the outbox holds "p1" and "p2"; with 0 it stays empty.
    ChatState saved;
    saved.me = user(meID, u"Giulia Ferraris"_s);
    saved.me->email = u"giulia@orvel.example"_s;
    saved.users.insert(meID, *saved.me);
    saved.conversations.insert(u"c"_s, conversation(u"c"_s));
    for (qsizetype i = 0; i < unsent; ++i)
        saved.outbox.append(pending(u"p%1"_s.arg(i + 1)));
    return saved;
}

// Picks a good photo on an account whose connection keeps failing, so the error comes from the
// saving and not from the file. It needs a restored session, because the demonstration used by
// `shootSettings` accepts the photo.
void photoRefused(Screenshots &camera)
{
    const ChatState saved = offlineAccount(0);
    QuilloApp app({[saved](const ClientInfo &clientInfo) { return SceneSessions::restoredOffline(clientInfo, saved); },
                   false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    QQuickWindow *window = openSettings(*app.model(), *app.windows(), Account);
    QTemporaryDir folder;
    auto *editor = window->findChild<ProfilePhotoController *>();
    editor->importFinished(QUrl::fromLocalFile(writePhoto(folder)));
    // An error alone is not enough: the editor must also have stopped working, or the picture
    // could catch it halfway.
    Screenshots::waitUntil([&] { return !editor->working() && !editor->error().isEmpty(); });
    camera.take(window, u"settings-photo-failed"_s);
}

// Skips `startDemo` and starts from a session with nothing saved, so the account tab has nobody to
// show.
void signedOut(Screenshots &camera)
{
    QuilloApp app({SceneSessions::unreachable, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    camera.take(openSettings(*app.model(), *app.windows(), Account), u"settings-account-signed-out"_s);
}

void signOutConfirmation(Screenshots &camera)
{
    // Two unsent messages give the sign-out something to lose, which is what brings up the
    // confirmation. The refusing transport keeps them from being sent before the picture.
    const ChatState saved = offlineAccount(2);
    const auto factory = [saved](const ClientInfo &clientInfo) {
        return SceneSessions::restoredOffline(clientInfo, saved);
    };
    QuilloApp app({factory, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    QQuickWindow *window = openSettings(*app.model(), *app.windows(), Account);
    window->findChild<SignOutController *>()->request();
    camera.take(window, u"settings-signout-confirmation"_s);
}

void replyWindow(Screenshots &camera)
{
    QuilloApp app({SceneSessions::unreachable, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    startDemo(*app.model(), Role::Staff);
    // As the notifier asks for it where the desktop takes no reply in the notification.
    app.windows()->showReplyWindow(
        new ReplyPrompt(app.model()->notifier(), app.model()->session(), u"c"_s, u"Pasticceria Dolce Vita"_s));
    // The reply window is found among the program's top-level windows by being visible and by its
    // title, so a change to that text has to be made here too. A match that is not a QQuickWindow
    // leaves the pointer null and fails the scene.
    QQuickWindow *reply = nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->title() == u"Rispondi")
            reply = qobject_cast<QQuickWindow *>(window);
    }
    if (!reply)
        return camera.fail(u"no reply window"_s);
    camera.take(reply, u"reply-window"_s);
}

void trayMenu(Screenshots &camera)
{
    QuilloApp app({SceneSessions::unreachable, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    startDemo(*app.model(), Role::Staff);
    TrayItem tray;
    MenuBarItem item(app.model(), &tray);
    // The entries arrive while the event loop runs; the menu counts as filled from seven entries
    // on.
    if (!Screenshots::waitUntil([&] { return tray.entries().size() > 6; }))
        return camera.fail(u"the menu never filled"_s);
    QMenu *menu = tray.menu();
    // The menu is never shown, so its style and size are settled by hand before it is grabbed.
    menu->ensurePolished();
    menu->adjustSize();
    const QImage list = menu->grab().toImage();

    // The icon as the notification area shows it, above its menu.
    constexpr int margin = 16;
    constexpr int iconSide = 32;
    const bool dark = Theme::instance()->isDark();
    // Leaves a margin around the list and another between icon and list. A list of 200 by 300
    // gives a sheet of 232 by 380: the icon sits at (184, 16), its right edge in line with the
    // list's, and the list starts at (16, 64).
    QImage sheet(list.width() + 2 * margin, list.height() + iconSide + 3 * margin, QImage::Format_RGB32);
    sheet.fill(Palette::color(Palette::Backdrop, dark));
    QPainter painter(&sheet);
    // The badge takes its number from the same session the menu was filled from, so icon and list
    // agree.
    const QString badge = QString::number(app.model()->session()->state().totalUnread());
    painter.drawImage(QPoint(sheet.width() - margin - iconSide, margin), AppMark::image(iconSide, badge));
    painter.drawImage(QPoint(margin, iconSide + 2 * margin), list);
    painter.end();
    camera.save(sheet, u"tray-menu"_s);
}

// Registers the scenes as a side effect of initialising the constant; the sum itself carries no
// meaning. A name used twice would replace the earlier scene.
const int registered = Screenshots::add(u"settings-general"_s, general)
                       + Screenshots::add(u"settings-notifications"_s, notifications)
                       + Screenshots::add(u"settings-account"_s, account)
                       + Screenshots::add(u"settings-account-signed-out"_s, signedOut)
                       + Screenshots::add(u"settings-photo-picked"_s, photo)
                       + Screenshots::add(u"settings-photo-unreadable"_s, photoUnreadable)
                       + Screenshots::add(u"settings-photo-failed"_s, photoRefused)
                       + Screenshots::add(u"settings-signout-confirmation"_s, signOutConfirmation)
                       + Screenshots::add(u"tray-menu"_s, trayMenu)
                       + Screenshots::add(u"reply-window"_s, replyWindow);

} // namespace
