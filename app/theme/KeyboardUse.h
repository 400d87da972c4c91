#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Whether the user works from the keyboard: the last press was a key rather than a
// click or a touch. What the keyboard opens (a sheet, a confirmation) shows its focus
// ring at once, as a control reached with Tab does; what a click opens does not.
class KeyboardUse : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    // The one watcher of the application, made on first use: the program makes it as
    // it starts, so the keys pressed before QML first asks are counted.
    static KeyboardUse *instance();
    static KeyboardUse *create(QQmlEngine *, QJSEngine *);

    bool isActive() const { return m_active; }

Q_SIGNALS:
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardUse(QObject *parent);
    void setActive(bool active);

    bool m_active = false;
};
