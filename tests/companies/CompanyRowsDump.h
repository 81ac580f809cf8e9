#pragma once

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace test {

// Every table's rows as text, sorted: two files dump equal when they hold the same rows. The
// file's token tells the file, not what it holds, and changes as the program empties its log.
inline QString companyRowsDump(db::Database &d)
{
    QString out;
    const db::Recordset tables = d.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "AND name <> 'FileToken' ORDER BY name"));
    for (int i = 0; i < tables.recordCount(); ++i) {
        const QString table = tables.at(i, QStringLiteral("name")).toString();
        QStringList quoted;
        for (const QString &column : d.columns(table))
            quoted << QStringLiteral("quote(%1)").arg(db::quoteName(column));
        out += table + QLatin1Char('\n') +
               d.scalar(QStringLiteral("SELECT group_concat(r, char(10)) FROM (SELECT %1 AS r "
                                       "FROM %2 ORDER BY r)")
                            .arg(quoted.join(QStringLiteral(" || '|' || ")), db::quoteName(table)))
                   .toString() +
               QLatin1Char('\n');
    }
    return out;
}

} // namespace test
