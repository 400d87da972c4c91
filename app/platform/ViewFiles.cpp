/*
 * Builds the qrc addresses of the program's QML; screen() goes through view(), so the resource
 * prefix stands in one place.
 */
#include "platform/ViewFiles.h"

using namespace Qt::Literals::StringLiterals;

QUrl ViewFiles::view(const QString &path)
{
    return QUrl(u"qrc:/Quillo/views/"_s + path);
}

QUrl ViewFiles::screen(AppModel::Screen screen)
{
    switch (screen) {
    case AppModel::Screen::SignIn:
        return view(u"login/LoginView.qml"_s);
    case AppModel::Screen::Connecting:
        return view(u"root/ConnectingView.qml"_s);
    case AppModel::Screen::ClientHome:
        return view(u"clienthome/ClientHomeView.qml"_s);
    case AppModel::Screen::Workspace:
        return view(u"workspace/ConversationsView.qml"_s);
    // Leaves the switch for the final return, which also covers a value outside the enumeration.
    case AppModel::Screen::Upgrade:
        break;
    }
    return view(u"root/UpgradeView.qml"_s);
}
