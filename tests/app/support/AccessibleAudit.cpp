#include "AccessibleAudit.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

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

// A scroll bar or indicator over content that fits, which shows nothing.
bool scrollsNothing(QAccessible::Role role, const QObject *object)
{
    return (role == QAccessible::ScrollBar || role == QAccessible::Indicator) && object
           && object->property("size").toReal() >= 1.0;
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

void read(QAccessibleInterface *node, Reading &reading, int depth)
{
    if (!node || !node->isValid() || depth > 200)
        return;
    const QAccessible::State state = node->state();
    if (state.invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    const QString description = node->text(QAccessible::Description);
    const QString value = node->text(QAccessible::Value);
    for (const QString &text : {name, description, value}) {
        if (!text.trimmed().isEmpty())
            reading.heard.append(folded(text));
    }
    if (auto *item = qobject_cast<QQuickItem *>(node->object())) {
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
            reading.problems.append(u"scroll bar with nothing to scroll (%1)"_s.arg(describe(item)));
    }
    for (int i = 0; i < node->childCount(); ++i)
        read(node->child(i), reading, depth + 1);
}

} // namespace

namespace AccessibleAudit {

QStringList problems(QQuickWindow *window)
{
    Reading reading;
    read(QAccessible::queryAccessibleInterface(window), reading, 0);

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
