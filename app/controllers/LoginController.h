#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class AppModel;

// The sign-in screen's operations: each runs as a task not tied to the screen, with a
// working flag while it runs and the error's text when it fails.
class LoginController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("model/AppModel.h")
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    enum DemoRole { StaffDemo, ClientDemo };
    Q_ENUM(DemoRole)

    explicit LoginController(QObject *parent = nullptr);

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    bool isWorking() const { return m_working; }
    QString errorMessage() const { return m_errorMessage; }

    // Whatever the form holds: a demonstration needs neither the fields nor a server.
    Q_INVOKABLE void startDemo(DemoRole role);

Q_SIGNALS:
    void modelChanged();
    void isWorkingChanged();
    void errorMessageChanged();

private:
    QCoro::Task<> run(QCoro::Task<> operation);
    void setWorking(bool working);
    void setErrorMessage(const QString &message);

    QPointer<AppModel> m_model;
    bool m_working = false;
    QString m_errorMessage;
};
