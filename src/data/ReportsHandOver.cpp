/*
 * Passes one text from a writer to a reader through a table that holds it until it is taken.
 */
#include "data/ReportsHandOver.h"

#include "data/Databases.h"

namespace data {

void writeReportsHandOver(const QString &dataPath)
{
    db::Database &list = CompanyListDb();
    db::Transaction t(list);
    // Emptied first, because the reader takes the lowest rowid and would otherwise get an older
    // row nobody took.
    list.execute(QStringLiteral("DELETE FROM Printing4"));
    list.execute(QStringLiteral("INSERT INTO Printing4 (m1) VALUES (?)"), {dataPath});
    t.commit();
}

QString takeReportsHandOver()
{
    db::Database &list = CompanyListDb();
    const db::Recordset rs =
        list.query(QStringLiteral("SELECT m1 FROM Printing4 ORDER BY rowid LIMIT 1"));
    if (rs.isEmpty())
        return QString();
    list.execute(QStringLiteral("DELETE FROM Printing4"));
    return rs.text(QStringLiteral("m1"));
}

} // namespace data
