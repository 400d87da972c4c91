/*
 * Builds the rows of a company picker from a list of companies. setCompanies sorts them, gives
 * each row a string key and stores its content in a hash, then hands the key order and the changed
 * keys to the base class. data and rowOfValue go through the same keys, so row order and row
 * content are kept apart.
 */
#include "controllers/CompanyChoiceModel.h"

#include "state/SortOrder.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fixed keys cannot clash with a company's, whose key has a prefix: an ID of "new" becomes
// "company:new".
const QString newCompanyKey = u"new"_s;
const QString separatorKey = u"separator"_s;

QString keyOf(const QString &companyID)
{
    return u"company:"_s + companyID;
}

} // namespace

void CompanyChoiceModel::setCompanies(const QList<ClientCompany> &companies)
{
    QList<ClientCompany> sorted = companies;
    const QCollator collator = SortOrder::titleCollator();
    // Companies whose names compare equal keep the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(), [&collator](const ClientCompany &a, const ClientCompany &b) {
        return collator.compare(a.name, b.name) < 0;
    });

    QHash<QString, Choice> choices{{newCompanyKey, Choice{QString(), u"Nuova azienda…"_s}}};
    // With companies Alfa and Beta the rows are 0 new company, 1 divider, 2 Alfa, 3 Beta; with
    // none, only row 0 remains.
    QList<QString> order{newCompanyKey};
    if (!sorted.isEmpty()) {
        choices.insert(separatorKey, Choice{QString(), QString(), true});
        order.append(separatorKey);
    }
    for (const ClientCompany &company : sorted) {
        choices.insert(keyOf(company.id), Choice{company.id, company.name});
        order.append(keyOf(company.id));
    }
    // The new content is in place before the keys are applied, because data looks it up by key;
    // the old content is kept just long enough to find the rows whose text changed.
    const QHash<QString, Choice> before = std::exchange(m_choices, std::move(choices));
    applyKeys(order, changedValues(before, m_choices));
}

int CompanyChoiceModel::rowOfValue(const QString &value) const
{
    return rowOf(value.isEmpty() ? newCompanyKey : keyOf(value));
}

QVariant CompanyChoiceModel::data(const QModelIndex &index, int role) const
{
    // An invalid index must stop here, since keys().at needs a row in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Choice choice = m_choices.value(keys().at(index.row()));
    switch (role) {
    case ValueRole:
        return choice.value;
    case Qt::DisplayRole:
    case TextRole:
        return choice.text;
    case IsSeparatorRole:
        return choice.isSeparator;
    default:
        break;
    }
    return {};
}

QHash<int, QByteArray> CompanyChoiceModel::roleNames() const
{
    return {{ValueRole, "value"}, {TextRole, "label"}, {IsSeparatorRole, "isSeparator"}};
}
