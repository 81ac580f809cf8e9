/*
 * Two functions each pass on one flag of the loaded shop options; the third queries the company's
 * row itself and turns it into a staging row. No state is kept here between calls.
 */
#include "reports/ReportSettings.h"

#include "data/ShopOptions.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"

namespace reports {

bool bookSwitchAllowed(db::Database &database)
{
    return !data::loadShopOptions(database).PersonalAccountsDisabled;
}

bool printsCompanyHeading(db::Database &database)
{
    return data::loadShopOptions(database).PrintCompanyHeading;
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
    // The SELECT's column order decides the cell: index 0, CompanyName, goes to C1 and index 8,
    // CSTNo, to C9.
    for (int c = 0; c < 9; ++c)
        heading.set(QStringLiteral("C%1").arg(c + 1), shop.value(c));
    return heading;
}

} // namespace reports
