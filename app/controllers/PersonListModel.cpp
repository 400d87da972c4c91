/*
 * Stores people by id and serves their fields to views through roles. The base class holds the row
 * order as keys, so data() goes from row to key to person.
 */
#include "controllers/PersonListModel.h"

std::optional<QString> PersonListModel::secondLine(const User &user, const std::optional<QString> &detail)
{
    // A detail that is present but empty still wins over the e-mail address.
    return detail ? detail : user.email;
}

void PersonListModel::setPeople(const QList<Person> &people)
{
    QHash<QString, Person> byID;
    QList<QString> order;
    byID.reserve(people.size());
    order.reserve(people.size());
    for (const Person &person : people) {
        order.append(person.user.id);
        byID.insert(person.user.id, person);
    }
    // The new people are in place before the keys are applied, so a view that reads data() during
    // the update gets current values. The old ones are kept only to find which ids changed.
    const QHash<QString, Person> before = std::exchange(m_people, std::move(byID));
    applyKeys(order, changedValues(before, m_people));
}

const PersonListModel::Person *PersonListModel::person(const QString &userID) const
{
    const auto found = m_people.constFind(userID);
    // The pointer leads into the hash and holds only until the next setPeople().
    return found == m_people.constEnd() ? nullptr : &*found;
}

QVariant PersonListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Person *shown = person(keys().at(index.row()));
    if (!shown)
        return {};
    switch (role) {
    case UserIDRole:
        return shown->user.id;
    case Qt::DisplayRole:
    case NameRole:
        return shown->user.name;
    case AvatarRole:
        return shown->user.avatar.value_or(QString());
    case SecondLineRole:
        return secondLine(shown->user, shown->detail).value_or(QString());
    case HasSecondLineRole:
        // Tells an empty second line from none at all, which SecondLineRole returns as the same
        // empty string.
        return secondLine(shown->user, shown->detail).has_value();
    case IsOnlineRole:
        return shown->isOnline;
    case CanRemoveRole:
        return shown->canRemove;
    case IsBusyRole:
        return shown->isBusy;
    case IsChosenRole:
        return shown->isChosen;
    default:
        break;
    }
    return {};
}

QHash<int, QByteArray> PersonListModel::roleNames() const
{
    return {
        {UserIDRole, "userID"},         {NameRole, "name"},           {AvatarRole, "avatar"},
        {SecondLineRole, "secondLine"}, {HasSecondLineRole, "hasSecondLine"}, {IsOnlineRole, "isOnline"},
        {CanRemoveRole, "canRemove"},   {IsBusyRole, "isBusy"},       {IsChosenRole, "isChosen"},
    };
}
