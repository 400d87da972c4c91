#include "QuilloApp.h"

#include "model/AppModel.h"
#include "model/MenuBarItem.h"
#include "model/Notifier.h"
#include "model/Preferences.h"
#include "model/ReplyPrompt.h"
#include "platform/ColorSchemePortal.h"
#include "platform/DesktopSystemEvents.h"
#include "platform/FreedesktopNotifications.h"
#include "platform/LauncherEntryBadge.h"
#include "platform/PasswordFieldAccessible.h"
#include "platform/QuickWindowHost.h"
#include "platform/SingleInstance.h"
#include "platform/TrayItem.h"
#include "platform/ViewFiles.h"
#include "platform/XdgAutostart.h"
#include "support/PendingEvents.h"
#include "theme/ControlsStyle.h"
#include "theme/KeyboardUse.h"
#include "theme/PhotoCache.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <QDBusConnection>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::chrono::seconds unfinishedStartLimit{2};

// The icon the build rendered from the program's SVG, in the hicolor theme's sizes.
QIcon programIcon()
{
    QIcon icon;
    for (const int side : {QUILLO_ICON_SIDES})
        icon.addFile(u":/icons/hicolor/%1x%1/apps/"_s.arg(side) + QStringLiteral(QUILLO_APP_ID) + u".png"_s,
                     QSize(side, side));
    return icon;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

QuilloApp::QuilloApp()
    : QuilloApp(Options())
{
}

QuilloApp::QuilloApp(Options options)
    : m_options(std::move(options))
{
}

QuilloApp::~QuilloApp()
{
    // Nothing more is started while everything goes.
    m_finished = true;
    // Windows and the tray first: they read the model. Sessions end their loops through
    // queued events, so the loop runs once more after the model is gone.
    m_menuBarItem.reset();
    m_tray.reset();
    m_windows.reset();
    m_model.reset();
    runPendingEvents();
}

bool QuilloApp::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_options.singleInstance) {
        m_instance = std::make_unique<SingleInstance>(bus);
        if (!m_instance->claim() && m_instance->activateRunning())
            return false;
        connect(m_instance.get(), &SingleInstance::activationRequested, this, [this] { m_model->showMainWindow(); });
    }

    ControlsStyle::select();
    KeyboardUse::instance();
    PasswordFieldAccessible::install();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    // Qt.quit() from the window ends the program as the tray and SIGTERM do: the loop
    // ends, and aboutToQuit sends what waits and saves.
    connect(m_engine.get(), &QQmlEngine::quit, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    m_windows = std::make_unique<QuickWindowHost>(m_engine.get());
    // Qt Quick Controls and the window's own types load on the engine's thread while
    // the rest is set up here.
    m_windows->prepareMainWindow();

    m_preferences = std::make_unique<Preferences>();
    m_portal = std::make_unique<ColorSchemePortal>(bus);
    m_theme = std::make_unique<Theme>(m_preferences.get(), m_portal.get());
    Theme::setInstance(m_theme.get());

    m_notifications = std::make_unique<FreedesktopNotifications>(
        bus, QStringLiteral(QUILLO_APP_ID),
        FreedesktopNotifications::iconFor(QStringLiteral(QUILLO_APP_ID), QCoreApplication::applicationDirPath()));
    m_notifier = std::make_unique<Notifier>(m_notifications.get(), m_preferences.get());
    m_notifier->configure();
    m_badge = std::make_unique<LauncherEntryBadge>(bus, QStringLiteral(QUILLO_APP_ID));
    m_system = std::make_unique<DesktopSystemEvents>();
    m_loginItem = m_options.loginItem ? m_options.loginItem() : std::make_unique<XdgAutostart>();

    AppModel::Services services;
    services.windows = m_windows.get();
    services.notifier = m_notifier.get();
    services.badge = m_badge.get();
    services.system = m_system.get();
    services.preferences = m_preferences.get();
    services.loginItem = m_loginItem.get();
    if (m_options.liveSession) {
        const ClientInfo clientInfo = AppModel::makeClientInfo();
        m_model = std::make_unique<AppModel>(m_options.liveSession(clientInfo), clientInfo, std::move(services));
    } else {
        m_model = AppModel::live(std::move(services));
    }
    m_windows->setModel(m_model.get());
    m_windows->prepare(ViewFiles::screen(m_model->screen()));

    connect(m_notifier.get(), &Notifier::replyRequested, m_windows.get(), &QuickWindowHost::showReplyWindow);
    connect(m_model.get(), &AppModel::settingsRequested, m_windows.get(), &QuickWindowHost::showSettingsWindow);
    connect(m_model.get(), &AppModel::sessionOnline, &PhotoCache::shared(), &PhotoCache::retryUnreachable);
    m_model->showMainWindow();

    // What the first screen does not show waits for the window's first frame: the tray
    // item with its menu, and the network and sleep reports, each a blocking D-Bus
    // round trip or a plugin to load. A window that never draws (hidden, closed at
    // once) must not hold them back for long.
    QQuickWindow *window = m_windows->mainWindow();
    connect(window, &QQuickWindow::frameSwapped, this, &QuilloApp::finishStart, Qt::QueuedConnection);
    connect(window, &QObject::destroyed, this, &QuilloApp::finishStart);
    QTimer::singleShot(unfinishedStartLimit, this, &QuilloApp::finishStart);
    return true;
}

void QuilloApp::finishStart()
{
    if (std::exchange(m_finished, true))
        return;
    if (QQuickWindow *window = m_windows->mainWindow())
        disconnect(window, nullptr, this, nullptr);
    // Docks and task switchers find the window's icon by the desktop entry where the
    // program is installed, and by the window's own icon where it is not. Reading it
    // loads every image format plugin, so it follows the first frame too.
    QGuiApplication::setWindowIcon(programIcon());
    m_system->followDesktop();
    showTray();
}

void QuilloApp::showTray()
{
    // With an item in the notification area the program stays there, connected, when
    // its windows are closed. Without one, closing the main window ends it, whatever
    // other window is open: a second launch is the way back.
    if (!TrayItem::isAvailable()) {
        connect(m_windows.get(), &QuickWindowHost::mainWindowClosed, qApp, &QCoreApplication::quit,
                Qt::QueuedConnection);
        // Closed before this was known.
        if (m_windows->mainWindowState() == MainWindowHost::WindowState::Absent)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    m_tray = std::make_unique<TrayItem>();
    m_menuBarItem = std::make_unique<MenuBarItem>(m_model.get(), m_tray.get());
    m_tray->show();
}

void QuilloApp::prepareApplication()
{
    QApplication::setApplicationName(u"Quillo"_s);
    QApplication::setApplicationVersion(QStringLiteral(QUILLO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(QUILLO_APP_ID));
    // A screen reader started after the program must find it. Qt reads the desktop's
    // accessibility switches only as the accessibility bus appears and never hears
    // them change, so its bridge stays on, as GTK programs' is: it joins the bus
    // whenever there is one, and costs next to nothing while no reader listens.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

int QuilloApp::main(int argc, char *argv[])
{
    if (!hasDisplay()) {
        std::fputs("Quillo non può partire: nessuno schermo disponibile (DISPLAY e WAYLAND_DISPLAY non sono "
                   "impostati).\n",
                   stderr);
        return 1;
    }
    prepareApplication();
    QApplication application(argc, argv);
    // Qt's own words (file chooser, text menus) in the program's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Italian), u"qt"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    QuilloApp app;
    if (!app.start())
        return 0;
    return application.exec();
}
