/*
 * Links in the static QML plugin, then hands over to QuilloApp.
 */
#include "QuilloApp.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuilloPlugin)

int main(int argc, char *argv[])
{
    return QuilloApp::main(argc, argv);
}
