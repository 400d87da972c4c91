/*
 * Maps a client company to its JSON keys; notes is the only field not marked required.
 */
#include "model/ClientCompany.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

constexpr auto clientCompanyFields = std::tuple{
    required("createdAt"_L1, &ClientCompany::createdAt),
    identifier(required("id"_L1, &ClientCompany::id)),
    required("name"_L1, &ClientCompany::name),
    optional("notes"_L1, &ClientCompany::notes),
};

QUILLO_JSON_FIELDS(ClientCompany, clientCompanyFields)
