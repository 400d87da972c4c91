// The settings window's tabs, the profile-photo editor with a picked image, the
// confirmation before a sign-out that would lose messages, and the tray item's menu.

#include "ChatStateFixture.h"
#include "QuilloApp.h"
#include "SceneSessions.h"
#include "Screenshots.h"
#include "controllers/ProfilePhotoController.h"
#include "controllers/SignOutController.h"
#include "model/AppModel.h"
#include "model/MenuBarItem.h"
#include "platform/QuickWindowHost.h"
#include "platform/TrayItem.h"
#include "session/ChatSession.h"
#include "theme/AppMark.h"
#include "theme/Palette.h"
#include "theme/Theme.h"

#include <QCoro/QCoroTask>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

enum Tab { General, Notifications, Account };

void startDemo(AppModel &model, Role role)
{
    [](AppModel *model, Role role) -> QCoro::Task<> { co_await model->startDemo(role); }(&model, role);
    Screenshots::waitUntil([&] { return model.me().valid; });
}

QQuickWindow *openSettings(AppModel &model, QuickWindowHost &windows, Tab tab)
{
    model.showSettings();
    QQuickWindow *window = windows.settingsWindow();
    if (auto *tabs = window->findChild<QQuickItem *>(u"settingsTabs"_s))
        tabs->setProperty("currentIndex", int(tab));
    return window;
}

void shootSettings(Screenshots &camera, const QString &name, Tab tab,
                   const std::function<void(AppModel &, QQuickWindow &)> &prepare = {})
{
    QuilloApp app({SceneSessions::unreachable, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    startDemo(*app.model(), Role::Staff);
    QQuickWindow *window = openSettings(*app.model(), *app.windows(), tab);
    if (prepare)
        prepare(*app.model(), *window);
    camera.take(window, name);
}

// A landscape photo with a little transparency-free sky and a sun: what a user picks.
QString writePhoto(const QTemporaryDir &folder)
{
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
    QTemporaryDir folder;
    shootSettings(camera, u"settings-photo-picked"_s, Account, [&folder](AppModel &model, QQuickWindow &window) {
        auto *editor = window.findChild<ProfilePhotoController *>();
        editor->importFinished(QUrl::fromLocalFile(writePhoto(folder)));
        Screenshots::waitUntil([&] { return model.me().hasAvatar && !editor->working(); });
    });
}

void signOutConfirmation(Screenshots &camera)
{
    using namespace ChatStateFixture;
    ChatState saved;
    saved.me = user(meID, u"Giulia Ferraris"_s);
    saved.me->email = u"giulia@orvel.example"_s;
    saved.users.insert(meID, *saved.me);
    saved.conversations.insert(u"c"_s, conversation(u"c"_s));
    saved.outbox = {pending(u"p1"_s), pending(u"p2"_s)};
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

void trayMenu(Screenshots &camera)
{
    QuilloApp app({SceneSessions::unreachable, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    startDemo(*app.model(), Role::Staff);
    TrayItem tray;
    MenuBarItem item(app.model(), &tray);
    if (!Screenshots::waitUntil([&] { return tray.entries().size() > 6; }))
        return camera.fail(u"the menu never filled"_s);
    QMenu *menu = tray.menu();
    menu->ensurePolished();
    menu->adjustSize();
    const QImage list = menu->grab().toImage();

    // The icon as the notification area shows it, above its menu.
    constexpr int margin = 16;
    constexpr int iconSide = 32;
    const bool dark = Theme::instance()->isDark();
    QImage sheet(list.width() + 2 * margin, list.height() + iconSide + 3 * margin, QImage::Format_RGB32);
    sheet.fill(Palette::color(Palette::Backdrop, dark));
    QPainter painter(&sheet);
    const QString badge = QString::number(app.model()->session()->state().totalUnread());
    painter.drawImage(QPoint(sheet.width() - margin - iconSide, margin), AppMark::image(iconSide, badge));
    painter.drawImage(QPoint(margin, iconSide + 2 * margin), list);
    painter.end();
    camera.save(sheet, u"tray-menu"_s);
}

const int registered = Screenshots::add(u"settings-general"_s, general)
                       + Screenshots::add(u"settings-notifications"_s, notifications)
                       + Screenshots::add(u"settings-account"_s, account)
                       + Screenshots::add(u"settings-photo-picked"_s, photo)
                       + Screenshots::add(u"settings-signout-confirmation"_s, signOutConfirmation)
                       + Screenshots::add(u"tray-menu"_s, trayMenu);

} // namespace
