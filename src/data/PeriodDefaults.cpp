#include "data/PeriodDefaults.h"

#include "data/Databases.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QDateEdit>
#include <QLocale>

namespace data {

namespace {

// Documents without a date (Null or an empty text) have no place in a period.
QDate documentDate(db::Database &database, const char *aggregate, const QDate &today)
{
    const QDate d = db::variantDate(database.scalar(
        QStringLiteral("SELECT %1(Date) FROM Voucher WHERE Date IS NOT NULL AND Date <> ''")
            .arg(QLatin1String(aggregate))));
    return d.isValid() ? d : today;
}

template <typename F> QDate prepared(QDateEdit *picker, F &&date)
{
    if (picker)
        picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    try {
        const QDate d = date(CompanyDb(), QDate::currentDate());
        if (picker)
            picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        return d;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return QDate();
    }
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

QDate DefaultToDate(QDateEdit *picker)
{
    return prepared(picker, workingDay);
}

QDate DefaultFromDate(QDateEdit *picker)
{
    return prepared(picker, firstDocumentDate);
}

} // namespace data
