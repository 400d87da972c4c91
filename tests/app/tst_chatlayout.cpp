// Where the chat screen puts things, in the real program at the sizes a user gives its
// window, driven by real keys, clicks and wheel turns: nothing of the list is drawn over
// the header or the search bar, in the workspace and the client home, after a reply, a
// resize or a scroll; the message field grows by whole lines, and the newest message
// stays above the composer however tall it gets; the date over a bubble leaves the text
// around it readable; the search's match and a quoted message come to the middle of where
// messages are seen; the receipts popover and the quick reactions fit their content and
// stay over the messages; the focus ring goes around a message's chips; a narrow chat
// keeps a short sentence on one line; the client home holds its messages and its
// composer in one column.

#include "AwaitTask.h"
#include "ProgramFixture.h"
#include "QuickFinder.h"
#include "QuilloApp.h"
#include "WindowDriver.h"
#include "controllers/MessageInfoModel.h"
#include "controllers/TimelineModel.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"
#include "theme/Palette.h"
#include "theme/Theme.h"
#include "text/DateLabels.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;
using ProgramFixture::conversationTitled;
using ProgramFixture::openComposer;
using ProgramFixture::unreachableSession;

namespace {

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Resizes the window and waits until its content has taken the new size.
bool resized(QQuickWindow *window, QSize size)
{
    window->resize(size);
    return QTest::qWaitFor([&] { return window->contentItem()->size() == QSizeF(size); });
}

// One notch of the mouse wheel, towards older messages, over the middle of `item`.
void wheelUp(QQuickWindow *window, QQuickItem *item)
{
    const QPointF over = sceneRect(item).center();
    QWheelEvent notch(over, window->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &notch);
}

// The demonstration of `role` in the main window, active and of `size`; for the client,
// once it has left its group, which leaves it the client home.
std::unique_ptr<QuilloApp> demo(Role role, QSize size = QSize(1180, 760))
{
    auto app = std::make_unique<QuilloApp>(QuilloApp::Options{unreachableSession, false});
    if (!app->start() || AwaitTask::failureOf(app->model()->startDemo(role)))
        return nullptr;
    AppModel *model = app->model();
    if (!QTest::qWaitFor([&] { return model->screen() == AppModel::Screen::Workspace; }))
        return nullptr;
    if (role == Role::Client) {
        ChatSession *session = model->session();
        const QString group = conversationTitled(session->state(), u"Cantiere via Roma"_s);
        if (group.isEmpty() || AwaitTask::failureOf(session->leaveGroup(group))
            || !QTest::qWaitFor([&] { return model->screen() == AppModel::Screen::ClientHome; }))
            return nullptr;
    }
    QQuickWindow *window = app->windows()->mainWindow();
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window) || !resized(window, size))
        return nullptr;
    return app;
}

// The row key of a message, as the chat screen names its bubble.
QString bubbleName(AppModel *model, const ChatMessage &message)
{
    const bool mine = message.authorID == model->session()->me()->id;
    return u"message-"_s + TimelineModel::messageKey(mine, message.authorID, message.clientID);
}

ChatMessage newestMessage(AppModel *model, const QString &conversationID)
{
    return model->session()->state().messagesIn(conversationID).constLast();
}

ChatMessage messageWithText(AppModel *model, const QString &conversationID, const QString &text)
{
    for (const ChatMessage &message : model->session()->state().messagesIn(conversationID)) {
        if (message.text == text)
            return message;
    }
    return {};
}

// The staff's demonstration in a low window, 1100 by 520, the keyboard in the message
// field of the conversation with Edilizia Rinaldi.
std::unique_ptr<QuilloApp> writingToRinaldi(QQuickItem **field)
{
    auto app = demo(Role::Staff, QSize(1100, 520));
    if (app)
        *field = openComposer(WindowDriver(app->windows()->mainWindow()), u"Edilizia Rinaldi S.r.l."_s);
    return *field ? std::move(app) : nullptr;
}

// Types `lines` lines into the focused field, a line break between two.
void typeLines(const WindowDriver &ui, int lines)
{
    for (int line = 1; line <= lines; ++line) {
        if (line > 1)
            ui.press(Qt::Key_Return, Qt::ShiftModifier);
        ui.type(u"riga "_s + QString::number(line));
    }
}

// What the window shows above the list, across the list's width: the header, and the
// search bar while it is open.
QImage aboveTheList(QQuickWindow *window, QQuickItem *list)
{
    const QRectF area = sceneRect(list);
    const QImage drawn = window->grabWindow();
    const qreal ratio = drawn.devicePixelRatio();
    return drawn.copy(QRectF(area.left() * ratio, 0, area.width() * ratio, area.top() * ratio).toRect());
}

// Whether the rows of the list leave what stands above it alone: the window drawn with
// them and drawn without them look the same there.
bool nothingOfTheListAbove(QQuickWindow *window, QQuickItem *list)
{
    QQuickTest::qWaitForPolish(window);
    auto *view = list->property("view").value<QQuickItem *>();
    const QImage shown = aboveTheList(window, list);
    view->setVisible(false);
    const QImage bare = aboveTheList(window, list);
    view->setVisible(true);
    return !shown.isNull() && shown == bare;
}

// The list's row item of the newest message and, while someone is typing, the typing
// row below it: both must stand above the composer for a reader at the bottom.
bool newestAboveTheComposer(const WindowDriver &ui, AppModel *model, const QString &conversationID)
{
    QQuickItem *composer = ui.named(u"composer"_s);
    QQuickItem *newest = ui.named(bubbleName(model, newestMessage(model, conversationID)));
    if (!composer || !newest)
        return false;
    const qreal top = sceneRect(composer).top();
    QQuickItem *typing = ui.named(u"typingRow"_s);
    return sceneRect(newest).bottom() <= top + 0.5 && (!typing || sceneRect(typing).bottom() <= top + 0.5);
}

// The scroll area the message field shows its text in.
QQuickItem *fieldViewport(QQuickItem *field)
{
    for (QQuickItem *item = field->parentItem(); item; item = item->parentItem()) {
        if (item->inherits("QQuickFlickable"))
            return item;
    }
    return nullptr;
}

// The height of a line as the field lays its text out: from the top of its first line
// to the top of its second.
qreal laidOutLineHeight(QQuickItem *field)
{
    const int secondLine = field->property("text").toString().indexOf(u'\n') + 1;
    QRectF first, second;
    QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
    QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, second), Q_ARG(int, secondLine));
    return second.top() - first.top();
}

// Moves the keyboard up the messages from the newest until it is on `name`.
bool focusMessage(const WindowDriver &ui, const QString &name)
{
    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    for (int step = 0; step < 20; ++step) {
        QQuickTest::qWaitForPolish(ui.window());
        QQuickItem *focused = ui.window()->activeFocusItem();
        if (focused && focused->objectName() == name)
            return true;
        ui.press(Qt::Key_Up);
    }
    return false;
}


// Waits until the list has stopped moving: its place the same over a quarter of a second.
bool listSettles(QQuickItem *list)
{
    auto *view = list->property("view").value<QQuickItem *>();
    qreal last = -1e9;
    int still = 0;
    return QTest::qWaitFor(
        [&] {
            QTest::qWait(50);
            const qreal now = view->property("contentY").toDouble();
            still = qAbs(now - last) < 0.01 ? still + 1 : 0;
            last = now;
            return still >= 5;
        },
        5000);
}

// Where messages are seen: between the list's top (below the header and the search bar)
// and the composer's.
QRectF messageArea(const WindowDriver &ui)
{
    const QRectF list = sceneRect(ui.named(u"chatList"_s));
    return QRectF(list.left(), list.top(), list.width(), sceneRect(ui.named(u"composer"_s)).top() - list.top());
}

// Whether `bubble` stands in the middle of where messages are seen or, where the list
// cannot scroll so far, whole in that area with the list at the end it reached.
QString offTheMiddle(const WindowDriver &ui, QQuickItem *bubble)
{
    QQuickItem *list = ui.named(u"chatList"_s);
    const QRectF area = messageArea(ui);
    const QRectF shown = sceneRect(bubble);
    const qreal off = shown.center().y() - area.center().y();
    if (qAbs(off) <= 2)
        return {};
    auto *view = list->property("view").value<QQuickItem *>();
    const bool atBottom = list->property("distanceToBottom").toDouble() <= 1;
    const bool atTop = view->property("contentY").toDouble() - list->property("topY").toDouble() <= 1;
    if (area.contains(shown) && ((off > 0 && atBottom) || (off < 0 && atTop)))
        return {};
    return u"the message's middle %1 px off the middle of %2 px seen"_s.arg(off).arg(area.height());
}

// The emoji `emoji` as drawn by a text inside what the sheets and menus show.
QQuickItem *drawnEmoji(const WindowDriver &ui, const QString &emoji)
{
    return ui.sheets().find(
        [&](QQuickItem *item) { return item->inherits("QQuickText") && item->property("text").toString() == emoji; });
}

// The quick reactions of a message, opened with the pointer from its react button.
QQuickItem *openPicker(const WindowDriver &ui, QQuickItem *message)
{
    auto *bubble = message->property("frame").value<QQuickItem *>();
    QTest::mouseMove(ui.window(), QuickFinder::centre(bubble));
    QQuickItem *react = ui.waitFor([&] { return QuickFinder::byObjectName(message, u"reactButton"_s); });
    if (!react || !QTest::qWaitFor([&] { return react->parentItem()->opacity() == 1.0; }))
        return nullptr;
    QTest::mouseMove(ui.window(), QuickFinder::centre(react));
    ui.click(react);
    QQuickItem *picker = ui.waitFor([&] { return ui.sheets().named(u"reactionPicker"_s); });
    if (!picker || !QTest::qWaitFor([&] { return picker->parentItem()->opacity() == 1.0; }))
        return nullptr;
    QQuickTest::qWaitForPolish(ui.window());
    return picker->parentItem();
}
} // namespace

class TestChatLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void nothingOfTheListOverTheHeader_data();
    void nothingOfTheListOverTheHeader();
    void fieldGrowsByWholeLines();
    void newestStaysAboveTheComposer_data();
    void newestStaysAboveTheComposer();
    void nothingShowsAroundTheField();
    void resizingKeepsTheNewestInView_data();
    void resizingKeepsTheNewestInView();
    void dateLeavesTheMessageReadable();
    void receiptsPopoverFitsItsContent_data();
    void receiptsPopoverFitsItsContent();
    void reactionPickerStaysOverTheMessages_data();
    void reactionPickerStaysOverTheMessages();
    void focusRingFollowsTheCutCorner();
    void focusRingGoesAroundTheChips();
    void reactionMenuDrawsEmojiAsThePicker();
    void narrowChatKeepsShortSentencesWhole();
    void jumpsCentreTheMessage_data();
    void jumpsCentreTheMessage();
    void clientHomeHoldsOneColumn();
};

void TestChatLayout::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

void TestChatLayout::nothingOfTheListOverTheHeader_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("title");
    QTest::newRow("workspace") << int(Role::Staff) << u"Edilizia Rinaldi S.r.l."_s;
    QTest::newRow("client home") << int(Role::Client) << QString();
}

// A conversation longer than a low window: after a message sent and answered, after the
// window is narrowed and widened again, after one turn of the wheel and with the search
// bar open, the header and the search bar show nothing of the messages.
void TestChatLayout::nothingOfTheListOverTheHeader()
{
    QFETCH(int, role);
    QFETCH(QString, title);

    const std::unique_ptr<QuilloApp> app = demo(Role(role), QSize(1100, 520));
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QQuickWindow *window = ui.window();
    QVERIFY(openComposer(ui, title));
    const QString conversationID = model->visibleConversationID();
    QVERIFY(!conversationID.isEmpty());
    QQuickItem *list = ui.named(u"chatList"_s);
    QVERIFY(list);

    typeLines(ui, 5);
    ui.press(Qt::Key_Return);
    const QString myID = model->session()->me()->id;
    QTRY_VERIFY_WITH_TIMEOUT(newestMessage(model, conversationID).authorID != myID
                                 && ui.named(bubbleName(model, newestMessage(model, conversationID))),
                             15000);
    QTRY_VERIFY(list->property("distanceToBottom").toDouble() <= 1.0);
    QVERIFY(nothingOfTheListAbove(window, list));

    QVERIFY(resized(window, QSize(860, 520)));
    QVERIFY(nothingOfTheListAbove(window, list));
    QVERIFY(resized(window, QSize(1100, 520)));
    QVERIFY(nothingOfTheListAbove(window, list));

    auto *view = list->property("view").value<QQuickItem *>();
    const qreal before = view->property("contentY").toDouble();
    wheelUp(window, list);
    QTRY_VERIFY(view->property("contentY").toDouble() < before);
    QVERIFY(nothingOfTheListAbove(window, list));

    ui.press(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(ui.waitFor([&] { return ui.named(u"searchField"_s); }));
    QVERIFY(nothingOfTheListAbove(window, list));
}

// The field grows a whole line at a time up to eight, then scrolls rather than grow,
// never showing a line cut through.
void TestChatLayout::fieldGrowsByWholeLines()
{
    const std::unique_ptr<QuilloApp> app = demo(Role::Staff);
    QVERIFY(app);
    WindowDriver ui(app->windows()->mainWindow());
    QQuickItem *field = openComposer(ui, u"Studio Conti"_s);
    QVERIFY(field);
    QQuickItem *viewport = fieldViewport(field);
    QVERIFY(viewport);

    ui.type(u"riga 1"_s);
    QQuickTest::qWaitForPolish(ui.window());
    const qreal oneLine = viewport->height();
    for (int lines = 2; lines <= 10; ++lines) {
        ui.press(Qt::Key_Return, Qt::ShiftModifier);
        ui.type(u"riga "_s + QString::number(lines));
        QQuickTest::qWaitForPolish(ui.window());
        const qreal line = laidOutLineHeight(field);
        QVERIFY(line > 0);
        QVERIFY2(qAbs(oneLine - line) < 0.5, qPrintable(u"one line shows in %1 px, a line is %2"_s.arg(oneLine).arg(line)));
        const qreal shown = viewport->height();
        const qreal expected = std::min(lines, 8) * line;
        QVERIFY2(qAbs(shown - expected) < 0.5,
                 qPrintable(u"%1 lines: %2 px shown, %3 px wanted"_s.arg(lines).arg(shown).arg(expected)));
    }
    // Beyond eight it scrolls, to the last line typed.
    QVERIFY(viewport->property("contentHeight").toDouble() > viewport->height());
    QVERIFY(viewport->property("contentY").toDouble() > 0);
}

void TestChatLayout::newestStaysAboveTheComposer_data()
{
    QTest::addColumn<QString>("growth");
    QTest::newRow("eight lines") << u"lines"_s;
    QTest::newRow("a reply's banner") << u"reply"_s;
    QTest::newRow("over the limit") << u"limit"_s;
}

// A reader at the bottom keeps seeing the newest message above the composer while the
// composer grows: with its lines, with the banner of a reply, with the warning of a text
// over the limit, and again after a message sent that way is answered.
void TestChatLayout::newestStaysAboveTheComposer()
{
    QFETCH(QString, growth);

    QQuickItem *field = nullptr;
    const std::unique_ptr<QuilloApp> app = writingToRinaldi(&field);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    const QString conversationID = model->visibleConversationID();
    QQuickItem *list = ui.named(u"chatList"_s);
    QQuickItem *composer = ui.named(u"composer"_s);
    QVERIFY(list && composer);
    QTRY_VERIFY(newestAboveTheComposer(ui, model, conversationID));
    const qreal low = composer->height();

    if (growth == u"lines"_s) {
        typeLines(ui, 8);
    } else if (growth == u"reply"_s) {
        ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
        ui.press(Qt::Key_Menu);
        QQuickItem *reply = ui.waitFor([&] { return ui.sheets().withText(u"Rispondi"_s); });
        QVERIFY(reply);
        for (int step = 0; step < 6 && !reply->property("highlighted").toBool(); ++step)
            ui.press(Qt::Key_Down);
        ui.press(Qt::Key_Return);
        QTRY_VERIFY(field->hasActiveFocus());
        typeLines(ui, 3);
    } else {
        QString text;
        while (text.size() < 4012)
            text += u"Le misure della vetrina sono in allegato. "_s;
        QGuiApplication::clipboard()->setText(text.left(4012));
        ui.press(Qt::Key_V, Qt::ControlModifier);
        QQuickItem *warning = ui.waitFor([&] { return ui.named(u"overLimit"_s); });
        QVERIFY(warning);
        // In the composer's own stack, above its field.
        QVERIFY(sceneRect(composer).contains(sceneRect(warning)));
        QVERIFY(sceneRect(warning).bottom() <= sceneRect(fieldViewport(field)).top());
    }
    QTRY_VERIFY(composer->height() > low + 40);
    QTRY_VERIFY(newestAboveTheComposer(ui, model, conversationID));
    QVERIFY(list->property("atBottom").toBool());
    if (growth == u"limit"_s)
        return;

    // Sent; the field grows again while the other side is writing, and once it has
    // answered.
    const QString myID = model->session()->me()->id;
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(newestMessage(model, conversationID).authorID == myID);
    QVERIFY(ui.waitFor([&] { return ui.named(u"typingRow"_s); }));
    const qreal typingDistance = list->property("distanceToBottom").toDouble();
    QTRY_VERIFY(list->property("distanceToBottom").toDouble() < typingDistance);
    if (growth == u"lines"_s) {
        // Left to itself, the list brings the typing row whole into view.
        QTRY_VERIFY(list->property("distanceToBottom").toDouble() <= 1.0);
        QVERIFY(newestAboveTheComposer(ui, model, conversationID));
    }
    typeLines(ui, 4);
    QTRY_VERIFY(newestAboveTheComposer(ui, model, conversationID));
    QVERIFY(list->property("atBottom").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(newestMessage(model, conversationID).authorID != myID, 15000);
    ui.press(Qt::Key_Return, Qt::ShiftModifier);
    ui.type(u"ancora"_s);
    QTRY_VERIFY(newestAboveTheComposer(ui, model, conversationID));
    QVERIFY(list->property("atBottom").toBool());
    // Just above it: the typing row has gone with its room.
    QQuickItem *answer = ui.named(bubbleName(model, newestMessage(model, conversationID)));
    QTRY_VERIFY(sceneRect(composer).top() - sceneRect(answer).bottom() <= 16);
}

// A long message scrolled up a notch passes behind the composer: around the field and
// below it only the chat's backdrop shows, none of the message.
void TestChatLayout::nothingShowsAroundTheField()
{
    QQuickItem *field = nullptr;
    const std::unique_ptr<QuilloApp> app = writingToRinaldi(&field);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QQuickWindow *window = ui.window();
    const QString conversationID = model->visibleConversationID();
    typeLines(ui, 16);
    ui.press(Qt::Key_Return);
    QQuickItem *list = ui.named(u"chatList"_s);
    QTRY_VERIFY(newestMessage(model, conversationID).seq > 0 && list->property("distanceToBottom").toDouble() <= 1.0);

    auto *view = list->property("view").value<QQuickItem *>();
    wheelUp(window, list);
    QTRY_VERIFY(!view->property("moving").toBool() && list->property("distanceToBottom").toDouble() > 60);
    QQuickTest::qWaitForPolish(window);

    QQuickItem *composer = ui.named(u"composer"_s);
    QQuickItem *box = fieldViewport(field)->parentItem();
    while (box && !box->inherits("QQuickScrollView"))
        box = box->parentItem();
    QVERIFY(box && box->parentItem());
    const QRectF input = sceneRect(box->parentItem()).adjusted(-2, -2, 2, 2);
    const QRectF send = sceneRect(ui.named(u"sendButton"_s)).adjusted(-2, -2, 2, 2);
    const QImage drawn = window->grabWindow();
    const QColor backdrop = Palette::color(Palette::Backdrop, Theme::instance()->isDark());
    const QRect strip = sceneRect(composer).adjusted(0, 10, 0, 0).toRect();
    int others = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = strip.left(); x <= strip.right(); ++x) {
            if (input.contains(QPointF(x, y)) || send.contains(QPointF(x, y)))
                continue;
            const QColor pixel = drawn.pixelColor(QPoint(x, y) * drawn.devicePixelRatio());
            if (qAbs(pixel.red() - backdrop.red()) + qAbs(pixel.green() - backdrop.green())
                    + qAbs(pixel.blue() - backdrop.blue()) > 6)
                ++others;
        }
    }
    QCOMPARE(others, 0);
}

void TestChatLayout::resizingKeepsTheNewestInView_data()
{
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("then");
    // Lines of a message sent first; none: as the conversation opened.
    QTest::addColumn<int>("lines");
    QTest::newRow("lower") << QSize(1100, 760) << QSize(1100, 520) << 12;
    QTest::newRow("narrowed and widened") << QSize(860, 520) << QSize(1100, 520) << 12;
    QTest::newRow("higher") << QSize(1100, 520) << QSize(1100, 760) << 12;
    QTest::newRow("narrowest, as opened") << QSize(720, 520) << QSize(1100, 520) << 0;
}

// A reader at the bottom of a long conversation stays there while the window changes
// size.
void TestChatLayout::resizingKeepsTheNewestInView()
{
    QFETCH(QSize, first);
    QFETCH(QSize, then);
    QFETCH(int, lines);

    QQuickItem *field = nullptr;
    const std::unique_ptr<QuilloApp> app = writingToRinaldi(&field);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    const QString conversationID = model->visibleConversationID();
    if (lines > 0) {
        typeLines(ui, lines);
        ui.press(Qt::Key_Return);
    }
    QQuickItem *list = ui.named(u"chatList"_s);
    QTRY_VERIFY(list->property("distanceToBottom").toDouble() <= 1.0 && newestAboveTheComposer(ui, model, conversationID));

    for (const QSize &size : {first, then}) {
        QVERIFY(resized(ui.window(), size));
        QTRY_VERIFY(newestAboveTheComposer(ui, model, conversationID));
        QVERIFY(list->property("atBottom").toBool());
    }
}

// The full date that shows when the pointer rests on a bubble leaves the bubble and its
// author's name in sight.
void TestChatLayout::dateLeavesTheMessageReadable()
{
    const std::unique_ptr<QuilloApp> app = demo(Role::Staff);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QVERIFY(ui.click(ui.withText(u"Studio Conti"_s)));
    const QString conversationID = conversationTitled(model->session()->state(), u"Studio Conti"_s);
    const ChatMessage answer = messageWithText(model, conversationID, u"Ottimo, buon lavoro!"_s);
    QQuickItem *message = ui.waitFor([&] { return ui.named(bubbleName(model, answer)); });
    QVERIFY(message);
    auto *bubble = message->property("frame").value<QQuickItem *>();
    QQuickItem *author = QuickFinder::byObjectName(message, u"authorLine"_s);
    QVERIFY(bubble && author);
    QCOMPARE(author->property("text").toString(), u"Marco Bellini"_s);

    QTest::mouseMove(ui.window(), QuickFinder::centre(bubble));
    const QString label = DateLabels::fullDateTimeLabel(answer.sentAt);
    QQuickItem *text = ui.waitFor([&] { return ui.sheets().withText(label); });
    QVERIFY(text);
    QQuickItem *date = text->parentItem();
    QTRY_COMPARE(date->opacity(), 1.0);
    QVERIFY(!sceneRect(date).intersects(sceneRect(bubble)));
    QVERIFY(!sceneRect(date).intersects(sceneRect(author)));
}

void TestChatLayout::receiptsPopoverFitsItsContent_data()
{
    QTest::addColumn<QSize>("size");
    // Empty: the long message itself.
    QTest::addColumn<QString>("text");
    // Sent first: a long message of so many lines, which puts the earlier ones further up,
    // or as many short ones.
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("shortOnes");
    QTest::addColumn<bool>("searching");
    // The session stopped: the receipts fail.
    QTest::addColumn<bool>("offline");
    const QSize tall(1180, 760);
    const QSize low(1100, 520);
    const QString top = u"Buongiorno Paolo, sì: le stiamo guardando adesso."_s;
    const QString newest = u"Tutto chiaro, a giovedì"_s;
    QTest::newRow("at the top") << tall << top << 16 << 0 << false << false;
    QTest::newRow("among others") << tall << u"Entro domani le mandiamo il preventivo aggiornato."_s << 0 << 0 << false
                                  << false;
    QTest::newRow("the newest") << tall << newest << 0 << 0 << false << false;
    QTest::newRow("after short ones") << tall << newest << 0 << 6 << false << false;
    QTest::newRow("low, the newest") << low << newest << 0 << 0 << false << false;
    QTest::newRow("low, at the top, searching") << low << top << 16 << 0 << true << false;
    QTest::newRow("low, a long message") << low << QString() << 16 << 0 << false << false;
    QTest::newRow("low, failed") << low << newest << 0 << 0 << false << true;
}

// "Info messaggio…" from an own message's menu: a card 300 wide and as high as what it
// shows, loaded or failed, just above or below the bubble and pointing at it where there
// is room, and always inside where messages are seen: never over the header, the search
// bar or the composer.
void TestChatLayout::receiptsPopoverFitsItsContent()
{
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(int, shortOnes);
    QFETCH(bool, searching);
    QFETCH(bool, offline);

    const std::unique_ptr<QuilloApp> app = demo(Role::Staff, size);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QQuickItem *field = openComposer(ui, u"Edilizia Rinaldi S.r.l."_s);
    QVERIFY(field);
    const QString conversationID = model->visibleConversationID();
    if (lines > 0) {
        typeLines(ui, lines);
        ui.press(Qt::Key_Return);
        QTRY_VERIFY(newestMessage(model, conversationID).text.startsWith(u"riga 1\n"_s)
                    && newestMessage(model, conversationID).seq > 0);
        if (text.isEmpty())
            text = newestMessage(model, conversationID).text;
    }
    for (int number = 1; number <= shortOnes; ++number) {
        ui.type(u"ok "_s + QString::number(number));
        ui.press(Qt::Key_Return);
    }
    if (messageWithText(model, conversationID, text).seq == 0) {
        ui.type(text);
        ui.press(Qt::Key_Return);
        QTRY_VERIFY(messageWithText(model, conversationID, text).seq > 0);
    }
    if (searching) {
        ui.press(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(ui.waitFor([&] { return ui.named(u"searchField"_s); }));
        QVERIFY(ui.click(field));
        QTRY_VERIFY(field->hasActiveFocus());
    }
    if (offline)
        model->session()->stop();
    const QString name = bubbleName(model, messageWithText(model, conversationID, text));
    QVERIFY(focusMessage(ui, name));
    QQuickItem *message = ui.named(name);
    auto *bubble = message->property("frame").value<QQuickItem *>();

    ui.press(Qt::Key_Menu);
    QQuickItem *entry = ui.waitFor([&] { return ui.sheets().withText(u"Info messaggio…"_s); });
    QVERIFY(entry);
    for (int step = 0; step < 12 && !entry->property("highlighted").toBool(); ++step)
        ui.press(Qt::Key_Down);
    ui.press(Qt::Key_Return);
    QQuickItem *info = ui.waitFor([&] { return ui.sheets().named(u"messageInfo"_s); });
    QVERIFY(info);
    QQuickItem *card = info->parentItem();
    QVERIFY(card);
    QTRY_COMPARE(card->opacity(), 1.0);
    auto *receipts = info->findChild<MessageInfoModel *>();
    QVERIFY(receipts);
    QTRY_COMPARE(receipts->state(), offline ? MessageInfoModel::Failed : MessageInfoModel::Loaded);
    QQuickTest::qWaitForPolish(ui.window());

    QCOMPARE(card->width(), 300.0);
    QVERIFY2(qAbs(card->height() - info->implicitHeight()) <= 1,
             qPrintable(u"%1 px high for %2 px of content"_s.arg(card->height()).arg(info->implicitHeight())));
    const QRectF popover = sceneRect(card);
    const QRectF area = messageArea(ui);
    QVERIFY2(area.contains(popover), qPrintable(u"from %1 to %2, messages seen from %3 to %4"_s.arg(popover.top())
                                                    .arg(popover.bottom()).arg(area.top()).arg(area.bottom())));
    const QRectF own = sceneRect(bubble);
    QQuickItem *arrow = ui.sheets().named(u"popoverArrow"_s);
    if (!popover.intersects(own)) {
        // Beside the bubble, pointing at it.
        const bool below = popover.top() >= own.bottom();
        const qreal near = below ? popover.top() : popover.bottom();
        QVERIFY2(qAbs(near - (below ? own.bottom() : own.top())) <= 2, qPrintable(u"%1 px away"_s.arg(near)));
        QVERIFY(arrow);
        QVERIFY(own.left() < sceneRect(arrow).center().x() && sceneRect(arrow).center().x() < own.right());
    } else {
        // Only where the list has room neither above nor below it.
        QVERIFY(own.top() - area.top() < popover.height() && area.bottom() - own.bottom() < popover.height());
        QVERIFY(!arrow);
    }
}

void TestChatLayout::reactionPickerStaysOverTheMessages_data()
{
    QTest::addColumn<int>("lines");
    // The newest, right above the composer.
    QTest::newRow("the newest") << 0;
    // Pushed up to the list's top by a long message.
    QTest::newRow("at the top") << 16;
}

// The quick reactions open just above or below the react button, inside where messages
// are seen: over neither the header nor the composer.
void TestChatLayout::reactionPickerStaysOverTheMessages()
{
    QFETCH(int, lines);

    QQuickItem *field = nullptr;
    const std::unique_ptr<QuilloApp> app = writingToRinaldi(&field);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    const QString conversationID = model->visibleConversationID();
    const ChatMessage theirs = messageWithText(model, conversationID, u"Anche solo in mattinata va bene."_s);
    if (lines > 0) {
        typeLines(ui, lines);
        ui.press(Qt::Key_Return);
        QTRY_VERIFY(newestMessage(model, conversationID).seq > 0);
        QVERIFY(focusMessage(ui, bubbleName(model, theirs)));
    }
    QQuickItem *list = ui.named(u"chatList"_s);
    QVERIFY(listSettles(list));
    QQuickItem *message = ui.named(bubbleName(model, theirs));
    QVERIFY(message);
    QQuickItem *picker = openPicker(ui, message);
    QVERIFY(picker);

    const QRectF card = sceneRect(picker);
    const QRectF area = messageArea(ui);
    QVERIFY2(area.contains(card), qPrintable(u"from %1 to %2, messages seen from %3 to %4"_s.arg(card.top())
                                                 .arg(card.bottom()).arg(area.top()).arg(area.bottom())));
    const QRectF button = sceneRect(QuickFinder::byObjectName(message, u"reactButton"_s));
    QVERIFY(card.bottom() <= button.top() || card.top() >= button.bottom());
    QVERIFY(qMin(qAbs(card.bottom() - button.top()), qAbs(card.top() - button.bottom())) <= 8);
}

// The ring of the message the keyboard is on runs along its bubble's cut corner: a
// straight edge where the bubble has one, not the rounded corner of the others.
void TestChatLayout::focusRingFollowsTheCutCorner()
{
    const std::unique_ptr<QuilloApp> app = demo(Role::Staff);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QVERIFY(openComposer(ui, u"Edilizia Rinaldi S.r.l."_s));
    const QString conversationID = model->visibleConversationID();
    ui.type(u"Ricevuto, grazie"_s);
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(newestMessage(model, conversationID).seq > 0);
    const QString name = bubbleName(model, newestMessage(model, conversationID));
    QVERIFY(focusMessage(ui, name));
    QQuickItem *ring = ui.named(u"focusRing"_s);
    QVERIFY(ring);
    // The last own bubble of its run: its bottom right corner is cut.
    auto *bubble = ui.named(name)->property("frame").value<QQuickItem *>();
    QVERIFY(bubble->property("cutsCorner").toBool());
    QQuickTest::qWaitForPolish(ui.window());

    // Beside the right edge, between where the cut starts on the bubble and where a
    // rounded ring would start to bend away: the ring's line is there.
    const QRectF area = sceneRect(bubble);
    const qreal cut = bubble->property("cut").toDouble();
    const QPointF beside(area.right() + 3, area.bottom() - cut);
    const QImage drawn = ui.window()->grabWindow();
    const QColor pixel = drawn.pixelColor((beside * drawn.devicePixelRatio()).toPoint());
    const QColor ring_ = Palette::color(Palette::AccentText, Theme::instance()->isDark());
    const int difference = qAbs(pixel.red() - ring_.red()) + qAbs(pixel.green() - ring_.green())
                           + qAbs(pixel.blue() - ring_.blue());
    QVERIFY2(difference < 90, qPrintable(pixel.name()));
}

// The ring of a message with reactions goes around the chips that hang from its bubble,
// its lower edge whole below them.
void TestChatLayout::focusRingGoesAroundTheChips()
{
    const std::unique_ptr<QuilloApp> app = demo(Role::Staff);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QVERIFY(openComposer(ui, u"Studio Conti"_s));
    const QString conversationID = model->visibleConversationID();
    const ChatMessage reacted = messageWithText(model, conversationID, u"Ottimo, buon lavoro!"_s);
    QVERIFY(!reacted.reactions.isEmpty());
    const QString name = bubbleName(model, reacted);
    QVERIFY(focusMessage(ui, name));
    QQuickItem *ring = ui.named(u"focusRing"_s);
    QQuickItem *chips = QuickFinder::byObjectName(ui.named(name), u"reactions"_s);
    QVERIFY(ring && chips);
    QQuickTest::qWaitForPolish(ui.window());

    const QRectF around = sceneRect(ring);
    // Along the middle of its lower edge, clear of the corners: the ring's line.
    const QImage drawn = ui.window()->grabWindow();
    const QColor line = Palette::color(Palette::AccentText, Theme::instance()->isDark());
    const qreal corners = ring->property("radius").toDouble() + ring->property("cut").toDouble();
    int breaks = 0;
    for (qreal x = around.left() + corners; x <= around.right() - corners; x += 1) {
        const QColor pixel = drawn.pixelColor((QPointF(x, around.bottom() - 1) * drawn.devicePixelRatio()).toPoint());
        if (qAbs(pixel.red() - line.red()) + qAbs(pixel.green() - line.green()) + qAbs(pixel.blue() - line.blue()) >= 90)
            ++breaks;
    }
    QCOMPARE(breaks, 0);
    QVERIFY(around.contains(sceneRect(chips)));
}

// The emoji of the menu's "Reagisci" are drawn as large as the quick reactions' own.
void TestChatLayout::reactionMenuDrawsEmojiAsThePicker()
{
    const std::unique_ptr<QuilloApp> app = demo(Role::Staff);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QVERIFY(openComposer(ui, u"Edilizia Rinaldi S.r.l."_s));
    const QString conversationID = model->visibleConversationID();
    const QString name = bubbleName(model, newestMessage(model, conversationID));
    const QString thumb = u"👍"_s;

    QQuickItem *picker = openPicker(ui, ui.named(name));
    QVERIFY(picker);
    QQuickItem *inPicker = drawnEmoji(ui, thumb);
    QVERIFY(inPicker);
    const int pickerSize = inPicker->property("font").value<QFont>().pixelSize();
    ui.press(Qt::Key_Escape);
    QTRY_VERIFY(!ui.sheets().named(u"reactionPicker"_s));

    QVERIFY(focusMessage(ui, name));
    ui.press(Qt::Key_Menu);
    QVERIFY(ui.waitFor([&] { return ui.sheets().withText(u"Reagisci"_s); }));
    ui.press(Qt::Key_Right);
    QQuickItem *inMenu = ui.waitFor([&] { return drawnEmoji(ui, thumb); });
    QVERIFY(inMenu);
    QCOMPARE(inMenu->property("font").value<QFont>().pixelSize(), pickerSize);
    QVERIFY(inMenu->height() >= pickerSize);
}

// At the window's narrowest the chat is about 400 px wide, and a short sentence stays on
// one line: the buttons beside a bubble take the room kept free on its far side.
void TestChatLayout::narrowChatKeepsShortSentencesWhole()
{
    const std::unique_ptr<QuilloApp> app = demo(Role::Staff, QSize(720, 760));
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QCOMPARE(ui.window()->minimumWidth(), 720);
    QVERIFY(ui.click(ui.withText(u"Edilizia Rinaldi S.r.l."_s)));
    const QString conversationID = conversationTitled(model->session()->state(), u"Edilizia Rinaldi S.r.l."_s);
    const ChatMessage sentence = messageWithText(model, conversationID, u"Anche solo in mattinata va bene."_s);
    QQuickItem *message = ui.waitFor([&] { return ui.named(bubbleName(model, sentence)); });
    QVERIFY(message);
    QVERIFY(ui.named(u"chatList"_s)->width() <= 420);
    QQuickItem *text = QuickFinder::byObjectName(message, u"messageText"_s);
    QVERIFY(text);
    QCOMPARE(text->property("lineCount").toInt(), 1);

    // Its buttons, once the pointer is on it, stand beside it inside the list.
    auto *bubble = message->property("frame").value<QQuickItem *>();
    QTest::mouseMove(ui.window(), QuickFinder::centre(bubble));
    QQuickItem *reply = ui.waitFor([&] { return ui.named(u"replyButton"_s); });
    QVERIFY(reply);
    QTRY_COMPARE(reply->parentItem()->opacity(), 1.0);
    const QRectF strip = sceneRect(reply->parentItem());
    QVERIFY(!strip.intersects(sceneRect(bubble)));
    QVERIFY(sceneRect(ui.named(u"chatList"_s)).contains(strip));
}

void TestChatLayout::jumpsCentreTheMessage_data()
{
    QTest::addColumn<int>("height");
    // "search": the search's match; "quote": a click on a quote; "keys": Return on a
    // reply.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("query");
    const QString recent = u"Aggiornamento numero 37."_s;
    const QString old = u"Buongiorno, avete ricevuto le planimetrie che vi ho mandato?"_s;
    for (const int height : {520, 720}) {
        const QByteArray size = QByteArray::number(height) + " high, ";
        QTest::newRow(size + "search, recent") << height << u"search"_s << recent << u"numero 37"_s;
        QTest::newRow(size + "search, old") << height << u"search"_s << old << u"planimetrie"_s;
        QTest::newRow(size + "search, further up") << height << u"search"_s << u"Aggiornamento numero 12."_s
                                                   << u"numero 12"_s;
        QTest::newRow(size + "quote, recent") << height << u"quote"_s << recent << QString();
        QTest::newRow(size + "quote, old") << height << u"quote"_s << old << QString();
        QTest::newRow(size + "keys, old") << height << u"keys"_s << old << QString();
    }
}

// At the bottom of a long conversation, the search's match and the message a reply quotes
// come to the middle of where messages are seen, between the header (and the search bar)
// and the composer, in a low window as in a taller one.
void TestChatLayout::jumpsCentreTheMessage()
{
    QFETCH(int, height);
    QFETCH(QString, how);
    QFETCH(QString, target);
    QFETCH(QString, query);

    const std::unique_ptr<QuilloApp> app = demo(Role::Staff, QSize(1100, height));
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QVERIFY(openComposer(ui, u"Edilizia Rinaldi S.r.l."_s));
    const QString conversationID = model->visibleConversationID();
    ChatSession *session = model->session();
    for (int number = 1; number <= 40; ++number)
        session->sendMessage(u"Aggiornamento numero %1."_s.arg(number), conversationID);
    QTRY_VERIFY(messageWithText(model, conversationID, u"Aggiornamento numero 40."_s).seq > 0);
    // The other side answers now and then, and the list follows its answers.
    QTRY_VERIFY_WITH_TIMEOUT(newestMessage(model, conversationID).authorID != session->me()->id, 15000);
    const ChatMessage quoted = messageWithText(model, conversationID, target);
    QVERIFY(quoted.seq > 0);
    const QString answer = u"Rispondo a questo."_s;
    session->sendMessage(answer, conversationID, quoted.seq);
    QTRY_VERIFY(messageWithText(model, conversationID, answer).seq > 0);
    QQuickItem *list = ui.named(u"chatList"_s);
    QVERIFY(listSettles(list));
    QTRY_VERIFY(list->property("distanceToBottom").toDouble() <= 1);
    const QString reply = bubbleName(model, messageWithText(model, conversationID, answer));

    if (how == u"search"_s) {
        ui.press(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(ui.waitFor([&] { return ui.named(u"searchField"_s); }));
        // As a person types: each letter's match starts its scroll before the next.
        for (const QChar letter : query) {
            ui.type(letter);
            QTest::qWait(80);
        }
        QVERIFY(ui.waitFor([&] { return ui.withText(u"1 di 1"_s); }));
    } else if (how == u"quote"_s) {
        QQuickItem *quote = QuickFinder::byObjectName(ui.named(reply), u"quote"_s);
        QVERIFY(ui.click(quote));
    } else {
        QVERIFY(focusMessage(ui, reply));
        ui.press(Qt::Key_Return);
    }
    const QString name = bubbleName(model, quoted);
    QVERIFY(ui.waitFor([&] { return ui.named(name); }));
    QVERIFY(listSettles(list));
    QQuickTest::qWaitForPolish(ui.window());
    auto *bubble = ui.named(name)->property("frame").value<QQuickItem *>();
    const QString problem = offTheMiddle(ui, bubble);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (how == u"keys"_s)
        QCOMPARE(ui.window()->activeFocusItem(), ui.named(name));
}

// In the client home of a wide window, the messages and the composer share one centred
// column of a comfortable reading width.
void TestChatLayout::clientHomeHoldsOneColumn()
{
    const std::unique_ptr<QuilloApp> app = demo(Role::Client);
    QVERIFY(app);
    AppModel *model = app->model();
    WindowDriver ui(app->windows()->mainWindow());
    QQuickItem *field = openComposer(ui, QString());
    QVERIFY(field);
    const QString conversationID = model->visibleConversationID();
    QString text;
    while (text.size() < 400)
        text += u"Vi mando le foto del cantiere e le misure delle finestre del primo piano. "_s;
    text = text.trimmed();
    ui.type(text);
    ui.press(Qt::Key_Return);
    QTRY_VERIFY(messageWithText(model, conversationID, text).seq > 0);
    QQuickItem *mine = ui.waitFor([&] { return ui.named(bubbleName(model, messageWithText(model, conversationID, text))); });
    QVERIFY(mine);

    const QRectF list = sceneRect(ui.named(u"chatList"_s));
    QVERIFY(list.width() >= 1100);
    const qreal centre = list.center().x();
    const auto inColumn = [&](const QRectF &area) {
        return area.left() >= centre - 400 && area.right() <= centre + 400;
    };
    const QRectF input = sceneRect(field).united(sceneRect(ui.named(u"sendButton"_s)));
    QVERIFY2(inColumn(input), qPrintable(u"the field and its button from %1 to %2"_s.arg(input.left()).arg(input.right())));
    QVERIFY(input.width() >= 700);
    const QRectF long_ = sceneRect(mine->property("frame").value<QQuickItem *>());
    QVERIFY2(inColumn(long_), qPrintable(u"the long message from %1 to %2"_s.arg(long_.left()).arg(long_.right())));
    // The staff's messages start at the column's other side.
    const ChatMessage staff = messageWithText(model, conversationID, u"Entro domani le mandiamo il preventivo aggiornato."_s);
    QQuickItem *theirs = ui.waitFor([&] { return ui.named(bubbleName(model, staff)); });
    QVERIFY(theirs);
    QVERIFY(inColumn(sceneRect(theirs->property("frame").value<QQuickItem *>())));
}

QTEST_MAIN(TestChatLayout)

#include "tst_chatlayout.moc"
