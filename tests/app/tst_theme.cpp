// The theme's rules: the appearance choice, the outlines of the shapes, the backdrop's
// dot grid, the avatar placeholder, where photos may come from, and server texts that
// the controls' style draws as written.

#include "QuickFinder.h"
#include "model/Preferences.h"
#include "theme/AppTheme.h"
#include "theme/AvatarPicture.h"
#include "theme/BubbleShape.h"
#include "theme/Chamfered.h"
#include "theme/ChatBackdrop.h"
#include "theme/ControlsStyle.h"
#include "theme/Palette.h"
#include "theme/PaintedTextureCache.h"
#include "theme/PhotoCache.h"
#include "theme/ShapePainting.h"
#include "theme/SvgPath.h"
#include "theme/Symbols.h"
#include "theme/Theme.h"

#include <QBuffer>
#include <QImage>
#include <QMetaEnum>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// One point per path element, in the order the path was built. A curve adds three, its two control
// points and its end, so the indexes tests use hold only for outlines made of straight lines.
QList<QPointF> corners(const QPainterPath &path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

// Makes a plain red square photo wholly in memory, encoded as PNG and then as Base64, so the tests
// need no picture file.
QString dataPhoto(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() writes through the device, so it must be open for writing first. What it
    // writes lands in `bytes`.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return u"data:image/png;base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// The relative luminance of an sRGB colour and the contrast of two, as WCAG defines them.
double luminance(const QColor &color)
{
    // Dark channels follow a straight line and the others a power curve, so black gives 0 and
    // white gives 1. Alpha is not read: colours are measured as if opaque.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor &one, const QColor &other)
{
    // The order of the two colours does not matter, since the lighter one is always put on top.
    // White against black gives 1.05 / 0.05 = 21, the highest ratio, and two equal colours give 1.
    // The 0.05 also keeps black from dividing by zero.
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// A bubble's outline: its colour and width.
using Border = std::pair<QColor, double>;

// The words QML source uses for Booleans, to be put into an item's text with arg().
QString qmlBoolean(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

// A white window showing what `items` describes in QML.
class ShownItems
{
public:
    // Builds the window and waits until it is exposed before returning. If the QML does not
    // compile, the component's errors go to the log; if the window is not exposed in time, it is
    // dropped again. Either way window() is null, so a test must check it before using it.
    explicit ShownItems(const QString &items)
    {
        // The Quillo module is looked up in the resources, so the path has to be there before the
        // component compiles its import.
        m_engine.addImportPath(u"qrc:/"_s);
        QQmlComponent component(&m_engine);
        component.setData((u"import QtQuick\nimport Quillo\n"
                           "Window { width: 260; height: 120; color: \"white\"; visible: true\n"_s
                           + items + u"\n}"_s)
                              .toUtf8(),
                          QUrl());
        // create() hands over an object without a parent, so the pointer owns the window from here
        // on.
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window)
            qWarning().noquote() << component.errorString();
        else if (!QTest::qWaitForWindowExposed(m_window.get()))
            m_window.reset();
    }

    // Null if it could not be shown.
    QQuickWindow *window() const { return m_window.get(); }

private:
    // Declared before the window because members are destroyed in reverse order: the window and
    // its items must go while their engine still lives.
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

// What shows `item` at 10,10 in a white window.
QString placed(const QString &item)
{
    // The margin matches the painter's translation in differenceFromPainted(). The wrapper also
    // adds a level to the item tree: the item under test is the first child of the content item's
    // first child.
    return u"Item { x: 10; y: 10; "_s + item + u" }"_s;
}

// How the window differs from what `paint` paints at 10,10 on white: empty if alike,
// allowing antialiased edges a few steps of difference.
QString differenceFromPainted(QQuickWindow *window, const std::function<void(QPainter &)> &paint)
{
    // Grabbing renders the window anew, so changes made to an item just before are in the picture.
    // One unit of an item is taken as one pixel of the grab, since the painter below is given no
    // scale.
    const QImage grabbed = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    QImage expected(grabbed.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the white of the window is filled in before
    // painting.
    expected.fill(Qt::white);
    {
        // The painter lives in its own scope so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&expected);
        painter.translate(10, 10);
        paint(painter);
    }
    // In steps out of 255, for each channel by itself: 200 against 203 passes, 200 against 204
    // does not.
    constexpr int tolerance = 3;
    for (int y = 0; y < grabbed.height(); ++y) {
        for (int x = 0; x < grabbed.width(); ++x) {
            // Rows are read from the top and the first mismatch ends the search. The position
            // reported is the window's, so 10,10 is the item's own top left corner. Alpha is not
            // compared.
            const QRgb one = grabbed.pixel(x, y), other = expected.pixel(x, y);
            if (std::abs(qRed(one) - qRed(other)) > tolerance || std::abs(qGreen(one) - qGreen(other)) > tolerance
                || std::abs(qBlue(one) - qBlue(other)) > tolerance)
                return u"at %1,%2: %3 shown, %4 painted"_s.arg(x).arg(y).arg(QColor(one).name(),
                                                                          QColor(other).name());
        }
    }
    return {};
}

// Every address the engine's network was asked for, from whichever thread asked.
class RecordingNetwork : public QQmlNetworkAccessManagerFactory
{
public:
    // The engine may call this from its loading threads as well, and each manager made here writes
    // into this one log. The factory must therefore outlive the engine that uses it.
    QNetworkAccessManager *create(QObject *parent) override { return new Manager(this, parent); }

    // Compares only the last part of the address, exactly and with its case. The lock is needed
    // because a manager may be appending from another thread at the same moment.
    bool wasAskedFor(const QString &fileName) const
    {
        QMutexLocker lock(&m_mutex);
        return std::any_of(m_asked.cbegin(), m_asked.cend(),
                           [&fileName](const QUrl &url) { return url.fileName() == fileName; });
    }

private:
    class Manager : public QNetworkAccessManager
    {
    public:
        Manager(RecordingNetwork *log, QObject *parent)
            : QNetworkAccessManager(parent)
            , m_log(log)
        {
        }

    protected:
        // Requests of each kind pass through this one virtual function, so recording here misses
        // none. The request is noted and then sent on as usual, so whether it succeeds makes no
        // difference to the log. The lock is released before the base class does its work.
        QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                     QIODevice *data) override
        {
            {
                QMutexLocker lock(&m_log->m_mutex);
                m_log->m_asked.append(request.url());
            }
            return QNetworkAccessManager::createRequest(operation, request, data);
        }

    private:
        RecordingNetwork *m_log;
    };

    // Mutable so that the const wasAskedFor() can lock it too.
    mutable QMutex m_mutex;
    QList<QUrl> m_asked;
};

} // namespace

// Qt Test finds the tests by their being private slots and runs them in this order. A slot ending
// in _data fills the table for the slot of the same name, which then runs once per row. A test
// that is not declared among these slots does not run.
class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once ahead of the tests. Qt Quick Controls settles on its style when the first controls
    // are loaded, so the choice cannot wait for a test that shows some.
    void initTestCase() { ControlsStyle::select(); }
    void rawValues_data();
    void rawValues();
    void appearance_data();
    void appearance();
    void switches_data();
    void switches();
    void chamferedCutsTheShorterSide();
    void bubbleCorners_data();
    void bubbleCorners();
    void bubbleColourChange_data();
    void bubbleColourChange();
    void bubbleFadeTurnsFromWhereItIs();
    void bubblePicture_data();
    void bubblePicture();
    void bubbleFollowsItsSize_data();
    void bubbleFollowsItsSize();
    void symbolPicture_data();
    void symbolPicture();
    void exclamationDotStandsApart_data();
    void exclamationDotStandsApart();
    void picturesAreShared_data();
    void picturesAreShared();
    void fadeKeepsFewPictures();
    void backdropDots_data();
    void backdropDots();
    void initials_data();
    void initials();
    void avatarColor_data();
    void avatarColor();
    void photoAddress_data();
    void photoAddress();
    void dataPhotos();
    void svgPaths_data();
    void svgPaths();
    void arcStartsItsOwnSubpath();
    void tooltipShowsAMarkedUpNameAsWritten();
    void textContrast_data();
    void textContrast();
    void edgeContrast_data();
    void edgeContrast();
    void disabledSymbols_data();
    void disabledSymbols();
};

// Only the exact lower-case words count as a choice. A different case, an empty text or an unknown
// word falls back to following the system.
void TestTheme::rawValues_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<AppTheme::Choice>("choice");

    QTest::newRow("system") << u"system"_s << AppTheme::System;
    QTest::newRow("light") << u"light"_s << AppTheme::Light;
    QTest::newRow("dark") << u"dark"_s << AppTheme::Dark;
    QTest::newRow("other case") << u"Dark"_s << AppTheme::System;
    QTest::newRow("empty") << u""_s << AppTheme::System;
    QTest::newRow("unknown") << u"sepia"_s << AppTheme::System;
}

void TestTheme::rawValues()
{
    QFETCH(QString, raw);
    QFETCH(AppTheme::Choice, choice);

    // The settings live in a file of their own in a folder that is removed afterwards, so the test
    // neither reads nor changes the user's preferences. The folder is declared first and so
    // outlasts the settings written in it.
    QTemporaryDir folder;
    auto settings = std::make_unique<QSettings>(folder.filePath(u"settings.ini"_s), QSettings::IniFormat);
    // Stored before Preferences takes over the settings, so the value is there whenever it is
    // read.
    settings->setValue(u"appTheme"_s, raw);
    Preferences preferences(std::move(settings));
    QCOMPARE(preferences.appTheme(), choice);
}

// The desktop's appearance counts only for System. Each explicit choice is tried against the
// opposite desktop, where ignoring the choice would show.
void TestTheme::appearance_data()
{
    QTest::addColumn<AppTheme::Choice>("choice");
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<bool>("dark");

    QTest::newRow("system, light desktop") << AppTheme::System << false << false;
    QTest::newRow("system, dark desktop") << AppTheme::System << true << true;
    QTest::newRow("light on a dark desktop") << AppTheme::Light << true << false;
    QTest::newRow("dark on a light desktop") << AppTheme::Dark << false << true;
}

void TestTheme::appearance()
{
    QFETCH(AppTheme::Choice, choice);
    QFETCH(bool, systemDark);
    QFETCH(bool, dark);
    QCOMPARE(Theme::isDark(choice, systemDark), dark);
}

void TestTheme::switches_data()
{
    QTest::addColumn<QString>("stored"); // "-" for absent
    QTest::addColumn<bool>("on");

    // The switches are on by default: a missing key and a text that is no Boolean both leave them
    // on.
    QTest::newRow("absent") << u"-"_s << true;
    QTest::newRow("true") << u"true"_s << true;
    // The INI format hands a stored Boolean back as text.
    QTest::newRow("false") << u"false"_s << false;
    QTest::newRow("not a Boolean") << u"forse"_s << true;
}

void TestTheme::switches()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"settings.ini"_s);
    // The writer exists only inside this block. Its destructor writes the file, so the values are
    // on disk before Preferences opens the same path. For "-" nothing is written and no file
    // exists yet.
    if (stored != u"-") {
        QSettings writer(path, QSettings::IniFormat);
        for (const QString &key : {u"notificationsEnabled"_s, u"notificationPreview"_s, u"notificationSound"_s})
            writer.setValue(key, stored);
    }
    Preferences preferences(std::make_unique<QSettings>(path, QSettings::IniFormat));
    QCOMPARE(preferences.notificationsEnabled(), on);
    QCOMPARE(preferences.notificationPreview(), on);
    QCOMPARE(preferences.notificationSound(), on);

    // A switch written by the settings reads back the same after a restart.
    QSignalSpy changed(&preferences, &Preferences::notificationSoundChanged);
    // The first call turns the switch over and must signal once. The second sets what is already
    // set, so the count has to stay at 1.
    preferences.setNotificationSound(!on);
    QCOMPARE(changed.size(), 1);
    preferences.setNotificationSound(!on);
    QCOMPARE(changed.size(), 1);
    // A second Preferences on the same path reads the value back. QSettings objects open on one
    // file within a process see each other's changes, so the first one need not be closed before
    // this.
    QCOMPARE(Preferences(std::make_unique<QSettings>(path, QSettings::IniFormat)).notificationSound(), !on);
}

void TestTheme::chamferedCutsTheShorterSide()
{
    // The cut is the fraction times the shorter side: 0.26 × 40 = 10.4. The points run clockwise
    // from the left end of the top edge, so the first two are 10.4 and 40 - 10.4 = 29.6 along it.
    const QList<QPointF> square = corners(Chamfered{0.26}.path(QRectF(0, 0, 40, 40)));
    QCOMPARE(square.at(0), QPointF(10.4, 0));
    QCOMPARE(square.at(1), QPointF(29.6, 0));
    QCOMPARE(square.at(2), QPointF(40, 10.4));
    // The height of 40 is now the shorter side, so the cut stays at 10.4 and the top edge ends at
    // 100 - 10.4 = 89.6. Taking the width would have cut 26. Point 7, the last corner, is the
    // upper end of the left edge.
    const QList<QPointF> wide = corners(Chamfered{0.26}.path(QRectF(0, 0, 100, 40)));
    QCOMPARE(wide.at(1), QPointF(89.6, 0));
    QCOMPARE(wide.at(7), QPointF(0, 10.4));
}

// At most one corner is cut: the bottom right of one's own bubble or the bottom left of somebody
// else's, and only when cutsCorner is set.
void TestTheme::bubbleCorners_data()
{
    QTest::addColumn<bool>("isMine");
    QTest::addColumn<bool>("cutsCorner");
    QTest::addColumn<bool>("bottomRightCut");
    QTest::addColumn<bool>("bottomLeftCut");

    QTest::newRow("mine, last of a run") << true << true << true << false;
    QTest::newRow("theirs, last of a run") << false << true << false << true;
    QTest::newRow("mine, inside a run") << true << false << false << false;
    QTest::newRow("theirs, inside a run") << false << false << false << false;
}

void TestTheme::bubbleCorners()
{
    QFETCH(bool, isMine);
    QFETCH(bool, cutsCorner);
    QFETCH(bool, bottomRightCut);
    QFETCH(bool, bottomLeftCut);

    // 30 high: the radius of 17 shrinks to 15; the cut of 9 stays.
    const QRectF frame(0, 0, 200, 30);
    // With a radius of 15 the bottom right corner turns around 185,15. The probe at 199,21.5 lies
    // 14 across and 6.5 down from there, about 15.4 away, so a rounded corner leaves it out. The
    // cut runs from 200,21 to 191,30, where x + y is 221; the probe adds up to 220.5 and so lies
    // inside it.
    const QPainterPath path = BubbleShape{isMine, cutsCorner, 17, 9}.path(frame);
    // A point that the straight cut keeps and a rounded corner of radius 15 leaves out.
    QCOMPARE(path.contains(QPointF(199, 21.5)), bottomRightCut);
    // The same probe mirrored to the left edge.
    QCOMPARE(path.contains(QPointF(1, 21.5)), bottomLeftCut);
    // The top corners are always rounded.
    QVERIFY(!path.contains(QPointF(1, 8.5)));
    // The top probes mirror the bottom ones. A cut of 9 at the top left would run where x + y is 9
    // and keep 1,8.5, which adds up to 9.5, so a top corner cut by mistake fails here.
    QVERIFY(!path.contains(QPointF(199, 8.5)));
    // The cut runs exactly 9 along each edge.
    if (bottomRightCut)
        QVERIFY(corners(path).contains(QPointF(191, 30)));
    // Looks for the cut's end on the bottom edge: 9 from the left here, and 200 - 9 = 191 for the
    // right one above.
    if (bottomLeftCut)
        QVERIFY(corners(path).contains(QPointF(9, 30)));
}

namespace {

// Allows one step per channel for rounding in the interpolation. Alpha is not looked at.
bool near(const QColor &color, int red, int green, int blue)
{
    return std::abs(color.red() - red) <= 1 && std::abs(color.green() - green) <= 1
           && std::abs(color.blue() - blue) <= 1;
}

} // namespace

// A colour change fades only if fading is on and the item is already complete. While the engine is
// still making it, a new colour is its initial value and has to apply at once.
void TestTheme::bubbleColourChange_data()
{
    QTest::addColumn<bool>("fades");
    QTest::addColumn<bool>("whileMade");
    QTest::addColumn<bool>("fadesIn");

    QTest::newRow("fading, once made") << true << false << true;
    QTest::newRow("fading off") << false << false << false;
    QTest::newRow("fading, while being made") << true << true << false;
}

void TestTheme::bubbleColourChange()
{
    QFETCH(bool, fades);
    QFETCH(bool, whileMade);
    QFETCH(bool, fadesIn);

    // Needs no window, as only the property and its animation are looked at. The first colour is
    // set while fading is not yet switched on, so red is in place before the change under test.
    BubbleBackground bubble;
    bubble.setColor(Qt::red);
    bubble.setFades(fades);
    // As the QML engine makes it.
    auto &making = static_cast<QQmlParserStatus &>(bubble);
    if (whileMade)
        making.classBegin();
    // In the third row this falls between classBegin() and componentComplete(), where the initial
    // values of a QML object are set.
    bubble.setColor(Qt::blue);
    if (whileMade)
        making.componentComplete();

    // The animation is found as a child of the bubble. Where no fade is expected, it may be
    // missing altogether or be there and stopped.
    auto *fade = bubble.findChild<QVariantAnimation *>();
    if (!fadesIn) {
        QCOMPARE(bubble.color(), QColor(Qt::blue));
        QVERIFY(!fade || fade->state() == QAbstractAnimation::Stopped);
        return;
    }
    QVERIFY(fade);
    // The fade has been started, but the colour has not yet left its starting point.
    QCOMPARE(bubble.color(), QColor(Qt::red));
    QSignalSpy repaints(&bubble, &BubbleBackground::shapeChanged);
    // Paused so that only setCurrentTime() moves it. A running clock would make the colours
    // checked below depend on the machine's speed.
    fade->pause();
    // Halfway through, the easing gives 1 - 0.5³ = 0.875. Red falls to 255 × 0.125, about 32, and
    // blue rises to 255 × 0.875, about 223.
    fade->setCurrentTime(200);
    // Half of the 400 ms in, easing out (cubic) has gone seven eighths of the way.
    QVERIFY2(near(bubble.color(), 32, 0, 223), qPrintable(bubble.color().name()));
    QVERIFY(!repaints.isEmpty());
    // Reaching the full duration stops the animation by itself, even from a pause, and leaves the
    // exact final colour.
    fade->setCurrentTime(400);
    QCOMPARE(bubble.color(), QColor(Qt::blue));
    QCOMPARE(fade->state(), QAbstractAnimation::Stopped);
}

// A new colour in the middle of a fade turns it there, without a jump.
void TestTheme::bubbleFadeTurnsFromWhereItIs()
{
    BubbleBackground bubble;
    bubble.setColor(Qt::red);
    bubble.setFades(true);
    bubble.setColor(Qt::blue);
    // This pointer serves for the second fade as well, so the bubble has to turn the same
    // animation round rather than make another.
    auto *fade = bubble.findChild<QVariantAnimation *>();
    QVERIFY(fade);
    fade->pause();
    fade->setCurrentTime(200);
    const QColor between = bubble.color();

    bubble.setColor(Qt::green);
    // The second fade starts from the colour on show, about 32,0,223, and not from red or blue.
    QCOMPARE(bubble.color(), between);
    // The new colour has set the animation running again, so it is paused once more before being
    // moved by hand.
    fade->pause();
    // Seven eighths of the way from 32,0,223 to 0,255,0: red 32 / 8 = 4, green 255 × 0.875, about
    // 223, and blue 223 / 8, about 28.
    fade->setCurrentTime(200);
    QVERIFY2(near(bubble.color(), 4, 223, 28), qPrintable(bubble.color().name()));
    fade->setCurrentTime(400);
    QCOMPARE(bubble.color(), QColor(Qt::green));
}

// The sizes go from a bubble barely larger than its corners to a tall one, since that decides how
// the corners fit and how much is left between them.
void TestTheme::bubblePicture_data()
{
    QTest::addColumn<bool>("isMine");
    QTest::addColumn<bool>("cutsCorner");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<Border>("border");

    const QColor blue(0x2B, 0x6C, 0xE0);
    const QColor grey(0xEE, 0xEE, 0xF0);
    const Border faint(QColor::fromRgbF(0, 0, 0, 0.07f), 0.5);
    const Border none(Qt::transparent, 0.0);
    // One line of text: the radius of 17 shrinks to half the height.
    QTest::newRow("mine, last, one line") << true << true << QSize(200, 30) << blue << faint;
    // At 34 high, half the height is exactly 17, so this is the lowest bubble that keeps its full
    // radius.
    QTest::newRow("theirs, last, one line") << false << true << QSize(200, 34) << grey << faint;
    QTest::newRow("mine, inside, one line") << true << false << QSize(160, 30) << blue << faint;
    QTest::newRow("theirs, inside, tall") << false << false << QSize(220, 100) << grey << faint;
    QTest::newRow("mine, last, tall") << true << true << QSize(220, 100) << blue << faint;
    QTest::newRow("theirs, last, tall") << false << true << QSize(220, 100) << grey << faint;
    // Narrower than two corners: the width clamps the radius.
    QTest::newRow("mine, last, narrow") << true << true << QSize(30, 90) << blue << faint;
    // At 18 high the radius comes down to 9, so the rounded corners fill the whole height and
    // leave no straight side between them.
    QTest::newRow("theirs, inside, small") << false << false << QSize(22, 18) << grey << none;
    QTest::newRow("outlined") << true << true << QSize(180, 60) << blue << Border(QColor(0xFF, 0xC1, 0x07), 2.0);
    // A half transparent fill shows up pieces that overlap: they would be blended twice and come
    // out stronger than an outline painted once.
    QTest::newRow("see-through") << false << true << QSize(120, 50) << QColor::fromRgbF(0.9f, 0.1f, 0.1f, 0.5f)
                                 << none;
}

// The bubble, pieced together from a small picture, looks as the whole outline painted.
void TestTheme::bubblePicture()
{
    QFETCH(bool, isMine);
    QFETCH(bool, cutsCorner);
    QFETCH(QSize, size);
    QFETCH(QColor, fill);
    QFETCH(Border, border);

    // The colours are written with their alpha in front, the order in which QML reads eight
    // digits. Without it the faint border and the see-through fill would turn opaque.
    const QString item = u"BubbleBackground { width: %1; height: %2; isMine: %3; cutsCorner: %4; radius: 17;"
                         " cut: 9; color: \"%5\"; borderColor: \"%6\"; borderWidth: %7 }"_s
                             .arg(size.width())
                             .arg(size.height())
                             .arg(qmlBoolean(isMine), qmlBoolean(cutsCorner), fill.name(QColor::HexArgb),
                                  border.first.name(QColor::HexArgb))
                             .arg(border.second);
    const ShownItems shown(placed(item));
    QVERIFY(shown.window());
    // The expected picture is the complete outline painted in one go with the same values, so a
    // seam, a gap or a stretched corner in the item shows as a difference.
    const QString difference = differenceFromPainted(shown.window(), [&](QPainter &painter) {
        paintShape(&painter, BubbleShape{isMine, cutsCorner, 17, 9}.path(QRectF(QPointF(), size)), fill,
                   border.first, border.second);
    });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A bubble that grows from one line to several, or from nothing, is redrawn whole.
void TestTheme::bubbleFollowsItsSize_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");

    QTest::newRow("one line to three") << QSize(200, 30) << QSize(200, 80);
    QTest::newRow("three lines to one") << QSize(200, 80) << QSize(120, 30);
    QTest::newRow("from nothing") << QSize(0, 0) << QSize(150, 60);
}

void TestTheme::bubbleFollowsItsSize()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);

    const ShownItems shown(placed(u"BubbleBackground { width: %1; height: %2; isMine: true; cutsCorner: true;"
                                  " radius: 17; cut: 9; color: \"#2b6ce0\" }"_s.arg(from.width())
                                      .arg(from.height())));
    QVERIFY(shown.window());
    // Renders a first frame at the old size. Without it the bubble would be drawn for the first
    // time at its new size, and nothing left over from the old one could show.
    QVERIFY(!shown.window()->grabWindow().isNull());
    // Goes through the content item to the wrapper made by placed(), then to the bubble inside it.
    auto *bubble = shown.window()->contentItem()->childItems().constFirst()->childItems().constFirst();
    // Only the size changes. The comparison below grabs the next frame, which has to show the
    // whole bubble at the new size.
    bubble->setSize(to);
    const QString difference = differenceFromPainted(shown.window(), [&](QPainter &painter) {
        paintShape(&painter, BubbleShape{true, true, 17, 9}.path(QRectF(QPointF(), to)), QColor(0x2B, 0x6C, 0xE0),
                   Qt::transparent, 0.0);
    });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestTheme::symbolPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("color");

    QTest::newRow("tick, stroked") << u"checkmark"_s << QSize(14, 14) << QColor(0x2B, 0x6C, 0xE0);
    QTest::newRow("filled") << u"xmark.circle.fill"_s << QSize(16, 16) << QColor(0x33, 0x33, 0x33);
    // The area is not square, so the symbol has to be placed in the same way by the item and by
    // Symbols::paint().
    QTest::newRow("wide, centred") << u"gearshape"_s << QSize(40, 22) << QColor(0x80, 0x20, 0x20);
    QTest::newRow("large") << u"person.3.fill"_s << QSize(64, 64) << QColor(0x10, 0x90, 0x40);
}

void TestTheme::symbolPicture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QColor, color);

    const Symbols::Symbol symbol = Symbols::symbol(name);
    // An empty path would leave both pictures white, and the comparison would pass without showing
    // anything.
    QVERIFY(!symbol.path.isEmpty());
    const QString item = u"SymbolItem { width: %1; height: %2; name: \"%3\"; color: \"%4\" }"_s.arg(size.width())
                             .arg(size.height())
                             .arg(name, color.name());
    const ShownItems shown(placed(item));
    QVERIFY(shown.window());
    const QString difference = differenceFromPainted(shown.window(), [&](QPainter &painter) {
        Symbols::paint(&painter, symbol, size, color);
    });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// markX is the middle of the exclamation mark in the symbol's own coordinates. It is turned into a
// pixel column for each size.
void TestTheme::exclamationDotStandsApart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("markX"); // on the symbols' grid

    QTest::newRow("connection banner") << u"wifi.exclamationmark"_s << 16 << 20.25;
    QTest::newRow("connection banner, smaller") << u"wifi.exclamationmark"_s << 14 << 20.25;
    QTest::newRow("session expired") << u"clock.badge.exclamationmark"_s << 16 << 20.25;
}

// At the size it is drawn, an exclamation mark ends in a dot of its own: down the
// mark's middle, the stem's ink, a line of pixels the symbol leaves (almost) bare, then
// the dot's ink.
void TestTheme::exclamationDotStandsApart()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(double, markX);

    const Symbols::Symbol symbol = Symbols::symbol(name);
    QVERIFY(!symbol.path.isEmpty());
    // Starts out fully transparent, so that afterwards a pixel's alpha is the amount of ink on it.
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        Symbols::paint(&painter, symbol, QSizeF(size, size), Qt::black);
    }
    // Scales the mark's middle from the grid to the picture and drops the fraction, which gives
    // the column of pixels that the middle falls in.
    const int column = int(markX * size / Symbols::gridSize);
    QList<int> ink;
    for (int y = 0; y < size; ++y)
        ink.append(qAlpha(picture.pixel(column, y)));
    // The thresholds are relative to this, since a thin stem may not fill its column completely.
    const int strongest = *std::max_element(ink.cbegin(), ink.cend());
    // The runs of rows inked at half the strongest or more, top to bottom.
    QList<std::pair<int, int>> runs;
    // With a strongest ink of 200, a row of 100 counts as inked and one of 99 does not. Rows that
    // follow one another lengthen the last run, and a gap starts a new one. If nothing was
    // painted, the zeros all count and form a single run, which fails the check for two.
    for (int y = 0; y < size; ++y) {
        if (ink.at(y) * 2 < strongest)
            continue;
        if (!runs.isEmpty() && runs.last().second == y - 1)
            runs.last().second = y;
        else
            runs.append({y, y});
    }
    // Stem and dot are the last two runs. Other parts of the symbol may cross the column higher up
    // and add runs before them, so more than two are accepted.
    QVERIFY2(runs.size() >= 2, qPrintable(u"%1 inked runs"_s.arg(runs.size())));
    const auto [stemTop, stemBottom] = runs.at(runs.size() - 2);
    const auto [dotTop, dotBottom] = runs.last();
    // Both differences are one less than the number of rows, so comparing them compares the
    // lengths. The stem has to be longer than the dot.
    QVERIFY2(stemBottom - stemTop > dotBottom - dotTop,
             qPrintable(u"stem %1 to %2, dot %3 to %4"_s.arg(stemTop).arg(stemBottom).arg(dotTop).arg(dotBottom)));
    // Looks only at the rows between the two runs. There is at least one, because runs without a
    // row between them would have been joined.
    const int bare = *std::min_element(ink.cbegin() + stemBottom + 1, ink.cbegin() + dotTop);
    // One row in the gap with at most an eighth of the strongest ink is enough. With a strongest
    // of 255, a row of 31 passes and one of 32 does not.
    QVERIFY2(bare * 8 <= strongest, qPrintable(u"the gap is %1 of %2 inked"_s.arg(bare).arg(strongest)));
}

void TestTheme::picturesAreShared_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("textures");

    // The colour is left open here, and the size, side and cut are left open in the bubble's text,
    // so that each row varies just what it is about.
    const QString symbol = u"SymbolItem { width: 16; height: 16; name: \"checkmark\"; color: \"%1\" }"_s;
    const QString bubble = u"BubbleBackground { width: %1; height: %2; isMine: %3; cutsCorner: %4;"
                           " radius: 17; cut: 9; color: \"#2b6ce0\" }"_s;
    const auto bubbles = [&bubble](QSize one, QSize other, bool isMine = true, bool otherIsMine = true,
                                   bool cuts = true) {
        return bubble.arg(one.width()).arg(one.height()).arg(qmlBoolean(isMine), qmlBoolean(cuts)) + u"\n"_s
               + bubble.arg(other.width()).arg(other.height()).arg(qmlBoolean(otherIsMine), qmlBoolean(cuts));
    };
    QTest::newRow("symbols alike") << symbol.arg(u"#333333"_s) + u"\n"_s + symbol.arg(u"#333333"_s) << 1;
    QTest::newRow("symbols of two colours") << symbol.arg(u"#333333"_s) + u"\n"_s + symbol.arg(u"#2b6ce0"_s) << 2;
    // The straight stretch between the corners can be drawn at different lengths from the same
    // picture, so neither the width nor, for tall bubbles, the height calls for a new one.
    QTest::newRow("bubbles of two widths") << bubbles({200, 60}, {90, 60}) << 1;
    QTest::newRow("tall bubbles of two heights") << bubbles({200, 60}, {200, 95}) << 1;
    // Here the height limits the radius: half of 30 is 15 and half of 32 is 16, so the corners
    // differ and each bubble needs its own picture.
    QTest::newRow("one-line bubbles of two heights") << bubbles({200, 30}, {200, 32}) << 2;
    // The cut is on the right in one and on the left in the other. Without a cut, as in the next
    // row, the two outlines are the same and share a picture.
    QTest::newRow("mine and theirs, cut") << bubbles({200, 60}, {200, 60}, true, false) << 2;
    QTest::newRow("mine and theirs, inside a run") << bubbles({200, 60}, {200, 60}, true, false, false) << 1;
}

// Items that look alike show one texture between them.
void TestTheme::picturesAreShared()
{
    QFETCH(QString, items);
    QFETCH(int, textures);

    const ShownItems shown(u"Column { "_s + items + u" }"_s);
    QVERIFY(shown.window());
    // A frame is rendered before counting, so that both items have been drawn by then.
    QVERIFY(!shown.window()->grabWindow().isNull());
    QCOMPARE(PaintedTextureCache::size(shown.window()), textures);
}

// Every step of a colour fade paints another picture; only the recent ones are kept.
void TestTheme::fadeKeepsFewPictures()
{
    // Placed straight in the window without the wrapper, so the bubble is the content item's first
    // child and its middle is at 50,30.
    const ShownItems shown(u"BubbleBackground { width: 100; height: 60; radius: 17 }"_s);
    QQuickWindow *window = shown.window();
    QVERIFY(window);
    QQuickItem *bubble = window->contentItem()->childItems().constFirst();
    // Makes 201 different colours, from 0,0,255 to 200,0,55. Each is grabbed so that it is really
    // drawn and not passed over by the next one.
    for (int step = 0; step <= 200; ++step) {
        bubble->setProperty("color", QColor(step, 0, 255 - step));
        QVERIFY(!window->grabWindow().isNull());
    }
    // Far fewer than the 201 colours shown may remain. The last check makes sure that the picture
    // in use is not among those dropped.
    const qsizetype kept = PaintedTextureCache::size(window);
    QVERIFY2(kept <= 64, qPrintable(QString::number(kept)));
    QCOMPARE(window->grabWindow().pixelColor(50, 30), QColor(200, 0, 55));
}

// Centres start at 1 and follow every 18, as long as they are less than the length. 37 is left out
// at a length of 37 and drawn at 38; a length of 1 has no dot and one of 1.5 has the first.
void TestTheme::backdropDots_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<QList<double>>("centres");

    QTest::newRow("37") << 37.0 << QList<double>{1, 19};
    QTest::newRow("38") << 38.0 << QList<double>{1, 19, 37};
    QTest::newRow("1") << 1.0 << QList<double>{};
    QTest::newRow("1.5") << 1.5 << QList<double>{1};
}

void TestTheme::backdropDots()
{
    QFETCH(double, length);
    QFETCH(QList<double>, centres);
    QCOMPARE(ChatBackdrop::dotCentres(length), centres);
}

// The first letters of the first two words, in capitals. Blanks, tabs and ampersands separate
// words and give no letter themselves, and a name without words becomes a question mark.
void TestTheme::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");

    QTest::newRow("three words") << u"alpha beta gamma"_s << u"AB"_s;
    QTest::newRow("one word in blanks") << u"  Marco  "_s << u"M"_s;
    QTest::newRow("ampersand between") << u"Ferri & Figli"_s << u"FF"_s;
    QTest::newRow("ampersand joined") << u"Ferri&Figli"_s << u"FF"_s;
    QTest::newRow("empty") << u""_s << u"?"_s;
    QTest::newRow("blanks and ampersands") << u" & & "_s << u"?"_s;
    QTest::newRow("accent") << u"élise dubois"_s << u"ÉD"_s;
    QTest::newRow("tab separates") << u"Anna\tBianchi"_s << u"AB"_s;
}

void TestTheme::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(AvatarPicture::initials(name), initials);
}

void TestTheme::avatarColor_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QColor>("color");

    // Fixed pairs of seed and colour. Reordering the palette or choosing from it in another way
    // would give people a different colour, and these rows would fail.
    QTest::newRow("empty") << u""_s << QColor(0x2F7F86);
    QTest::newRow("a") << u"a"_s << QColor(0x8A6D1F);
    QTest::newRow("abc") << u"abc"_s << QColor(0x7A4FA0);
}

void TestTheme::avatarColor()
{
    QFETCH(QString, seed);
    QFETCH(QColor, color);
    // The expected colour for "abc" is also the palette's entry 3, which is checked directly
    // below.
    QCOMPARE(AvatarPicture::color(seed), color);
    // The same in both appearances.
    QCOMPARE(Palette::avatarPalette().at(3), QColor(0x7A4FA0));
}

// An empty address means that the photo is refused. A server path takes the host and port of the
// chat server, with wss becoming https and ws becoming http. A complete https address is kept as
// it is.
void TestTheme::photoAddress_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("address");

    const QString path = u"/avatars/u1.jpg"_s;
    QTest::newRow("wss server path") << path << u"wss://chat.example:8443/ws"_s
                                     << u"https://chat.example:8443/avatars/u1.jpg"_s;
    QTest::newRow("ws server path") << path << u"ws://chat.example/ws"_s << u"http://chat.example/avatars/u1.jpg"_s;
    // Without its leading slash the text is neither a server path nor a complete address, so it is
    // refused.
    QTest::newRow("path without slash") << u"avatars/u1.jpg"_s << u"wss://chat.example/ws"_s << u""_s;
    QTest::newRow("no server") << path << u""_s << u""_s;
    // Only the two web socket schemes have a counterpart to fetch from, so a server with another
    // scheme gives no address.
    QTest::newRow("demonstration server") << path << u"local://demo/ws"_s << u""_s;
    QTest::newRow("https address") << u"https://cdn.example/a.png"_s << u"wss://chat.example/ws"_s
                                   << u"https://cdn.example/a.png"_s;
    // Plain http is accepted only from the host of the chat server, and only if the chat itself
    // runs over ws. This row has another host; the next has the right host, but the chat is on
    // wss.
    QTest::newRow("http elsewhere") << u"http://cdn.example/a.png"_s << u"ws://chat.example/ws"_s << u""_s;
    QTest::newRow("http from a wss server") << u"http://chat.example/a.png"_s << u"wss://chat.example/ws"_s << u""_s;
    QTest::newRow("http from the ws server") << u"http://chat.example/a.png"_s << u"ws://chat.example/ws"_s
                                             << u"http://chat.example/a.png"_s;
    // The prefix test is exact: this is taken as a server path and has no slash.
    QTest::newRow("capital scheme") << u"HTTPS://cdn.example/a.png"_s << u"wss://chat.example/ws"_s << u""_s;
    QTest::newRow("other scheme") << u"file:///etc/passwd"_s << u"wss://chat.example/ws"_s << u""_s;
    // The sign @ is not in the Base64 alphabet.
    QTest::newRow("undecodable data") << u"data:image/png;base64,@@"_s << u"wss://chat.example/ws"_s << u""_s;
    QTest::newRow("no photo") << u""_s << u"wss://chat.example/ws"_s << u""_s;
}

void TestTheme::photoAddress()
{
    QFETCH(QString, photo);
    QFETCH(QString, origin);
    QFETCH(QString, address);
    // An empty QUrl turns into an empty text, so the refused rows are compared in the same way as
    // the others.
    QCOMPARE(PhotoCache::resolvePhotoURL(photo, QUrl(origin)).toString(), address);
}

void TestTheme::dataPhotos()
{
    PhotoCache cache;
    // Watches from before the first request, so the signal cannot be missed.
    QSignalSpy loaded(&cache, &PhotoCache::loaded);
    const QString photo = dataPhoto(600);
    QVERIFY(cache.image(photo, {}).isNull()); // decoded off the UI thread
    QVERIFY(loaded.wait());
    // The second request finds the decoded picture in the cache. The server is left empty, as a
    // photo that carries its own data needs none.
    const QImage image = cache.image(photo, {});
    // The photo was 600 by 600. What the cache keeps has both sides at largestSide.
    QCOMPARE(image.size(), QSize(PhotoCache::largestSide, PhotoCache::largestSide));

    // A line break makes the Base64 invalid; too many bytes are refused undecoded.
    QString broken = photo;
    // Puts the line break among the Base64 characters, past the comma, so the header stays valid
    // and only the data is wrong.
    broken.insert(broken.indexOf(u',') + 10, u'\n');
    QVERIFY(cache.image(broken, {}).isNull());
    // Four characters stand for three bytes. Dividing first loses at most two bytes, and the 8
    // extra characters add six, so the data is always over the limit: a limit of 302 would give
    // 408 characters, or 306 bytes. The letter A is valid Base64, so the size is all there is to
    // refuse.
    const QString huge = u"data:image/jpeg;base64,"_s + QString(PhotoCache::photoByteLimit / 3 * 4 + 8, u'A');
    QVERIFY(cache.image(huge, {}).isNull());
    // A refusal must not turn into a picture later either, so no further signal may come within
    // 300 ms.
    QVERIFY(!loaded.wait(300));
}

void TestTheme::svgPaths_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QRectF>("bounds"); // null: not path data

    QTest::newRow("lines") << u"M2 3 L10 3 L10 9 Z"_s << QRectF(2, 3, 8, 6);
    // Pairs of numbers after a move are lines, relative ones here: from 2,3 to 10,3 and then 10,9,
    // the same shape as the row above.
    QTest::newRow("relative, implicit lines") << u"m2 3 8 0 0 6z"_s << QRectF(2, 3, 8, 6);
    // Goes from 1,1 to 5,1, then 5,7, 3,7 and 3,4, so the box spans 1 to 5 across and 1 to 7 down.
    QTest::newRow("horizontal and vertical") << u"M1 1 H5 V7 h-2 v-3"_s << QRectF(1, 1, 4, 6);
    QTest::newRow("circle of two arcs") << u"M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 Z"_s << QRectF(3, 3, 18, 18);
    QTest::newRow("half circle, sweeping") << u"M0 10 A10 10 0 0 1 20 10"_s << QRectF(0, 0, 20, 10);
    // Each arc flag is a single digit and needs no separator, so "0120" reads as the flags 0 and 1
    // and then the number 20.
    QTest::newRow("flags run into numbers") << u"M0 10a10 10 0 0120 0"_s << QRectF(0, 0, 20, 10);
    // The ends are 10 apart, which a radius of 1 cannot span. It grows to 5, the least that can,
    // and the arc becomes a half circle.
    QTest::newRow("radius too small grows") << u"M0 0 A1 1 0 0 1 10 0"_s << QRectF(0, -5, 10, 5);
    QTest::newRow("quarter, off centre") << u"M7 3 A4 4 0 0 1 11 7"_s << QRectF(7, 3, 4, 4);
    // Half the chord is 9.5, so the centre lies √(13.6² - 9.5²), about 9.732, below it. The arc
    // rises 13.6 - 9.732 = 3.868 above its ends, to 5.332.
    QTest::newRow("wifi arc") << u"M2.5 9.2 A13.6 13.6 0 0 1 21.5 9.2"_s << QRectF(2.5, 5.332, 19, 3.868);
    // Turned by 90 degrees, the radius of 10 runs down and the one of 5 across. The ends are a
    // full height of 20 apart, so half the ellipse is drawn.
    QTest::newRow("rotated ellipse") << u"M0 0 A10 5 90 0 1 0 20"_s << QRectF(0, 0, 5, 20);
    // The control points are 10 down, but the curve itself only gets to 7.5, halfway along.
    QTest::newRow("cubic") << u"M0 0 C0 10 10 10 10 0"_s << QRectF(0, 0, 10, 7.5);
    QTest::newRow("numbers with exponents") << u"M1e1 0 L-1.5e0 2"_s << QRectF(-1.5, 0, 11.5, 2);
    // The second number of the line is missing. The text is refused as a whole, without keeping
    // the part that could be read.
    QTest::newRow("missing number") << u"M2 3 L10"_s << QRectF();
    QTest::newRow("unknown command") << u"M2 3 X4 4"_s << QRectF();
    QTest::newRow("numbers first") << u"2 3"_s << QRectF();
}

void TestTheme::svgPaths()
{
    QFETCH(QString, data);
    QFETCH(QRectF, bounds);

    const auto path = parseSvgPath(data);
    // A null rectangle in the table stands for a refusal, so a result is expected exactly when the
    // bounds are not null.
    QCOMPARE(path.has_value(), !bounds.isNull());
    if (!path)
        return;
    // boundingRect() measures the curve itself and not its control points, which the cubic row
    // depends on. The comparison allows 0.01, since arcs are approximated by curves.
    const QRectF found = path->boundingRect();
    QVERIFY2(std::abs(found.left() - bounds.left()) < 0.01 && std::abs(found.top() - bounds.top()) < 0.01
                 && std::abs(found.width() - bounds.width()) < 0.01
                 && std::abs(found.height() - bounds.height()) < 0.01,
             qPrintable(u"%1,%2 %3x%4"_s.arg(found.left()).arg(found.top()).arg(found.width()).arg(found.height())));
}

void TestTheme::arcStartsItsOwnSubpath()
{
    // A magnifying glass: handle, then the lens. Nothing joins the two.
    const auto path = parseSvgPath(u"M15.8 15.8 L21 21 M3 10.5 A7.5 7.5 0 1 0 18 10.5"_s);
    // Also keeps the lines below from reading an empty result.
    QVERIFY(path);
    // Counts the starts of subpaths. A line drawn from the handle to the lens would take the place
    // of the second move and leave only one.
    int moves = 0;
    for (int i = 0; i < path->elementCount(); ++i)
        moves += path->elementAt(i).isMoveTo() ? 1 : 0;
    QCOMPARE(moves, 2);
    QVERIFY(path->elementAt(2).isMoveTo());
    // Elements 0 and 1 are the handle's move and line, so element 2 has to be the move to where
    // the lens begins.
    QCOMPARE(QPointF(path->elementAt(2)), QPointF(3, 10.5));
}

// The reported case: the remove button of a member whose name holds tags. Its tooltip
// must show the name as written and fetch nothing on hover.
void TestTheme::tooltipShowsAMarkedUpNameAsWritten()
{
    // Holds two kinds of markup: bold text, which would change how the name looks, and an image,
    // which would cause a request. The label is given to the button as a property, so its
    // quotation marks need no escaping in the QML text.
    const QString label = uR"(Togli <b>x</b><img src="http://127.0.0.1:1/x.png"> dal gruppo)"_s;
    // Declared before the engine, which does not own its factory, so that it is still there when
    // the engine is destroyed.
    RecordingNetwork network;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    // Set before the components are loaded, so that their requests already go through the
    // recording managers.
    engine.setNetworkAccessManagerFactory(&network);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Quillo\n"
                      "Window { width: 320; height: 200; visible: true\n"
                      "  IconButton { anchors.centerIn: parent; symbol: \"minus.circle\"; label: \"\" } }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    QVERIFY2(window, qPrintable(component.errorString()));
    QQuickItem *button = window->contentItem()->childItems().constFirst();
    button->setProperty("label", label);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // Hovering over the button's middle is what brings up the tooltip.
    QTest::mouseMove(window, QuickFinder::centre(button));
    QQuickItem *shown = nullptr;
    // The tooltip takes a moment to open, so the search is repeated until it succeeds. It looks
    // for a text item that holds the label exactly as written, tags included.
    QTRY_VERIFY((shown = QuickFinder::find(window->contentItem(), [&label](QQuickItem *item) {
                     return item->inherits("QQuickText") && item->property("text").toString() == label;
                 })));
    // The default format of a Text guesses whether its content is markup, and these tags would
    // make it say yes. The format has to be plain text explicitly.
    QCOMPARE(shown->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(!window->grabWindow().isNull());

    // A text that does mean markup, shown after the tooltip: once its image has been
    // asked for, the tooltip's would have been too.
    QQmlComponent marked(&engine);
    // This text keeps the default format, so its tag is taken as an image. It uses the same engine
    // and so the same log, which also shows that the recording works.
    marked.setData(R"(import QtQuick
Text { text: "<img src=\"http://127.0.0.1:1/control.png\">" })",
                   QUrl());
    std::unique_ptr<QObject> control(marked.create());
    // Puts the text into the window's scene. This sets only the visual parent: the pointer above
    // still owns the item and deletes it before the window.
    qobject_cast<QQuickItem *>(control.get())->setParentItem(window->contentItem());
    // The order matters: the absence of x.png means something only once a later request has been
    // seen.
    QTRY_VERIFY(network.wasAskedFor(u"control.png"_s));
    QVERIFY(!network.wasAskedFor(u"x.png"_s));
}

void TestTheme::textContrast_data()
{
    QTest::addColumn<int>("text"); // a palette role, or -1 for white
    QTest::addColumn<int>("background");

    // The enumeration's own names title the rows, so a failure says which two roles clash.
    const QMetaEnum roles = QMetaEnum::fromType<Palette::Role>();
    // Adds one row for each background under the given text colour. White is no role of the
    // palette, so -1 stands for it here and in the test.
    const auto add = [&roles](int text, const QList<Palette::Role> &backgrounds) {
        for (const Palette::Role background : backgrounds) {
            QTest::addRow("%s on %s", text < 0 ? "White" : roles.valueToKey(text), roles.valueToKey(background))
                << text << int(background);
        }
    };
    using P = Palette;
    // Where the screens write each text colour: windows, sidebar, chat backdrop, bubbles,
    // cards and popups, fields, the soft accent of selections and marks, the banner.
    add(P::Text, {P::Window, P::Sidebar, P::Backdrop, P::Surface, P::MyBubble, P::ControlBackground,
                  P::TextBackground, P::AccentSoft, P::Banner, P::Highlight});
    add(P::SecondaryText, {P::Window, P::Sidebar, P::Backdrop, P::Surface, P::MyBubble, P::ControlBackground,
                           P::TextBackground, P::AccentSoft});
    add(P::TertiaryText, {P::Window, P::Sidebar, P::Backdrop, P::AccentSoft});
    add(P::AccentText, {P::Window, P::Sidebar, P::Backdrop, P::Surface, P::MyBubble, P::ControlBackground,
                        P::TextBackground, P::AccentSoft});
    add(P::Link, {P::Window, P::Backdrop, P::Surface, P::MyBubble, P::ControlBackground});
    add(P::BannerLink, {P::Banner});
    add(P::MySecondary, {P::MyBubble});
    add(P::RedText, {P::Window, P::Backdrop, P::Surface, P::ControlBackground, P::TextBackground, P::AccentSoft});
    add(P::OrangeText, {P::Window, P::Surface});
    add(P::OnlineText, {P::Window});
    // White is written on the filled shapes, so it is measured against their fills. A pair missing
    // from this table is not measured, so a text colour put on a new background needs a row here.
    add(-1, {P::Accent, P::RedFill});
}

// Every text reads at 4.5:1 at least (WCAG AA) on what it is written on, in both
// appearances.
void TestTheme::textContrast()
{
    QFETCH(int, text);
    QFETCH(int, background);

    // One row covers both appearances. The first failure ends it, so a light ratio that is too low
    // is reported before the dark one is measured.
    for (const bool dark : {false, true}) {
        const QColor foreground = text < 0 ? QColor(Qt::white) : Palette::color(Palette::Role(text), dark);
        const double ratio = contrast(foreground, Palette::color(Palette::Role(background), dark));
        // The exact ratio is compared and only the message is rounded, so 4.497 fails although it
        // is printed as 4.50.
        QVERIFY2(ratio >= 4.5, qPrintable(u"%1: %2:1"_s.arg(dark ? u"dark"_s : u"light"_s).arg(ratio, 0, 'f', 2)));
    }
}

void TestTheme::edgeContrast_data()
{
    QTest::addColumn<int>("shape"); // a palette role, or -1 for white
    QTest::addColumn<int>("background");

    const QMetaEnum roles = QMetaEnum::fromType<Palette::Role>();
    // Works as in textContrast_data(), with -1 again for white.
    const auto add = [&roles](int shape, const QList<Palette::Role> &backgrounds) {
        for (const Palette::Role background : backgrounds) {
            QTest::addRow("%s on %s", shape < 0 ? "White" : roles.valueToKey(shape), roles.valueToKey(background))
                << shape << int(background);
        }
    };
    using P = Palette;
    // The outline of the active search match, against the backdrop outside the bubble
    // and the bubble's fill inside it; a destructive button's red on the sheet; a
    // switch's track, on or off, on its card, and its white knob on the track.
    add(P::HighlightEdge, {P::Backdrop, P::Surface, P::MyBubble});
    add(P::RedFill, {P::Window});
    add(P::Accent, {P::Surface});
    add(P::SwitchOff, {P::Surface});
    add(-1, {P::Accent, P::SwitchOff});
}

// What marks a shape or a state stands out at 3:1 at least (WCAG's non-text contrast)
// from what it is drawn on, in both appearances.
void TestTheme::edgeContrast()
{
    QFETCH(int, shape);
    QFETCH(int, background);

    for (const bool dark : {false, true}) {
        const QColor foreground = shape < 0 ? QColor(Qt::white) : Palette::color(Palette::Role(shape), dark);
        const double ratio = contrast(foreground, Palette::color(Palette::Role(background), dark));
        // The same measure as for texts, with the lower limit of 3: a pair at 3.5 passes here and
        // would fail as text.
        QVERIFY2(ratio >= 3, qPrintable(u"%1: %2:1"_s.arg(dark ? u"dark"_s : u"light"_s).arg(ratio, 0, 'f', 2)));
    }
}

// Only the background varies. The two symbol colours compared with it are the same in each row.
void TestTheme::disabledSymbols_data()
{
    QTest::addColumn<int>("background");

    const QMetaEnum roles = QMetaEnum::fromType<Palette::Role>();
    // Where the symbol buttons stand: bars, the sidebar, cards and fields.
    for (const Palette::Role background :
         {Palette::Window, Palette::Sidebar, Palette::Surface, Palette::ControlBackground, Palette::TextBackground})
        QTest::addRow("%s", roles.valueToKey(background)) << int(background);
}

// A symbol button that cannot be used is seen, yet stays under the 3:1 of what can be
// used, in both appearances; an enabled one meets it.
void TestTheme::disabledSymbols()
{
    QFETCH(int, background);

    for (const bool dark : {false, true}) {
        const QColor behind = Palette::color(Palette::Role(background), dark);
        const double disabled = contrast(Palette::color(Palette::Disabled, dark), behind);
        // SecondaryText serves as the colour of an enabled symbol.
        const double enabled = contrast(Palette::color(Palette::SecondaryText, dark), behind);
        // Put together before the check, so that a failure shows both ratios whichever of them is
        // out of range.
        const QString figures = u"%1: %2:1 disabled, %3:1 enabled"_s.arg(dark ? u"dark"_s : u"light"_s)
                                    .arg(disabled, 0, 'f', 2)
                                    .arg(enabled, 0, 'f', 2);
        // Disabled symbols have a range, from 1.5 up to but not including 3, so making them
        // stronger can fail as well as making them fainter: 2.9 passes and 3.0 does not.
        QVERIFY2(disabled >= 1.5 && disabled < 3 && enabled >= 3, qPrintable(figures));
    }
}

// Makes the application object and runs the slots. The class is declared in a source file, so the
// code moc generates for it has to be included after it, as the next line does.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
