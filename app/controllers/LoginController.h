#pragma once

#include "controllers/ModelController.h"

#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

// The sign-in form: its fields, shared by its three modes, the local checks that run
// before anything reaches a server, and the operations it starts. Each operation runs as
// a task not tied to the screen, with a working flag while it runs and the error's text
// when it fails.
class LoginController : public ModelController, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString company READ company WRITE setCompany NOTIFY formChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY formChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY formChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY formChanged)
    Q_PROPERTY(QString serverText READ serverText WRITE setServerText NOTIFY serverTextChanged)
    Q_PROPERTY(bool showsAdvanced READ showsAdvanced WRITE setShowsAdvanced NOTIFY showsAdvancedChanged)
    Q_PROPERTY(Field focus READ focus WRITE setFocus NOTIFY focusChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY formChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // The field the error concerns, which assistive technology describes by it.
    Q_PROPERTY(Field errorField READ errorField NOTIFY errorMessageChanged)
    Q_PROPERTY(bool showsSessionExpired READ showsSessionExpired NOTIFY showsSessionExpiredChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY modeChanged)
    Q_PROPERTY(QString submitTitle READ submitTitle NOTIFY modeChanged)
    Q_PROPERTY(QString serverPlaceholder READ serverPlaceholder CONSTANT)
    Q_PROPERTY(QUrl privacyURL READ privacyURL CONSTANT)

public:
    // In the order of the picker's segments.
    enum Mode { SignIn, Request, Invite };
    Q_ENUM(Mode)
    enum Field { NoField = -1, Email, Password, Code, Name, Company, Text, NewPassword, Confirmation, Server };
    Q_ENUM(Field)
    enum DemoRole { StaffDemo, ClientDemo };
    Q_ENUM(DemoRole)

    static constexpr qsizetype minimumPasswordLength = 8;

    explicit LoginController(QObject *parent = nullptr);

    // A segment's label; a mode is built only from one of the three labels exactly.
    Q_INVOKABLE static QString rawValue(Mode mode);
    static std::optional<Mode> modeFromRawValue(const QString &raw);
    static Field firstField(Mode mode);
    // What the server field shows for the current session's address: never a
    // demonstration's "local" address (the default server stands in) nor a password.
    static QString serverTextFor(const QUrl &sessionServer);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString company() const { return m_company; }
    void setCompany(const QString &company);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &newPassword);
    QString confirmation() const { return m_confirmation; }
    void setConfirmation(const QString &confirmation);
    QString serverText() const { return m_serverText; }
    void setServerText(const QString &serverText);
    bool showsAdvanced() const { return m_showsAdvanced; }
    void setShowsAdvanced(bool shows);
    Field focus() const { return m_focus; }
    // Follows the keyboard focus; moving it is the view's business.
    void setFocus(Field field);

    bool canSubmit() const;
    bool isWorking() const { return m_working; }
    QString errorMessage() const { return m_errorMessage; }
    Field errorField() const { return m_errorField; }
    bool showsSessionExpired() const;
    QString explanation() const;
    QString submitTitle() const;
    QString serverPlaceholder() const;
    QUrl privacyURL() const;

    // The primary button and Return in any single-line field.
    Q_INVOKABLE void submit();
    // Whatever the form holds: a demonstration needs neither the fields nor a server.
    Q_INVOKABLE void startDemo(DemoRole role);

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void modeChanged();
    void formChanged();
    void serverTextChanged();
    void showsAdvancedChanged();
    void focusChanged();
    // The view moves the keyboard focus into `field`, even when it is already the one.
    void focusRequested(Field field);
    void isWorkingChanged();
    void errorMessageChanged();
    void showsSessionExpiredChanged();

protected:
    void sessionSwitched() override;
    void modelSwitched() override;

private:
    // Fills the server field and puts the focus into the mode's first field.
    void prepare();
    void moveFocus(Field field);
    void reject(const QString &message, Field field);
    void setField(QString &field, const QString &value);
    QCoro::Task<> run(QCoro::Task<> operation);
    void setWorking(bool working);
    void setErrorMessage(const QString &message, Field field = NoField);

    bool m_complete = true;
    Mode m_mode = SignIn;
    QString m_email;
    QString m_password;
    QString m_code;
    QString m_name;
    QString m_company;
    QString m_text;
    QString m_newPassword;
    QString m_confirmation;
    QString m_serverText;
    bool m_showsAdvanced = false;
    Field m_focus = NoField;
    bool m_working = false;
    QString m_errorMessage;
    Field m_errorField = NoField;
    bool m_sessionExpired = false;
};
