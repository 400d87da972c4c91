#pragma once

#include "controllers/CompanyChoiceModel.h"
#include "controllers/StateController.h"
#include "model/Invite.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The invitation sheet's form and its result. The form lives with the workspace, not
// with the sheet; the created invitation belongs to the application model, so that a
// code created after the sheet was closed, or after the workspace itself went away, is
// not lost: the sheet comes back showing it. Every other presentation starts with an
// empty form.
class InviteController : public StateController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CompanyChoiceModel *companies READ companies CONSTANT)
    Q_PROPERTY(QString companyChoice READ companyChoice WRITE setCompanyChoice NOTIFY formChanged)
    Q_PROPERTY(int companyRow READ companyRow NOTIFY formChanged)
    Q_PROPERTY(QString companyName READ companyName WRITE setCompanyName NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY formChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY formChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY formChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY formChanged)
    Q_PROPERTY(bool hasInvite READ hasInvite NOTIFY inviteChanged)
    Q_PROPERTY(QString code READ code NOTIFY inviteChanged)
    Q_PROPERTY(QString sentence READ sentence NOTIFY inviteChanged)
    Q_PROPERTY(QString message READ message NOTIFY inviteChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY inviteChanged)

public:
    using ClipboardWriter = std::function<bool(const QString &)>;

    explicit InviteController(QObject *parent = nullptr);

    CompanyChoiceModel *companies() { return &m_companies; }
    // The chosen company's id; empty for a new company.
    QString companyChoice() const { return m_companyChoice; }
    void setCompanyChoice(const QString &companyChoice);
    int companyRow() const { return m_companies.rowOfValue(m_companyChoice); }
    QString companyName() const { return m_companyName; }
    void setCompanyName(const QString &companyName);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    bool canCreate() const;
    bool isWorking() const { return m_working; }
    QString errorMessage() const { return m_errorMessage; }

    bool hasInvite() const { return invite().has_value(); }
    // The model's, or none while there is no model.
    const std::optional<Invite> &invite() const;
    QString code() const;
    QString sentence() const;
    QString message() const;
    bool copied() const { return m_copied; }

    // Where the message is copied to; the desktop's clipboard unless a test says else.
    void setClipboardWriter(ClipboardWriter writer) { m_writeClipboard = std::move(writer); }

    // The sheet came up, or went.
    Q_INVOKABLE void present();
    Q_INVOKABLE void dismissed();
    Q_INVOKABLE void create();
    Q_INVOKABLE void copyMessage();

Q_SIGNALS:
    void formChanged();
    void inviteChanged();

protected:
    void refresh() override;
    void modelSwitched() override;

private:
    static QCoro::Task<> perform(QPointer<InviteController> self, QPointer<AppModel> model,
                                 QPointer<ChatSession> requester, std::optional<QString> clientID,
                                 std::optional<QString> companyName, QString name, QString email);
    void finish(const QString &error);

    CompanyChoiceModel m_companies;
    QString m_companyChoice;
    QString m_companyName;
    QString m_name;
    QString m_email;
    bool m_working = false;
    QString m_errorMessage;
    bool m_copied = false;
    bool m_presented = false;
    QString m_organization;
    ClipboardWriter m_writeClipboard;
};
