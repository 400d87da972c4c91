// A sheet of the theme's shared pieces (avatars of every kind, ticks, shapes, the text
// colours, the backdrop, the buttons and the focus ring), and the popups in the
// program's style.

#include "QuilloApp.h"
#include "Screenshots.h"
#include "model/AppModel.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

// A small JPEG photo as the profile photos travel: a "data:" address.
QString samplePhoto()
{
    QImage image(96, 96, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 96, 96);
    gradient.setColorAt(0, QColor(0xF2A65A));
    gradient.setColorAt(1, QColor(0x5B3F8C));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(48, 38), 17, 17);
    painter.drawEllipse(QPointF(48, 100), 34, 30);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return u"data:image/jpeg;base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// Shows one of the sheets with its properties and takes it under `name`.
void showSheet(Screenshots &camera, const QString &file, const QVariantMap &properties, const QString &name)
{
    QuilloApp app({{}, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    QQmlComponent component(app.engine(), QUrl(u"qrc:/QuilloScreenshots/sheets/"_s + file));
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    if (!window)
        return camera.fail(component.errorString());
    window->show();
    window->requestActivate();
    camera.take(window, name);
}

void themeSheet(Screenshots &camera)
{
    QStringList symbols;
    for (const QString &file : QDir(u":/Quillo/theme/symbols"_s).entryList(QDir::Files))
        symbols.append(file.chopped(5)); // ".path"
    showSheet(camera, u"ThemeSheet.qml"_s, {{u"photo"_s, samplePhoto()}, {u"symbols"_s, symbols}}, u"theme-sheet"_s);
}

void popups(Screenshots &camera)
{
    showSheet(camera, u"PopupSheet.qml"_s, {{u"showsDialog"_s, false}}, u"popups"_s);
}

void popupDialog(Screenshots &camera)
{
    showSheet(camera, u"PopupSheet.qml"_s, {{u"showsDialog"_s, true}}, u"popups-dialog"_s);
}

const int registered = Screenshots::add(u"theme-sheet"_s, themeSheet) + Screenshots::add(u"popups"_s, popups)
                       + Screenshots::add(u"popups-dialog"_s, popupDialog);

} // namespace
