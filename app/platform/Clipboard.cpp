/*
 * Writes the text to the clipboard, then reads it back to learn whether it took hold.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool copyToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text, QClipboard::Clipboard);
    return clipboard->text(QClipboard::Clipboard) == text;
}
