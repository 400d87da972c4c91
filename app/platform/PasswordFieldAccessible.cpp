#include "platform/PasswordFieldAccessible.h"

#include "platform/QuickAccessibleTree.h"

#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <utility>

namespace {

// The echo modes of Qt Quick's text input, as QML names them.
enum EchoMode { Normal, NoEcho, Password, PasswordEchoOnEdit };

// The character the field shows for each of its own.
QChar bulletOf(const QObject *field)
{
    const QString character = field->property("passwordCharacter").toString();
    return character.isEmpty() ? QChar(0x25CF) : character.front();
}

// Forgets what assistive technology was given for a field whose echo mode changes, so
// that the next reading is made for its new mode: a field is first read as it is made,
// before its mode is set.
class EchoModeWatcher : public QObject
{
    Q_OBJECT

public:
    static EchoModeWatcher *instance()
    {
        static EchoModeWatcher watcher;
        return &watcher;
    }

    void watch(QObject *field)
    {
        const QMetaObject *type = field->metaObject();
        const QMetaMethod changed = type->property(type->indexOfProperty("echoMode")).notifySignal();
        connect(field, changed, this, metaObject()->method(metaObject()->indexOfSlot("forget()")),
                Qt::UniqueConnection);
    }

public Q_SLOTS:
    void forget()
    {
        if (QAccessibleInterface *node = QAccessible::queryAccessibleInterface(sender()))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(node));
    }
};

// Tells assistive technology of each change to a field's text as the field shows it: a
// bullet for each character typed or removed, never the text, so that a screen reader
// can echo the keys. Qt Quick tells nothing of such a field's changes.
class HiddenTextEcho : public QObject
{
    Q_OBJECT

public:
    static void follow(QObject *field)
    {
        if (!field->findChild<HiddenTextEcho *>(QString(), Qt::FindDirectChildrenOnly))
            new HiddenTextEcho(field);
    }

public Q_SLOTS:
    void textChanged()
    {
        const QString before = std::exchange(m_text, parent()->property("text").toString());
        if (!PasswordFieldAccessible::hidesText(parent()) || parent()->property("echoMode").toInt() == NoEcho)
            return;
        const PasswordFieldAccessible::Change change = PasswordFieldAccessible::change(before, m_text);
        const QChar bullet = bulletOf(parent());
        if (change.removed > 0) {
            QAccessibleTextRemoveEvent event(parent(), change.position, QString(change.removed, bullet));
            QAccessible::updateAccessibility(&event);
        }
        if (change.inserted > 0) {
            QAccessibleTextInsertEvent event(parent(), change.position, QString(change.inserted, bullet));
            QAccessible::updateAccessibility(&event);
        }
    }

private:
    explicit HiddenTextEcho(QObject *field)
        : QObject(field)
        , m_text(field->property("text").toString())
    {
        connect(field, SIGNAL(textChanged()), this, SLOT(textChanged()));
    }

    QString m_text;
};

QAccessibleInterface *passwordFieldFactory(const QString &className, QObject *object)
{
    // Asked once a reading is wanted, before Qt Quick's own, which is made for any item.
    if (className != QLatin1StringView("QQuickTextInput"))
        return nullptr;
    EchoModeWatcher::instance()->watch(object);
    if (!PasswordFieldAccessible::hidesText(object))
        return nullptr;
    HiddenTextEcho::follow(object);
    return new PasswordFieldAccessible(static_cast<QQuickItem *>(object));
}

} // namespace

void PasswordFieldAccessible::install()
{
    QAccessible::installFactory(passwordFieldFactory);
}

bool PasswordFieldAccessible::hidesText(const QObject *field)
{
    return field && field->inherits("QQuickTextInput") && field->property("echoMode").toInt() != Normal;
}

PasswordFieldAccessible::Change PasswordFieldAccessible::change(const QString &before, const QString &after)
{
    // What changed lies between what the two texts share at their start and at their end.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before.at(start) == after.at(start))
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && before.at(before.size() - 1 - end) == after.at(after.size() - 1 - end))
        ++end;
    return {int(start), int(before.size() - start - end), int(after.size() - start - end)};
}

PasswordFieldAccessible::PasswordFieldAccessible(QQuickItem *field)
    : QAccessibleObject(field)
{
}

QQuickItem *PasswordFieldAccessible::field() const
{
    return static_cast<QQuickItem *>(object());
}

QString PasswordFieldAccessible::shownText() const
{
    if (field()->property("echoMode").toInt() == NoEcho)
        return {};
    // Also while an echo-on-edit field shows what is being typed.
    return QString(field()->property("length").toInt(), bulletOf(field()));
}

QWindow *PasswordFieldAccessible::window() const
{
    return field()->window();
}

QAccessibleInterface *PasswordFieldAccessible::parent() const
{
    return QuickAccessibleTree::parentOf(field());
}

QRect PasswordFieldAccessible::rect() const
{
    return QuickAccessibleTree::screenRect(field());
}

QString PasswordFieldAccessible::text(QAccessible::Text kind) const
{
    const QObject *properties = QuickAccessibleTree::accessibleProperties(field());
    switch (kind) {
    case QAccessible::Name: {
        // Qt Quick withholds the name it is given once it knows the field hides its
        // text; what the empty field shows names it then.
        const QString name = properties ? properties->property("name").toString() : QString();
        return name.isEmpty() ? field()->property("placeholderText").toString() : name;
    }
    case QAccessible::Description:
        return properties ? properties->property("description").toString() : QString();
    case QAccessible::Value:
        return shownText();
    default:
        return {};
    }
}

QAccessible::State PasswordFieldAccessible::state() const
{
    const QQuickItem *item = field();
    const QQuickWindow *window = item->window();
    QAccessible::State state;
    state.invisible = !window || !window->isVisible() || !item->isVisible() || qFuzzyIsNull(item->opacity());
    state.offscreen = !window || !QRect(window->mapToGlobal(QPoint()), window->size()).intersects(rect());
    state.disabled = !item->isEnabled();
    state.focusable = item->isEnabled();
    state.focused = item->hasActiveFocus();
    state.passwordEdit = hidesText(item);
    state.readOnly = item->property("readOnly").toBool();
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
}

void *PasswordFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface *>(this);
    case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface *>(this);
    default:
        return nullptr;
    }
}

void PasswordFieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && selectionCount() == 1) {
        *startOffset = field()->property("selectionStart").toInt();
        *endOffset = field()->property("selectionEnd").toInt();
    }
}

int PasswordFieldAccessible::selectionCount() const
{
    return field()->property("selectionStart").toInt() != field()->property("selectionEnd").toInt() ? 1 : 0;
}

void PasswordFieldAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void PasswordFieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        QMetaObject::invokeMethod(field(), "deselect");
}

void PasswordFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        QMetaObject::invokeMethod(field(), "select", Q_ARG(int, startOffset), Q_ARG(int, endOffset));
}

int PasswordFieldAccessible::cursorPosition() const
{
    return field()->property("cursorPosition").toInt();
}

void PasswordFieldAccessible::setCursorPosition(int position)
{
    field()->setProperty("cursorPosition", position);
}

QString PasswordFieldAccessible::text(int startOffset, int endOffset) const
{
    return shownText().mid(startOffset, endOffset - startOffset);
}

// The bullets hold no words or sentences: they are read whole, or one by one. (Qt's own
// search for the word at an offset never ends in a text without one.)
QString PasswordFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int *startOffset, int *endOffset) const
{
    const int count = characterCount();
    if (boundaryType != QAccessible::CharBoundary) {
        *startOffset = 0;
        *endOffset = count;
    } else {
        *startOffset = std::clamp(offset, 0, count);
        *endOffset = std::min(*startOffset + 1, count);
    }
    return text(*startOffset, *endOffset);
}

QString PasswordFieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                  int *startOffset, int *endOffset) const
{
    if (boundaryType == QAccessible::CharBoundary && offset > 0)
        return textAtOffset(offset - 1, boundaryType, startOffset, endOffset);
    *startOffset = *endOffset = -1;
    return {};
}

QString PasswordFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int *startOffset, int *endOffset) const
{
    if (boundaryType == QAccessible::CharBoundary && offset + 1 < characterCount())
        return textAtOffset(offset + 1, boundaryType, startOffset, endOffset);
    *startOffset = *endOffset = -1;
    return {};
}

int PasswordFieldAccessible::characterCount() const
{
    return int(shownText().size());
}

QRect PasswordFieldAccessible::characterRect(int offset) const
{
    QQuickItem *item = field();
    if (!item->window())
        return {};
    QRectF first;
    QRectF next;
    QMetaObject::invokeMethod(item, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, offset));
    QMetaObject::invokeMethod(item, "positionToRectangle", Q_RETURN_ARG(QRectF, next), Q_ARG(int, offset + 1));
    const QRectF character(first.topLeft(), QSizeF(std::max(next.x() - first.x(), first.width()), first.height()));
    const QRectF scene = item->mapRectToScene(character);
    return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

int PasswordFieldAccessible::offsetAtPoint(const QPoint &point) const
{
    QQuickItem *item = field();
    if (!item->window())
        return -1;
    const QPointF local = item->mapFromScene(item->window()->mapFromGlobal(point));
    int offset = -1;
    QMetaObject::invokeMethod(item, "positionAt", Q_RETURN_ARG(int, offset), Q_ARG(qreal, local.x()),
                              Q_ARG(qreal, local.y()));
    return offset;
}

QString PasswordFieldAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QStringList PasswordFieldAccessible::actionNames() const
{
    if (!field()->isEnabled())
        return {};
    return {setFocusAction()};
}

void PasswordFieldAccessible::doAction(const QString &actionName)
{
    if (actionName == setFocusAction())
        field()->forceActiveFocus(Qt::OtherFocusReason);
}

#include "PasswordFieldAccessible.moc"
