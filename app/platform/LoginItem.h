#pragma once

#include <QObject>

// The program's registration to open when the user logs in to the desktop. Tests put a
// fake in its place.
class LoginItem : public QObject
{
    Q_OBJECT

public:
    // The states a desktop can report; some desktops never ask for approval.
    enum class Status { NotRegistered, Enabled, RequiresApproval, NotFound };

    using QObject::QObject;

    virtual Status status() const = 0;
    // False when the desktop refused; the status then tells what stands.
    virtual bool setEnabled(bool enabled) = 0;
};
