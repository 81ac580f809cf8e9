/*
 * Lets a test give a database an older shape and list the columns it has. `dropColumns` reads the
 * table's description, renames the table away, creates it anew without the named columns, copies
 * the rows and drops the renamed one. `schemaColumns` only reads.
 */
#include "support/OldDatabase.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace test {

void dropColumns(db::Database &database, const QString &table, const QStringList &columns)
{
    const db::Recordset info =
        database.query(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteName(table)));
    // The new table is spelled from names, types and defaults alone; keys, NOT NULL, indexes and
    // triggers of the table are not carried over.
    QStringList defs, keep;
    for (int i = 0; i < info.recordCount(); ++i) {
        const QString name = info.at(i, QStringLiteral("name")).toString();
        if (columns.contains(name, Qt::CaseInsensitive))
            continue;
        QString def =
            db::quoteName(name) + QLatin1Char(' ') + info.at(i, QStringLiteral("type")).toString();
        const QVariant dflt = info.at(i, QStringLiteral("dflt_value"));
        if (!dflt.isNull())
            def += QStringLiteral(" DEFAULT ") + dflt.toString();
        // `defs` and `keep` grow together, because the INSERT names no target columns and fills
        // them by position.
        defs << def;
        keep << db::quoteName(name);
    }
    const QString old = db::quoteName(table);
    const QString tmp = db::quoteName(table + QStringLiteral("_old"));
    // The triggers of other tables that name this one keep naming it, not the copy renamed
    // away: renamed as the engine renames by default, they would name a table that is gone.
    database.executeScript(QStringLiteral("PRAGMA legacy_alter_table = ON;"));
    {
        db::Transaction tx(database);
        database.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(old, tmp));
        database.execute(
            QStringLiteral("CREATE TABLE %1 (%2)").arg(old, defs.join(QStringLiteral(", "))));
        database.execute(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3")
                             .arg(old, keep.join(QStringLiteral(", ")), tmp));
        database.execute(QStringLiteral("DROP TABLE %1").arg(tmp));
        tx.commit();
    }
    database.executeScript(QStringLiteral("PRAGMA legacy_alter_table = OFF;"));
}

QStringList schemaColumns(db::Database &database)
{
    QStringList result;
    const db::Recordset tables = database.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    for (int t = 0; t < tables.recordCount(); ++t) {
        const QString table = tables.at(t, QStringLiteral("name")).toString();
        for (const QString &c : database.columns(table))
            result << (table + QLatin1Char('.') + c).toLower();
    }
    // Names are in lower case before the sort, so two schemas that differ only in case give equal
    // lists.
    result.sort();
    return result;
}

} // namespace test
