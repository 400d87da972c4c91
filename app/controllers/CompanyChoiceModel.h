#pragma once

#include "controllers/KeyedListModel.h"
#include "model/ClientCompany.h"

#include <QHash>
#include <QtQml/qqmlregistration.h>

// The choice of company in the invitation sheet: "Nuova azienda…" (the empty value),
// then, when there are companies, a divider and every company by name in the
// desktop's file-name order.
class CompanyChoiceModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the invitation sheet's controller")

public:
    enum Roles { ValueRole = Qt::UserRole + 1, TextRole, IsSeparatorRole };

    using KeyedListModel::KeyedListModel;

    void setCompanies(const QList<ClientCompany> &companies);
    // The row that shows a value: 0 for the empty one, -1 for a company not listed.
    int rowOfValue(const QString &value) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Choice {
        QString value;
        QString text;
        bool isSeparator = false;

        friend bool operator==(const Choice &, const Choice &) = default;
    };

    QHash<QString, Choice> m_choices;
};
