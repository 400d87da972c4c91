#pragma once

#include "controllers/KeyedListModel.h"
#include "model/User.h"

#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <optional>

// People as the workspace lists them, one row a person keyed by user id: the person
// row's avatar, name, online dot and second line, and what the list around the row
// needs (a remove button, a running request, a tick).
class PersonListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists of people are made by their controllers")

public:
    struct Person {
        User user;
        bool isOnline = false;
        // The second line in place of the e-mail address; an empty text is a line too.
        std::optional<QString> detail;
        bool canRemove = false;
        bool isBusy = false;
        bool isChosen = false;

        friend bool operator==(const Person &, const Person &) = default;
    };

    enum Roles {
        UserIDRole = Qt::UserRole + 1,
        NameRole,
        AvatarRole,
        SecondLineRole,
        HasSecondLineRole,
        IsOnlineRole,
        CanRemoveRole,
        IsBusyRole,
        IsChosenRole,
    };

    using KeyedListModel::KeyedListModel;

    // The detail when there is one, else the e-mail address; none without either.
    static std::optional<QString> secondLine(const User &user, const std::optional<QString> &detail);

    void setPeople(const QList<Person> &people);
    const Person *person(const QString &userID) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QHash<QString, Person> m_people;
};
