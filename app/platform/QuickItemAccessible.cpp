/*
 * Registers a factory with Qt's accessibility and answers for chosen Qt Quick items with a reading
 * worked out on demand from the item, its Accessible properties and its QML properties. The
 * factory filters by class, then by presence in the tree, and ties buttons that have an `expanded`
 * property to one shared watcher that reports their changes. The role is the base of the rest:
 * state and the list of actions both depend on it, and a press or toggle runs only when that list
 * holds it. Parent, children and hit testing take their items from QuickAccessibleTree, so they
 * agree on one tree.
 */
#include "platform/QuickItemAccessible.h"

#include "platform/QuickAccessibleTree.h"

#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocument>

using QuickAccessibleTree::accessibleProperties;

namespace {

constexpr const char *expandedProperty = "expanded";

// The controls that hold others, with the role Qt Quick gives them; other controls keep
// Qt Quick's reading, which knows their role.
QAccessible::Role containerRole(const QObject *object)
{
    // A QQuickToolBar is itself a QQuickPane, so it has to be tested before the pane line below,
    // or it would read as a plain pane.
    if (object->inherits("QQuickToolBar"))
        return QAccessible::ToolBar;
    if (object->inherits("QQuickTabBar"))
        return QAccessible::PageTabList;
    // Menus, tool tips and other popups share this item class, so the kind comes from the QObject
    // parent. Without a parent, or with one of another kind, the item reads as a dialog.
    if (object->inherits("QQuickPopupItem")) {
        const QObject *popup = object->parent();
        if (popup && popup->inherits("QQuickMenu"))
            return QAccessible::PopupMenu;
        return popup && popup->inherits("QQuickToolTip") ? QAccessible::ToolTip : QAccessible::Dialog;
    }
    // A page is a pane by inheritance; it is held out here and ends as NoRole.
    if (object->inherits("QQuickPane") && !object->inherits("QQuickPage"))
        return QAccessible::Pane;
    return QAccessible::NoRole;
}

// A spinner, which Qt Quick reads as an indicator of no kind.
bool isSpinner(const QObject *object)
{
    return object->inherits("QQuickBusyIndicator");
}

// A text to be read, not a control.
bool isText(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::StaticText:
    case QAccessible::Heading:
        return true;
    default:
        return false;
    }
}

// What a text item shows, as plain text.
QString shownText(const QQuickItem *item)
{
    const QString text = item->property("text").toString();
    const int format = item->property("textFormat").toInt();
    // With AutoText the content decides: "<b>Hi</b>" is taken as rich and comes out as "Hi", while
    // "a < b" is returned untouched.
    const bool rich = format == Qt::RichText || format == Qt::MarkdownText
                      || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

bool discloses(const QObject *object)
{
    // The meta object of a QML object also lists the properties its QML declares. Having the
    // property is what counts, not its value, so a collapsed button discloses too.
    return object->inherits("QQuickAbstractButton") && object->metaObject()->indexOfProperty(expandedProperty) >= 0;
}

// Tells assistive technology when a button's part is expanded or collapsed: its
// reading changes without an event of Qt Quick's own.
class ExpansionWatcher : public QObject
{
    Q_OBJECT

public:
    // One receiver for all buttons: the unique connection in watch() only recognises a repeat when
    // the receiver is the same.
    static ExpansionWatcher *instance()
    {
        static ExpansionWatcher watcher;
        return &watcher;
    }

    void watch(QObject *button)
    {
        const QMetaObject *type = button->metaObject();
        // The property may be declared in QML, with no C++ signal to name, so its notify signal is
        // looked up. The caller has to check discloses() first, as an index of -1 would lead to no
        // signal.
        const QMetaMethod changed = type->property(type->indexOfProperty(expandedProperty)).notifySignal();
        // A button may come through the factory more than once; a second connection would report
        // each change twice.
        connect(button, changed, this, metaObject()->method(metaObject()->indexOfSlot("send()")),
                Qt::UniqueConnection);
    }

public Q_SLOTS:
    void send()
    {
        // In a state change event the flags say what changed, not the new values. One toggle flips
        // both, so both are set, and the new values are read from state().
        QAccessible::State changes;
        changes.expanded = true;
        changes.collapsed = true;
        // sender() is the button only while its signal is calling this slot; a direct call would
        // have no object to report.
        QAccessibleStateChangeEvent event(sender(), changes);
        QAccessible::updateAccessibility(&event);
    }
};

QAccessibleInterface *quickItemFactory(const QString &, QObject *object)
{
    // Asked for each class of the object, its own first; Qt Quick's reading answers for
    // its base class, so this one is asked before it.
    if (!QuickItemAccessible::readsItem(object))
        return nullptr;
    // The cast relies on readsItem(), which has turned away null and whatever is not a QQuickItem.
    auto *item = static_cast<QQuickItem *>(object);
    if (!QuickAccessibleTree::isAccessible(item))
        return nullptr;
    if (discloses(item))
        ExpansionWatcher::instance()->watch(item);
    return new QuickItemAccessible(item);
}

} // namespace

void QuickItemAccessible::install()
{
    // Qt keeps the interface it made for an object, so an item read before this call would stay
    // with its earlier reading.
    QAccessible::installFactory(quickItemFactory);
}

bool QuickItemAccessible::readsItem(const QObject *object)
{
    if (!object || !object->inherits("QQuickItem"))
        return false;
    // Text fields keep the reading of their text, as typed.
    if (object->inherits("QQuickTextInput") || object->inherits("QQuickTextEdit"))
        return false;
    // Controls are let in by kind, other items by default: a tab bar, a spinner or a button with
    // `expanded` passes, while a plain button or a slider does not.
    if (object->inherits("QQuickControl"))
        return containerRole(object) != QAccessible::NoRole || discloses(object) || isSpinner(object);
    return true;
}

QuickItemAccessible::QuickItemAccessible(QQuickItem *item)
    : QAccessibleObject(item)
{
}

QQuickItem *QuickItemAccessible::item() const
{
    // The constructor takes only a QQuickItem, so the cast holds. object() turns null once the
    // item is destroyed, which isValid() reports.
    return static_cast<QQuickItem *>(object());
}

QObject *QuickItemAccessible::properties() const
{
    return accessibleProperties(item());
}

QWindow *QuickItemAccessible::window() const
{
    return item()->window();
}

QAccessibleInterface *QuickItemAccessible::parent() const
{
    return QuickAccessibleTree::parentOf(item());
}

int QuickItemAccessible::childCount() const
{
    return int(QuickAccessibleTree::childrenOf(item()).size());
}

QAccessibleInterface *QuickItemAccessible::child(int index) const
{
    // The list is built anew on each call, so an index from an earlier childCount() may lie past
    // its end by now; it then gives null.
    const QList<QQuickItem *> children = QuickAccessibleTree::childrenOf(item());
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int QuickItemAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // Only the nearest accessible items count as children: an accessible grandchild below one of
    // them gives -1.
    return int(QuickAccessibleTree::childrenOf(item()).indexOf(qobject_cast<QQuickItem *>(child->object())));
}

QAccessibleInterface *QuickItemAccessible::childAt(int x, int y) const
{
    // An item that clips shows nothing of its children outside its own rectangle. Without clipping
    // a child may reach past its parent, so the search goes on.
    if (item()->clip() && !rect().contains(x, y))
        return nullptr;
    const QList<QQuickItem *> children = QuickAccessibleTree::childrenOf(item());
    // The topmost first.
    for (auto at = children.crbegin(); at != children.crend(); ++at) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(*at);
        if (!node)
            continue;
        // Asked before the node's own rectangle is tested: the deepest item under the point wins,
        // and a child that stands out of its parent is still found.
        if (QAccessibleInterface *inner = node->childAt(x, y))
            return inner;
        if (!node->state().invisible && node->rect().contains(x, y))
            return node;
    }
    return nullptr;
}

QRect QuickItemAccessible::rect() const
{
    return QuickAccessibleTree::screenRect(item());
}

QString QuickItemAccessible::text(QAccessible::Text kind) const
{
    const QObject *attached = properties();
    if (!attached)
        return {};
    switch (kind) {
    case QAccessible::Name: {
        const QString name = attached->property("name").toString();
        // A name set in QML wins. Only a QQuickText falls back to what it shows; other unnamed
        // items stay without a name.
        return name.isEmpty() && item()->inherits("QQuickText") ? shownText(item()) : name;
    }
    case QAccessible::Description:
        return attached->property("description").toString();
    default:
        return {};
    }
}

QAccessible::Role QuickItemAccessible::role() const
{
    if (isSpinner(item()))
        return QAccessible::ProgressBar;
    const QObject *attached = properties();
    const auto role = attached ? QAccessible::Role(attached->property("role").toInt()) : QAccessible::NoRole;
    // A role set in QML goes before the one derived from the class. The value 0 is NoRole and
    // counts as unset, so the search goes on below.
    if (role != QAccessible::NoRole)
        return role;
    if (const QAccessible::Role container = containerRole(item()); container != QAccessible::NoRole)
        return container;
    return item()->inherits("QQuickText") ? QAccessible::StaticText : QAccessible::Client;
}

QAccessible::State QuickItemAccessible::state() const
{
    const QQuickItem *at = item();
    const QQuickWindow *window = at->window();
    const QAccessible::Role role = this->role();
    QAccessible::State state;
    if (const QObject *attached = properties()) {
        state.focusable = attached->property("focusable").toBool();
        state.selectable = attached->property("selectable").toBool();
        state.selected = attached->property("selected").toBool();
        state.checkable = attached->property("checkable").toBool();
        state.readOnly = attached->property("readOnly").toBool();
        state.checked = attached->property("checked").toBool();
        state.pressed = attached->property("pressed").toBool();
        state.defaultButton = attached->property("defaultButton").toBool();
    }
    // isVisible() already takes hidden ancestors into account, whereas opacity() is the item's own
    // value alone.
    state.invisible = !window || !window->isVisible() || !at->isVisible() || qFuzzyIsNull(at->opacity());
    // Both rectangles are in screen coordinates. A row scrolled out of the window does not meet
    // it, and neither does the empty rectangle of a hidden item.
    state.offscreen = !window || !QRect(window->mapToGlobal(QPoint()), window->size()).intersects(rect());
    // A text is focusable only where Tab reaches it; Qt Quick calls every text focusable.
    state.focusable = (state.focusable && !isText(role)) || at->activeFocusOnTab();
    state.readOnly = state.readOnly || isText(role);
    // Either source is enough: a check box whose Accessible properties leave `checked` unset still
    // reports the control's own value.
    if (role == QAccessible::CheckBox || role == QAccessible::RadioButton)
        state.checked = state.checked || at->property("checked").toBool();
    // Not every item that holds the keyboard's item, as Qt Quick's focus says.
    state.focused = at->hasActiveFocus() && window && window->activeFocusItem() == at;
    state.busy = isSpinner(at) && at->property("running").toBool();
    // Has to come after the lines on `checked`, which it overrides. With `expanded` false the
    // button is expandable and collapsed, and not checked.
    if (discloses(at)) {
        const bool expanded = at->property(expandedProperty).toBool();
        state.checkable = false;
        state.checked = false;
        state.expandable = true;
        state.expanded = expanded;
        state.collapsed = !expanded;
    }
    return state;
}

void *QuickItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast to the base is made before the pointer becomes void: with two bases, the action
    // interface lies at another address than the start of the object.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

namespace {

// The signal by which the item's Accessible properties pass an action on to its QML.
const char *signalOf(const QString &action)
{
    // The strings are full signatures, since doAction() looks them up with indexOfSignal().
    if (action == QAccessibleActionInterface::pressAction())
        return "pressAction()";
    if (action == QAccessibleActionInterface::toggleAction())
        return "toggleAction()";
    return nullptr;
}

} // namespace

QStringList QuickItemAccessible::actionNames() const
{
    QStringList names;
    // The likeliest action comes first: a focusable check box gives toggle, press, then set focus.
    switch (role()) {
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
        names.append(toggleAction());
        names.append(pressAction());
        break;
    case QAccessible::Button:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
        names.append(pressAction());
        break;
    default:
        break;
    }
    if (state().focusable)
        names.append(setFocusAction());
    return names;
}

void QuickItemAccessible::doAction(const QString &actionName)
{
    if (actionName == setFocusAction()) {
        item()->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    // What the item's QML does on a screen reader's action, as with Qt Quick's reading.
    QObject *attached = properties();
    const char *signal = signalOf(actionName);
    // The offered list is the gate: a toggle sent to a Button does nothing, as its role lists only
    // press.
    if (!attached || !signal || !actionNames().contains(actionName))
        return;
    const QMetaObject *type = attached->metaObject();
    // Invoking a signal through its meta method emits it, which runs the handlers in QML.
    type->method(type->indexOfSignal(signal)).invoke(attached);
}

#include "QuickItemAccessible.moc"
