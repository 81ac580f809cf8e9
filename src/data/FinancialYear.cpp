/*
 * Tests dates against the one recorded financial year and turns a miss into words for the user.
 * The message functions return those words or an empty string; the check functions throw the same
 * words as a refusal. Stored vouchers are tested by reading their date back and passing it to the
 * same test, so new and stored dates follow one rule.
 */
#include "data/FinancialYear.h"

#include "platform/core/Refusal.h"
#include "platform/db/Database.h"

namespace data {

QString financialYearMessage(db::Database &database, const QDate &date)
{
    const db::Recordset fy =
        database.query(QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear LIMIT 1"));
    if (fy.isEmpty())
        return QString();
    const QDate start = fy.date(QStringLiteral("StartDate"));
    const QDate end = fy.date(QStringLiteral("EndDate"));
    // A missing bound excludes nothing: with only a start recorded, any later date passes.
    const bool before = start.isValid() && date < start;
    const bool after = end.isValid() && date > end;
    if (!before && !after)
        return QString();
    return QStringLiteral("The selected Date does not fall within current Financial Year "
                          "Limits.\rDate must be within %1 and %2.\r%3")
        .arg(start.toString(QStringLiteral("dd-MM-yyyy")),
             end.toString(QStringLiteral("dd-MM-yyyy")),
             after ? QStringLiteral("Move the financial year in Company Info to go on.")
                   : QStringLiteral("The year it falls in is closed: move the financial year "
                                    "back in Company Info to change it."));
}

QString storedFinancialYearMessage(db::Database &database, const QVector<qint64> &voucherIds)
{
    for (const qint64 id : voucherIds) {
        const db::Recordset v =
            database.query(QStringLiteral("SELECT Date FROM Voucher WHERE VoucherID = ?"), {id});
        // A voucher that is gone or has no date cannot lie outside the year, so the next one is
        // tested.
        if (v.isEmpty() || v.isNull(QStringLiteral("Date")))
            continue;
        if (QString outside = financialYearMessage(database, v.date(QStringLiteral("Date")));
            !outside.isEmpty())
            return outside;
    }
    return QString();
}

QString savedFinancialYearMessage(db::Database &database, qint64 voucherId, const QDate &date)
{
    // The stored date goes first: a voucher stored in a closed year stays refused even when its
    // new date is inside the current one.
    if (voucherId != 0)
        if (QString outside = storedFinancialYearMessage(database, {voucherId}); !outside.isEmpty())
            return outside;
    return financialYearMessage(database, date);
}

namespace {

void refuseOutsideYear(const QString &outside)
{
    if (!outside.isEmpty())
        throw platform::Refusal(outside);
}

} // namespace

void checkInFinancialYear(db::Database &database, const QDate &date)
{
    refuseOutsideYear(financialYearMessage(database, date));
}

void checkStoredInFinancialYear(db::Database &database, const QVector<qint64> &voucherIds)
{
    refuseOutsideYear(storedFinancialYearMessage(database, voucherIds));
}

} // namespace data
