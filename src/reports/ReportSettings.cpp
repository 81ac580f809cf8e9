#include "reports/ReportSettings.h"

#include "platform/db/Database.h"
#include "platform/db/Rows.h"

namespace reports {

bool bookSwitchAllowed(db::Database &database)
{
    const db::Recordset options = database.query(QStringLiteral("SELECT ON5 FROM Options LIMIT 1"));
    return options.isEmpty() || db::variantNumber(options.value(0)) == 0;
}

bool printsCompanyHeading(db::Database &database)
{
    return db::variantText(database.scalar(QStringLiteral(
               "SELECT PrintCompanyName FROM Options LIMIT 1"))) == QLatin1String("Y");
}

printing::StagingRow companyHeading(db::Database &database)
{
    // The shop's GST number is kept in GSTNo.
    const db::Recordset shop = database.query(
        QStringLiteral("SELECT CompanyName, Address, Address2, City, Phone, Mobile, Email, GSTNo, "
                       "CSTNo FROM Company ORDER BY rowid LIMIT 1"));
    if (shop.isEmpty())
        throw db::noCurrentRecord(QStringLiteral("The company's row was not found."));
    printing::StagingRow heading;
    for (int c = 0; c < 9; ++c)
        heading.set(QStringLiteral("C%1").arg(c + 1), shop.value(c));
    return heading;
}

} // namespace reports
