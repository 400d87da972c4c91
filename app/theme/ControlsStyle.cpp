/*
 * Sets the Qt Quick Controls style and its fallback and installs the Return key filter, inside a
 * static's initialiser so it happens once per process.
 */
#include "theme/ControlsStyle.h"

#include "theme/ButtonPressKeys.h"

#include <QQuickStyle>

using namespace Qt::Literals::StringLiterals;

void ControlsStyle::select()
{
    static const bool selected = [] {
        QQuickStyle::setStyle(u"QuilloStyle"_s);
        // Whatever the style leaves out is Fusion's.
        QQuickStyle::setFallbackStyle(u"Fusion"_s);
        ButtonPressKeys::install();
        return true;
    }();
    Q_UNUSED(selected);
}
