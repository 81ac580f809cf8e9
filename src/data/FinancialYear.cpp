#include "data/FinancialYear.h"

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
    if ((start.isValid() && date < start) || (end.isValid() && date > end))
        return QStringLiteral("The selected Date does not fall within current Financial Year "
                              "Limits.\rDate must be within %1 and %2")
            .arg(start.toString(QStringLiteral("dd-MM-yyyy")),
                 end.toString(QStringLiteral("dd-MM-yyyy")));
    return QString();
}

} // namespace data
