#include "admin/Options.h"

#include "data/Databases.h"

#include <QStringList>

namespace admin {

db::Recordset readOptionsRow()
{
    return data::CompanyDb().query(QStringLiteral("SELECT * FROM Options LIMIT 1"));
}

void storeOptions(const ColumnValues &columns)
{
    QStringList sets;
    db::Params params;
    for (const auto &[column, value] : columns) {
        sets << db::quoteName(column) + QStringLiteral(" = ?");
        params << value;
    }
    const int changed = data::CompanyDb().execute(
        QStringLiteral("UPDATE Options SET %1 WHERE rowid = (SELECT rowid FROM Options LIMIT 1)")
            .arg(sets.join(QStringLiteral(", "))),
        params);
    if (changed != 1)
        throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
}

} // namespace admin
