#pragma once

#include "theme/AppTheme.h"

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ColorSchemePortal;
class Preferences;
class QJSEngine;
class QQmlEngine;

// The appearance the program draws in: the user's choice, or the desktop's own
// preference when the choice is "system". Sets the application palette, so every
// control of every window follows at once.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppTheme::Choice appTheme READ appTheme WRITE setAppTheme NOTIFY appThemeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)

public:
    // `portal` may be null: the system palette's lightness then stands for the desktop.
    Theme(Preferences *preferences, ColorSchemePortal *portal, QObject *parent = nullptr);
    ~Theme() override;

    // The instance QML sees; one with default preferences is made on first use when the
    // program has not installed its own.
    static Theme *instance();
    static void setInstance(Theme *theme);
    static Theme *create(QQmlEngine *, QJSEngine *);

    AppTheme::Choice appTheme() const;
    void setAppTheme(AppTheme::Choice choice);
    bool isDark() const { return m_dark; }
    QPalette palette() const;

    // The effective appearance for a choice and the desktop's preference.
    static bool isDark(AppTheme::Choice choice, bool systemPrefersDark);

Q_SIGNALS:
    void appThemeChanged();
    void darkChanged();

private:
    bool systemPrefersDark() const;
    void update();
    void applyPalette() const;

    QPointer<Preferences> m_preferences;
    QPointer<ColorSchemePortal> m_portal;
    bool m_systemPaletteDark = false;
    bool m_dark = false;
};
