#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;

// Return and Enter press the focused button (push button, check box, switch, segment,
// menu button, link: any Qt Quick button that Tab reaches) as they do in GTK and Qt
// Widgets programs, where Qt Quick's buttons answer Space alone. A button that answers
// Return itself, as a menu item does, keeps its own answer; any other takes the press
// and the release as Space's, so it shows pressed, toggles and clicks exactly as with
// Space. Return with Shift, Ctrl or Alt is left alone.
class ButtonPressKeys : public QObject
{
public:
    using QObject::QObject;

    // Watches every window of the application from now on; once per application.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The button a Return press went to as Space: only its release clicks.
    QPointer<QQuickItem> m_pressed;
};
