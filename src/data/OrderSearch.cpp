#include "data/OrderSearch.h"

#include "data/Money.h"
#include "data/TextHelpers.h"

#include <QRegularExpression>

namespace data {

const QStringList &orderSearchFields()
{
    static const QStringList fields{QStringLiteral("Order No."), QStringLiteral("Customer Name"),
                                    QStringLiteral("Area"),      QStringLiteral("City"),
                                    QStringLiteral("House No."), QStringLiteral("Ward No."),
                                    QStringLiteral("Phone/Mob")};
    return fields;
}

SearchClause orderSearchClause(const QString &field, const QString &text)
{
    const QString like = QStringLiteral("%1 LIKE ? ESCAPE '\\'");
    const QString pattern = startsWithPattern(text);
    auto accountWhere = [&](const QStringList &columns) {
        QStringList parts;
        db::Params params;
        for (const QString &c : columns) {
            parts << QStringLiteral("(") + like.arg(c) + QStringLiteral(")");
            params << pattern;
        }
        return SearchClause{QStringLiteral(" AND AccountID IN (SELECT AccountID FROM Account "
                                           "WHERE %1) ")
                                .arg(parts.join(QStringLiteral(" OR "))),
                            params};
    };
    if (field == QLatin1String("Order No.")) {
        if (text.isEmpty())
            return {};
        // The number the text begins with, in its shortest form: 00042 and 42abc find 42.
        return {QStringLiteral(" AND VchNo = ? "), {Money::fromText(text).toText()}};
    }
    if (field == QLatin1String("Customer Name")) {
        SearchClause c{QStringLiteral(" AND ") + like.arg(QStringLiteral("AccountName")) +
                           QStringLiteral(" "),
                       {pattern}};
        // The range, compared as the name's index is built (without regard to case), lets the
        // engine read only the names that can match; LIKE decides.
        const QString prefix = text.left(text.indexOf(QRegularExpression(QStringLiteral("[*?]"))));
        if (!prefix.isEmpty()) {
            c.sql += QStringLiteral("AND AccountName >= ? COLLATE NOCASE "
                                    "AND AccountName < ? COLLATE NOCASE ");
            c.params << prefix << prefix + QString::fromUcs4(U"\U0010FFFF");
        }
        return c;
    }
    if (field == QLatin1String("Area"))
        return accountWhere({QStringLiteral("Area")});
    if (field == QLatin1String("City"))
        return accountWhere({QStringLiteral("City")});
    if (field == QLatin1String("House No."))
        return accountWhere({QStringLiteral("Address")});
    if (field == QLatin1String("Ward No."))
        return accountWhere({QStringLiteral("Address2")});
    if (field == QLatin1String("Phone/Mob"))
        return accountWhere(
            {QStringLiteral("Phone"), QStringLiteral("Mobile1"), QStringLiteral("Mobile2")});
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
