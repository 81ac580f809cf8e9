#include "data/OrderSearch.h"

#include "data/Money.h"
#include "data/TextHelpers.h"

namespace data {

const QStringList &orderSearchFields()
{
    static const QStringList fields{QStringLiteral("Order No."), QStringLiteral("Customer Name"),
                                    QStringLiteral("Area"),      QStringLiteral("City"),
                                    QStringLiteral("House No."), QStringLiteral("Ward No."),
                                    QStringLiteral("Phone/Mob")};
    return fields;
}

namespace {

// `column` matching the typed text from its start. Where the text begins with plain characters,
// the range of values that begin with them, compared as the column's NOCASE index is built
// (folded as LIKE folds), lets the engine read only the entries that can match; LIKE decides.
// A text beginning with a wildcard has no such range and reads every entry.
SearchClause startsWith(const QString &column, const QString &text)
{
    SearchClause c{QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(column), {startsWithPattern(text)}};
    const QString prefix = literalPrefix(text);
    if (!prefix.isEmpty()) {
        c.sql +=
            QStringLiteral(" AND %1 >= ? COLLATE NOCASE AND %1 < ? COLLATE NOCASE").arg(column);
        c.params << prefix << prefix + QString::fromUcs4(U"\U0010FFFF");
    }
    return c;
}

// The customers any of whose `columns` match: one select each, so each reads its own index.
SearchClause customersWhere(const QStringList &columns, const QString &text)
{
    QStringList selects;
    SearchClause c;
    for (const QString &column : columns) {
        const SearchClause match = startsWith(column, text);
        selects << QStringLiteral("SELECT AccountID FROM Account WHERE ") + match.sql;
        c.params += match.params;
    }
    c.sql =
        QStringLiteral(" AND AccountID IN (%1) ").arg(selects.join(QStringLiteral(" UNION ALL ")));
    return c;
}

} // namespace

SearchClause orderSearchClause(const QString &field, const QString &text)
{
    if (field == QLatin1String("Order No.")) {
        if (text.isEmpty())
            return {};
        // The number the text begins with, in its shortest form: 00042 and 42abc find 42.
        return {QStringLiteral(" AND VchNo = ? "), {Money::fromText(text).toText()}};
    }
    if (field == QLatin1String("Customer Name")) {
        SearchClause c = startsWith(QStringLiteral("AccountName"), text);
        c.sql = QStringLiteral(" AND ") + c.sql + QStringLiteral(" ");
        return c;
    }
    if (field == QLatin1String("Area"))
        return customersWhere({QStringLiteral("Area")}, text);
    if (field == QLatin1String("City"))
        return customersWhere({QStringLiteral("City")}, text);
    if (field == QLatin1String("House No."))
        return customersWhere({QStringLiteral("Address")}, text);
    if (field == QLatin1String("Ward No."))
        return customersWhere({QStringLiteral("Address2")}, text);
    if (field == QLatin1String("Phone/Mob"))
        return customersWhere(
            {QStringLiteral("Phone"), QStringLiteral("Mobile1"), QStringLiteral("Mobile2")}, text);
    return {};
}

SearchClause afterOrderPlace(const OrderPlace &place, const QString &prefix)
{
    const QString date = prefix + QStringLiteral("Date");
    const QString number = prefix + QStringLiteral("VchNo");
    const QString key = prefix + QStringLiteral("VoucherID");
    SearchClause c;
    // The number and key after the place's, on its date: a Null number is before every other.
    QString sameDay;
    db::Params sameDayParams;
    if (place.vchNo.isNull()) {
        sameDay = QStringLiteral("(%1 IS NOT NULL OR %2 > ?)").arg(number, key);
        sameDayParams << place.voucherId;
    } else {
        sameDay = QStringLiteral("(%1 > ? OR (%1 = ? AND %2 > ?))").arg(number, key);
        sameDayParams << place.vchNo << place.vchNo << place.voucherId;
    }
    if (place.date.isNull()) {
        c.sql = QStringLiteral(" AND (%1 IS NOT NULL OR %2) ").arg(date, sameDay);
        c.params = sameDayParams;
    } else {
        // The first term lets the engine start the list's index at the place's date.
        c.sql = QStringLiteral(" AND %1 >= ? AND (%1 > ? OR (%1 = ? AND %2)) ").arg(date, sameDay);
        c.params << place.date << place.date << place.date;
        c.params += sameDayParams;
    }
    return c;
}

} // namespace data
