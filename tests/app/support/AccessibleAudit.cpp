#include "AccessibleAudit.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isText(QAccessible::Role role)
{
    return role == QAccessible::StaticText || role == QAccessible::Heading || role == QAccessible::EditableText;
}

// Roles a user acts on: each needs a name to be announced by.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

// Roles that hold others and are announced as the user enters them: each needs a name
// saying what it is.
bool isContainer(QAccessible::Role role)
{
    return role == QAccessible::Dialog || role == QAccessible::PopupMenu || role == QAccessible::PageTabList;
}

// Roles a screen reader announces as of no kind ("unknown", "filler"): a node with one
// does not say what it is.
bool isKindless(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Indicator:
    case QAccessible::Whitespace:
    case QAccessible::UserRole:
        return true;
    default:
        return false;
    }
}

// Whether the keyboard can never be on the item: a control whose focus policy keeps it
// away, a text that no click focuses, or an item that only shows something. Other items
// may be where the program puts the keyboard (a list's rows).
bool neverTakesKeyboard(QAccessible::Role role, const QQuickItem *item)
{
    if (item->activeFocusOnTab())
        return false;
    const QVariant policy = item->property("focusPolicy");
    if (policy.isValid())
        return policy.toInt() == Qt::NoFocus;
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return !item->property("activeFocusOnPress").toBool();
    switch (role) {
    case QAccessible::StaticText:
    case QAccessible::Heading:
    case QAccessible::Graphic:
    case QAccessible::ProgressBar:
    case QAccessible::Separator:
        return true;
    default:
        return false;
    }
}

// A scroll bar or indicator over content that fits, or one that is not drawn (a faded
// one), which shows nothing.
bool scrollsNothing(QAccessible::Role role, const QObject *object)
{
    if ((role != QAccessible::ScrollBar && role != QAccessible::Indicator) || !object)
        return false;
    const auto *face = object->property("contentItem").value<QQuickItem *>();
    return object->property("size").toReal() >= 1.0 || (face && qFuzzyIsNull(face->opacity()));
}

QString folded(QString text)
{
    text.replace(QChar(0x00A0), u' ');
    return text.simplified();
}

// The part of the window in which `item` can be seen at all: none when it, or what
// holds it, is hidden, transparent or clipped away.
QRectF seenRect(const QQuickItem *item)
{
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return {};
    QRectF seen = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (qFuzzyIsNull(at->opacity()))
            return {};
        if (at != item && at->clip())
            seen &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    }
    const QQuickWindow *window = item->window();
    if (window)
        seen &= QRectF(0, 0, window->width(), window->height());
    return seen.isValid() && !seen.isEmpty() ? seen : QRectF();
}

QString describe(const QObject *object)
{
    QStringList path;
    for (const QObject *at = object; at && path.size() < 4; at = at->parent()) {
        const QString name = at->objectName();
        path.prepend(name.isEmpty() ? QString::fromLatin1(at->metaObject()->className()) : name);
    }
    return path.join(u'/');
}

// What a user reads on an item that shows text, as plain text.
QString shownText(const QQuickItem *item)
{
    if (item->inherits("QQuickTextInput")) {
        if (item->property("echoMode").toInt() != 0)
            return {};
        return item->property("displayText").toString();
    }
    const QString text = item->property("text").toString();
    const int format = item->property("textFormat").toInt();
    const bool rich = format == 1 || format == 3 || (format == 2 && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

bool showsText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
}

// Marked as decoration (`Accessible.ignored`): what it shows is said beside it.
bool isDecoration(const QQuickItem *item)
{
    const QObjectList attached = item->children();
    return std::any_of(attached.cbegin(), attached.cend(), [](const QObject *object) {
        return object->inherits("QQuickAccessibleAttached") && object->property("ignored").toBool();
    });
}

void collectShownTexts(QQuickItem *item, QList<QPair<QString, QQuickItem *>> &texts)
{
    if (!item->isVisible() || qFuzzyIsNull(item->opacity()) || isDecoration(item))
        return;
    if (showsText(item)) {
        const QString text = folded(shownText(item));
        if (!text.isEmpty() && !seenRect(item).isEmpty())
            texts.append({text, item});
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectShownTexts(child, texts);
}

struct Reading {
    QStringList heard;
    QStringList problems;
};

void read(QAccessibleInterface *node, const QQuickItem *keyboardItem, Reading &reading, int depth)
{
    if (!node || !node->isValid() || depth > 200)
        return;
    const QAccessible::State state = node->state();
    const QString name = node->text(QAccessible::Name);
    auto *item = qobject_cast<QQuickItem *>(node->object());
    const QString description = node->text(QAccessible::Description);
    const QString value = node->text(QAccessible::Value);
    if (state.invisible) {
        // A text not shown that says nothing: a screen reader's review of the tree meets
        // it all the same.
        const bool silent = (name + description + value).trimmed().isEmpty();
        if (item && silent && isText(node->role()))
            reading.problems.append(u"text in the tree though not shown, saying nothing: role %1 (%2)"_s.arg(
                QString::number(node->role()), describe(item)));
        return;
    }
    for (const QString &text : {name, description, value}) {
        if (!text.trimmed().isEmpty())
            reading.heard.append(folded(text));
    }
    if (item) {
        if (state.focused && item != keyboardItem)
            reading.problems.append(u"focused though the keyboard is elsewhere: role %1 \"%2\" (%3)"_s.arg(
                QString::number(node->role()), name, describe(item)));
        if (state.focusable && neverTakesKeyboard(node->role(), item))
            reading.problems.append(u"focusable though it never takes the keyboard: role %1 \"%2\" (%3)"_s.arg(
                QString::number(node->role()), name, describe(item)));
        if (isKindless(node->role()))
            reading.problems.append(u"of no kind: role %1 \"%2\" (%3)"_s.arg(QString::number(node->role()), name,
                                                                             describe(item)));
        if (seenRect(item).isEmpty() && !state.offscreen)
            reading.problems.append(u"hidden but announced: %1 \"%2\" (%3)"_s.arg(
                QString::number(node->role()), name, describe(item)));
        else if (isControl(node->role()) && name.trimmed().isEmpty() && description.trimmed().isEmpty())
            reading.problems.append(
                u"control without a name: role %1 (%2)"_s.arg(QString::number(node->role()), describe(item)));
        else if (isContainer(node->role()) && name.trimmed().isEmpty())
            reading.problems.append(
                u"container without a name: role %1 (%2)"_s.arg(QString::number(node->role()), describe(item)));
        else if (scrollsNothing(node->role(), item))
            reading.problems.append(u"scroll bar that shows nothing (%1)"_s.arg(describe(item)));
    }
    for (int i = 0; i < node->childCount(); ++i)
        read(node->child(i), keyboardItem, reading, depth + 1);
}

} // namespace

namespace AccessibleAudit {

QStringList problems(QQuickWindow *window)
{
    Reading reading;
    read(QAccessible::queryAccessibleInterface(window), window->activeFocusItem(), reading, 0);

    QList<QPair<QString, QQuickItem *>> texts;
    collectShownTexts(window->contentItem(), texts);
    for (const auto &shown : std::as_const(texts)) {
        const QString &text = shown.first;
        const bool heard = std::any_of(reading.heard.cbegin(), reading.heard.cend(),
                                       [&text](const QString &said) { return said.contains(text); });
        if (!heard)
            reading.problems.append(u"shown but not heard: \"%1\" (%2)"_s.arg(text, describe(shown.second)));
    }
    return reading.problems;
}

} // namespace AccessibleAudit
