/*
 * Decides between light and dark and keeps the application palette in step. A changed choice or
 * desktop scheme leads to update(), which works out the appearance again and, only if it differs,
 * stores it, applies the palette and tells QML. One shared instance serves C++ and QML; a program
 * with its own theme has to install it before the first use, or a default one is made.
 */
#include "theme/Theme.h"

#include "model/Preferences.h"
#include "platform/ColorSchemePortal.h"
#include "theme/Palette.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>

namespace {

QPointer<Theme> installed;

} // namespace

Theme::Theme(Preferences *preferences, ColorSchemePortal *portal, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_portal(portal)
    // Read before this theme replaces the application palette.
    , m_systemPaletteDark(QGuiApplication::palette().color(QPalette::Window).lightness() < 128)
{
    // The choice is announced even when the appearance stays the same, as when going from "system"
    // on a dark desktop to "dark".
    connect(m_preferences, &Preferences::appThemeChanged, this, [this] {
        Q_EMIT appThemeChanged();
        update();
    });
    if (m_portal)
        connect(m_portal, &ColorSchemePortal::schemeChanged, this, &Theme::update);
    // Set directly, not through update(): that returns early when the result equals the initial
    // false, and a light theme's palette would never be applied.
    m_dark = isDark(appTheme(), systemPrefersDark());
    applyPalette();
}

Theme::~Theme() = default;

Theme *Theme::instance()
{
    // The guarded pointer turns null when the theme is destroyed, so a later call makes a new one
    // instead of returning a dangling pointer.
    if (!installed) {
        auto *preferences = new Preferences();
        installed = new Theme(preferences, nullptr, qApp);
        // The preferences must exist before the theme that reads them, so they become its child
        // only afterwards and are deleted with it.
        preferences->setParent(installed);
    }
    return installed;
}

void Theme::setInstance(Theme *theme)
{
    installed = theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    Theme *theme = instance();
    // Without this the QML engine would own the singleton and delete it on its own destruction,
    // while C++ may still use it.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

AppTheme::Choice Theme::appTheme() const
{
    return m_preferences->appTheme();
}

void Theme::setAppTheme(AppTheme::Choice choice)
{
    // Nothing is emitted here; the preferences' own change signal brings the new choice back to
    // this theme.
    m_preferences->setAppTheme(choice);
}

bool Theme::isDark(AppTheme::Choice choice, bool systemPrefersDark)
{
    switch (choice) {
    case AppTheme::Light:
        return false;
    case AppTheme::Dark:
        return true;
    case AppTheme::System:
        break;
    }
    return systemPrefersDark;
}

bool Theme::systemPrefersDark() const
{
    if (m_portal && m_portal->scheme())
        return *m_portal->scheme() == ColorSchemePortal::Scheme::Dark;
    // The value from construction, because the application palette has since been replaced by this
    // theme's and would only echo its last decision.
    return m_systemPaletteDark;
}

void Theme::update()
{
    const bool dark = isDark(appTheme(), systemPrefersDark());
    if (m_dark == dark)
        return;
    // Stored before the palette is applied, since palette() reads it, and announced last, so
    // handlers find both already new.
    m_dark = dark;
    applyPalette();
    Q_EMIT darkChanged();
}

void Theme::applyPalette() const
{
    QGuiApplication::setPalette(palette());
}

QPalette Theme::palette() const
{
    const auto color = [dark = m_dark](Palette::Role role) { return Palette::color(role, dark); };
    QPalette palette;
    palette.setColor(QPalette::Window, color(Palette::Window));
    palette.setColor(QPalette::WindowText, color(Palette::Text));
    palette.setColor(QPalette::Base, color(Palette::TextBackground));
    palette.setColor(QPalette::AlternateBase, color(Palette::ControlBackground));
    palette.setColor(QPalette::Text, color(Palette::Text));
    palette.setColor(QPalette::PlaceholderText, color(Palette::SecondaryText));
    palette.setColor(QPalette::Button, color(Palette::ControlBackground));
    palette.setColor(QPalette::ButtonText, color(Palette::Text));
    palette.setColor(QPalette::BrightText, color(Palette::Red));
    palette.setColor(QPalette::Highlight, color(Palette::Accent));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, color(Palette::Link));
    palette.setColor(QPalette::LinkVisited, color(Palette::Link));
    palette.setColor(QPalette::ToolTipBase, color(Palette::ControlBackground));
    palette.setColor(QPalette::ToolTipText, color(Palette::Text));
    palette.setColor(QPalette::Light, color(Palette::ControlBackground).lighter(110));
    palette.setColor(QPalette::Midlight, color(Palette::Separator).lighter(105));
    palette.setColor(QPalette::Mid, color(Palette::Separator));
    palette.setColor(QPalette::Dark, color(Palette::Separator).darker(120));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0, m_dark ? 160 : 60));
    const QColor disabledText = color(Palette::SecondaryText);
    // Setting a role without a group fills every group, so the disabled colours have to come after
    // the general ones or be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, color(Palette::Gray));
    return palette;
}
