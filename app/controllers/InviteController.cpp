#include "controllers/InviteController.h"

#include "model/AppModel.h"
#include "platform/Clipboard.h"
#include "session/ChatSession.h"
#include "support/ChatError.h"
#include "text/Blanks.h"
#include "text/InviteMessage.h"

InviteController::InviteController(QObject *parent)
    : StateController(parent)
    , m_writeClipboard(copyToClipboard)
{
    connect(&m_companies, &CompanyChoiceModel::countChanged, this, &InviteController::formChanged);
}

void InviteController::setCompanyChoice(const QString &companyChoice)
{
    if (m_companyChoice == companyChoice)
        return;
    m_companyChoice = companyChoice;
    Q_EMIT formChanged();
}

void InviteController::setCompanyName(const QString &companyName)
{
    if (m_companyName == companyName)
        return;
    m_companyName = companyName;
    Q_EMIT formChanged();
}

void InviteController::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT formChanged();
}

void InviteController::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    Q_EMIT formChanged();
}

bool InviteController::canCreate() const
{
    return (!m_companyChoice.isEmpty() || !trimmedBlanks(m_companyName).isEmpty())
           && !trimmedBlanks(m_name).isEmpty() && m_email.contains(u'@');
}

QString InviteController::code() const
{
    return m_invite ? m_invite->code : QString();
}

QString InviteController::sentence() const
{
    return m_invite ? InviteMessage::sentence(*m_invite) : QString();
}

QString InviteController::message() const
{
    return m_invite ? InviteMessage::message(*m_invite, m_organization) : QString();
}

void InviteController::refresh()
{
    m_companies.setCompanies(state().clients.values());
    if (m_organization != state().organization) {
        m_organization = state().organization;
        Q_EMIT inviteChanged();
    }
    Q_EMIT formChanged();
}

void InviteController::present()
{
    m_presented = true;
    // A request still running ends in this presentation; a code made while the sheet
    // was closed is shown now.
    if (m_working || m_invite)
        return;
    m_companyChoice = model() ? model()->inviteClientID() : QString();
    m_companyName.clear();
    m_name.clear();
    m_email.clear();
    m_errorMessage.clear();
    m_copied = false;
    Q_EMIT formChanged();
    Q_EMIT inviteChanged();
}

void InviteController::dismissed()
{
    m_presented = false;
    if (m_working || !m_invite)
        return;
    m_invite.reset();
    m_copied = false;
    Q_EMIT inviteChanged();
}

void InviteController::create()
{
    if (!canCreate() || m_working)
        return;
    m_errorMessage.clear();
    m_working = true;
    Q_EMIT formChanged();
    const bool newCompany = m_companyChoice.isEmpty();
    perform(this, model(), newCompany ? std::nullopt : std::optional(m_companyChoice),
            newCompany ? std::optional(m_companyName) : std::nullopt, m_name, m_email);
}

QCoro::Task<> InviteController::perform(QPointer<InviteController> self, QPointer<AppModel> model,
                                        std::optional<QString> clientID, std::optional<QString> companyName,
                                        QString name, QString email)
{
    std::optional<Invite> invite;
    QString error;
    try {
        if (!model)
            throw ChatError::notConnected();
        invite = co_await model->session()->createInvite(clientID, companyName, name, email);
    } catch (const ChatError &failure) {
        error = failure.errorDescription();
    }
    if (self)
        self->finish(std::move(invite), error);
}

void InviteController::finish(std::optional<Invite> invite, const QString &error)
{
    m_working = false;
    m_errorMessage = error;
    Q_EMIT formChanged();
    if (!invite)
        return;
    m_invite = std::move(invite);
    m_copied = false;
    Q_EMIT inviteChanged();
    // Closed while the server made the code: the sheet comes back to show it.
    if (!m_presented && model())
        model()->setInviteSheetPresented(true);
}

void InviteController::copyMessage()
{
    const bool copied = m_invite && m_writeClipboard(message());
    if (m_copied == copied)
        return;
    m_copied = copied;
    Q_EMIT inviteChanged();
}
