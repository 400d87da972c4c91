#include "platform/LinkOpener.h"

#include <QDesktopServices>

bool LinkOpener::isOpenable(const QUrl &link)
{
    const QString scheme = link.scheme().toLower();
    if (!link.isValid())
        return false;
    if (scheme == u"mailto")
        return !link.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !link.host().isEmpty();
}

bool LinkOpener::open(const QUrl &link) const
{
    return isOpenable(link) && QDesktopServices::openUrl(link);
}
