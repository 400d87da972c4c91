/*
 * Binds the JSON keys to the members once, sorted, for both reading and writing; a missing or null
 * key fails the decoding.
 */
#include "wire/ClientInfo.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

constexpr auto clientInfoFields = std::tuple{
    required("build"_L1, &ClientInfo::build),
    required("device"_L1, &ClientInfo::device),
    required("protocol"_L1, &ClientInfo::protocolVersion),
    required("version"_L1, &ClientInfo::version),
};

QUILLO_JSON_FIELDS(ClientInfo, clientInfoFields)
