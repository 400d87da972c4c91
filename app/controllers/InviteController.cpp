/*
 * Holds the form that creates an invite and presents the invite kept by the model. create hands
 * the form to perform, which stores the resulting code in the model, so it outlives this
 * controller; the model's createdInviteChanged then comes back as inviteChanged. m_working and
 * m_presented decide what happens when the sheet opens or closes during a request: present keeps
 * the form, dismissed leaves the request running, and perform reopens the sheet if needed.
 */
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

// Needs a company chosen or typed, a name, and an email containing "@". Blanks count as nothing:
// no choice and a company name of two spaces give false whatever the rest holds.
bool InviteController::canCreate() const
{
    return (!m_companyChoice.isEmpty() || !trimmedBlanks(m_companyName).isEmpty())
           && !trimmedBlanks(m_name).isEmpty() && m_email.contains(u'@');
}

const std::optional<Invite> &InviteController::invite() const
{
    // Static because a reference is returned: a local empty value would be gone by the time the
    // caller reads it.
    static const std::optional<Invite> none;
    return model() ? model()->createdInvite() : none;
}

QString InviteController::code() const
{
    return hasInvite() ? invite()->code : QString();
}

QString InviteController::sentence() const
{
    return hasInvite() ? InviteMessage::sentence(*invite()) : QString();
}

QString InviteController::message() const
{
    return hasInvite() ? InviteMessage::message(*invite(), m_organization) : QString();
}

void InviteController::refresh()
{
    m_companies.setCompanies(state().clients.values());
    // The organization is part of message, so its change must be announced as an invite change.
    if (m_organization != state().organization) {
        m_organization = state().organization;
        Q_EMIT inviteChanged();
    }
    Q_EMIT formChanged();
}

void InviteController::modelSwitched()
{
    if (model()) {
        connect(model(), &AppModel::createdInviteChanged, this, [this] {
            m_copied = false;
            Q_EMIT inviteChanged();
        });
    }
    m_copied = false;
    Q_EMIT inviteChanged();
}

void InviteController::present()
{
    m_presented = true;
    // A request still running ends in this presentation; a code made while the sheet
    // was closed is shown now.
    if (m_working || hasInvite())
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
    // A shown code is dropped on closing so that the next present starts a new form; if it stayed,
    // present would find it and return early.
    if (m_working || !hasInvite())
        return;
    model()->setCreatedInvite(std::nullopt);
}

void InviteController::create()
{
    if (!canCreate() || m_working)
        return;
    m_errorMessage.clear();
    m_working = true;
    Q_EMIT formChanged();
    // Exactly one of the two company arguments is set, and a choice wins: with "c7" chosen and
    // "Alfa" typed, clientID is "c7" and companyName is none.
    const bool newCompany = m_companyChoice.isEmpty();
    perform(this, model(), session(), newCompany ? std::nullopt : std::optional(m_companyChoice),
            newCompany ? std::optional(m_companyName) : std::nullopt, m_name, m_email);
}

QCoro::Task<> InviteController::perform(QPointer<InviteController> self, QPointer<AppModel> model,
                                        QPointer<ChatSession> requester, std::optional<QString> clientID,
                                        std::optional<QString> companyName, QString name, QString email)
{
    std::optional<Invite> invite;
    QString error;
    try {
        if (!model || !requester)
            throw ChatError::notConnected();
        invite = co_await requester->createInvite(clientID, companyName, name, email);
    } catch (const ChatError &failure) {
        error = failure.errorDescription();
    }
    // Ends the working state first, on success and on a ChatError alike, so handlers of the
    // model's change below find the form idle.
    if (self)
        self->finish(error);
    // The code is the model's, whether or not this screen is still there; one made for
    // a session that is no longer current is shown to nobody.
    if (!invite || !model || !requester || model->session() != requester)
        co_return;
    model->setCreatedInvite(invite);
    // Made while the sheet, or the whole workspace, was closed: the sheet comes back.
    if (!self || !self->m_presented)
        model->setInviteSheetPresented(true);
}

void InviteController::finish(const QString &error)
{
    m_working = false;
    m_errorMessage = error;
    Q_EMIT formChanged();
}

void InviteController::copyMessage()
{
    // Writes again on every press while there is a code; only a change of the outcome is
    // signalled, and a failed write takes m_copied back to false.
    const bool copied = hasInvite() && m_writeClipboard(message());
    if (m_copied == copied)
        return;
    m_copied = copied;
    Q_EMIT inviteChanged();
}
