#pragma once

#include <QStringList>

namespace db {
class Database;
}

namespace test {

// Rebuilds a table without the named columns, keeping its rows: the shape of a company
// database made from an older template.
void dropColumns(db::Database &database, const QString &table, const QStringList &columns);

// Every column of every table, "table.column" in lower case, sorted.
QStringList schemaColumns(db::Database &database);

} // namespace test
