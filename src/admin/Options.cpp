/*
 * Reads and writes the settings row of the company database, turning a write that finds no row
 * into an error.
 */
#include "admin/Options.h"

#include "data/Databases.h"
#include "platform/db/Rows.h"

namespace admin {

db::Recordset readOptionsRow()
{
    return data::CompanyDb().query(QStringLiteral("SELECT * FROM Options LIMIT 1"));
}

void storeOptions(const ColumnValues &columns)
{
    if (!db::updateFirstRow(data::CompanyDb(), QStringLiteral("Options"), columns))
        throw db::noCurrentRecord();
}

} // namespace admin
