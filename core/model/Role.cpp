/*
 * Converts roles to and from the names "staff" and "client". Reading JSON goes through
 * roleFromName(), and a name it does not know throws DecodingError rather than falling back to a
 * role.
 */
#include "model/Role.h"

using namespace Qt::Literals::StringLiterals;

QString roleName(Role role)
{
    return role == Role::Staff ? u"staff"_s : u"client"_s;
}

std::optional<Role> roleFromName(QStringView name)
{
    if (name == u"staff")
        return Role::Staff;
    if (name == u"client")
        return Role::Client;
    return std::nullopt;
}

Role JsonFields::Coding<Role>::read(JsonReader &reader, const Key &key)
{
    const QString name = Coding<QString>::read(reader, key);
    if (auto role = roleFromName(name))
        return *role;
    throw DecodingError(u"Ruolo sconosciuto: "_s + name);
}
