/*
 * Turns the single folder argument into a finished screenshot run: a wrong argument count exits
 * with 2, a folder that cannot be made with 1, and otherwise the run's own result is the exit
 * status.
 */
#include "QuilloApp.h"
#include "Screenshots.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuilloPlugin)

int main(int argc, char *argv[])
{
    QuilloApp::prepareApplication();
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: %s folder\n", qPrintable(arguments.value(0)));
        return 2;
    }
    QDir folder(arguments.at(1));
    if (!folder.mkpath(u"."_qs)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    return Screenshots::run(folder);
}
