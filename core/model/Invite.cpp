/*
 * Maps an invitation to its JSON keys; all five fields are required, and only clientID is wrapped
 * as an identifier.
 */
#include "model/Invite.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

constexpr auto inviteFields = std::tuple{
    identifier(required("clientID"_L1, &Invite::clientID)),
    required("code"_L1, &Invite::code),
    required("email"_L1, &Invite::email),
    required("expiresAt"_L1, &Invite::expiresAt),
    required("name"_L1, &Invite::name),
};

QUILLO_JSON_FIELDS(Invite, inviteFields)
