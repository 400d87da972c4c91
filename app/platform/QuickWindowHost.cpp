/*
 * Makes the main, settings and reply windows from QML through one shared step, shows them, and
 * destroys each after it has closed. Preparing is optional: components load in the background
 * until the main window is made, and are then dropped. The main and settings windows are held by
 * pointers that clear themselves on destruction, so a later request to show one finds null and
 * makes it anew. Attention is reported from three sources: the application's activation, window
 * focus and the main window's return from minimized.
 */
#include "platform/QuickWindowHost.h"

#include "model/ReplyPrompt.h"
#include "platform/ViewFiles.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString mainWindowFile = u"main/MainWindow.qml"_s;

} // namespace

QuickWindowHost::QuickWindowHost(QQmlEngine *engine, QObject *parent)
    : MainWindowHost(parent)
    , m_engine(engine)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Q_EMIT attentionGained();
    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        // The focus window is null when focus leaves the program, which is no gain. One return to
        // the program can pass both here and above, so the signal may come twice.
        if (window)
            Q_EMIT attentionGained();
    });
}

QuickWindowHost::~QuickWindowHost()
{
    // These two have no QObject parent and are owned by C++. A window destroyed earlier has left a
    // null pointer, which delete ignores.
    delete m_settings;
    delete m_window;
}

bool QuickWindowHost::isApplicationActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

MainWindowHost::WindowState QuickWindowHost::mainWindowState() const
{
    if (!m_window)
        return WindowState::Absent;
    if (!m_window->isVisible())
        return WindowState::Hidden;
    // Qt counts a minimized window as visible, so it passes the test above.
    if (m_window->visibility() == QWindow::Minimized)
        return WindowState::Minimized;
    return WindowState::Shown;
}

QQuickWindow *QuickWindowHost::create(const QString &file, const QVariantMap &properties)
{
    // Made synchronously, this also finishes a load the window was prepared with.
    QQmlComponent component(m_engine, ViewFiles::view(file));
    // A component that failed to load must not be made: Qt would crash instead.
    if (component.isError())
        qFatal("%s", qPrintable(component.errorString()));
    // The properties are set before creation completes, so the QML's bindings find them from the
    // start.
    QObject *object = component.createWithInitialProperties(properties);
    if (!object)
        qFatal("%s", qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(object);
    Q_ASSERT(window);
    // Keeps the QML engine's garbage collector from deleting a window the host still points to.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return window;
}

void QuickWindowHost::destroyOnClose(QQuickWindow *window)
{
    window->installEventFilter(this);
}

bool QuickWindowHost::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the window decides; once it has let itself be closed, it goes.
    if (event->type() == QEvent::Close) {
        auto *window = static_cast<QWindow *>(watched);
        // Runs once the close event has been handled, when visibility tells whether the window
        // accepted it. The window as context cancels the call if it is destroyed first.
        QTimer::singleShot(0, window, [this, window] {
            if (window->isVisible())
                return;
            window->deleteLater();
            // deleteLater() only schedules the deletion, so m_window still holds the window here.
            if (window == m_window)
                Q_EMIT mainWindowClosed();
        });
    }
    return false;
}

void QuickWindowHost::prepareMainWindow()
{
    prepare(ViewFiles::view(mainWindowFile));
}

void QuickWindowHost::prepare(const QUrl &view)
{
    if (!m_window)
        m_prepared.push_back(std::make_unique<QQmlComponent>(m_engine, view, QQmlComponent::Asynchronous));
}

void QuickWindowHost::createMainWindow()
{
    m_window = create(mainWindowFile, {{u"model"_s, QVariant::fromValue(m_model.data())}});
    // Dropped only now, so that create() could finish the loads still under way.
    m_prepared.clear();
    m_lastVisibility = m_window->visibility();
    destroyOnClose(m_window);
    connect(m_window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        // Minimized to Windowed or Maximized is a return; Minimized to Hidden is not.
        const bool restored = m_lastVisibility == QWindow::Minimized && visibility != QWindow::Minimized
                              && visibility != QWindow::Hidden;
        m_lastVisibility = visibility;
        if (restored)
            Q_EMIT attentionGained();
    });
    Q_EMIT mainWindowCreated(m_window);
}

void QuickWindowHost::bringForward(QQuickWindow *window)
{
    // showNormal() only from minimized: it would also shrink a maximized window.
    if (window->visibility() == QWindow::Minimized)
        window->showNormal();
    else
        window->show();
    window->raise();
    window->requestActivate();
}

void QuickWindowHost::showMainWindow()
{
    if (!m_window)
        createMainWindow();
    bringForward(m_window);
}

void QuickWindowHost::showSettingsWindow()
{
    if (!m_settings) {
        m_settings = create(u"settings/SettingsWindow.qml"_s, {{u"model"_s, QVariant::fromValue(m_model.data())}});
        destroyOnClose(m_settings);
    }
    bringForward(m_settings);
}

void QuickWindowHost::showReplyWindow(ReplyPrompt *prompt)
{
    QQuickWindow *window = create(u"notifications/ReplyWindow.qml"_s, {{u"prompt"_s, QVariant::fromValue(prompt)}});
    // The prompt goes with its window.
    prompt->setParent(window);
    destroyOnClose(window);
    window->show();
    window->requestActivate();
}
