/*
 * Works out default dates from the company database and refuses a period that runs backwards.
 * workingDay looks at the first FinancialYear row and falls back to the latest voucher date, while
 * firstDocumentDate goes straight to the earliest; both end in documentDate.
 */
#include "data/PeriodDefaults.h"

#include "data/Databases.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"

namespace data {

namespace {

// Documents without a date (Null or an empty text) have no place in a period.
QDate documentDate(db::Database &database, const char *aggregate, const QDate &today)
{
    const QDate d = db::variantDate(database.scalar(
        QStringLiteral("SELECT %1(Date) FROM Voucher WHERE Date IS NOT NULL AND Date <> ''")
            .arg(QLatin1String(aggregate))));
    // An aggregate over no rows gives Null, hence an invalid date, and today takes its place.
    return d.isValid() ? d : today;
}

} // namespace

QDate workingDay(db::Database &database, const QDate &today)
{
    const db::Recordset year = database.query(
        QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear ORDER BY rowid LIMIT 1"));
    if (!year.isEmpty()) {
        const QDate start = year.date(QStringLiteral("StartDate"));
        const QDate end = year.date(QStringLiteral("EndDate"));
        if (start.isValid() && end.isValid() && start <= today && today <= end)
            return today;
    }
    return documentDate(database, "max", today);
}

QDate firstDocumentDate(db::Database &database, const QDate &today)
{
    return documentDate(database, "min", today);
}

void checkPeriod(const QDate &from, const QDate &to)
{
    // Equal dates pass as a period of one day, and a missing bound is not compared.
    if (from.isValid() && to.isValid() && from > to)
        throw platform::Refusal(QStringLiteral("The From date is after the To date."));
}

} // namespace data
