#pragma once

#include <QKeySequence>
#include <QString>

// One line of the tray item's menu: a disabled text, a command or a separator.
struct TrayMenuEntry {
    enum class Kind { Text, Command, Separator };
    enum class Command { None, OpenConversation, ShowMainWindow, ShowSettings, Quit };

    Kind kind = Kind::Separator;
    QString title;
    Command command = Command::None;
    // The conversation an OpenConversation command opens.
    QString conversationID;
    QKeySequence shortcut;

    static TrayMenuEntry text(QString title) { return {Kind::Text, std::move(title), Command::None, {}, {}}; }
    static TrayMenuEntry separator() { return {}; }
    static TrayMenuEntry action(QString title, Command command, QKeySequence shortcut = {})
    {
        return {Kind::Command, std::move(title), command, {}, std::move(shortcut)};
    }
    static TrayMenuEntry conversation(QString title, QString conversationID)
    {
        return {Kind::Command, std::move(title), Command::OpenConversation, std::move(conversationID), {}};
    }

    friend bool operator==(const TrayMenuEntry &, const TrayMenuEntry &) = default;
};
