#pragma once

#include "platform/db/DbError.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The row writes every store repeats. Table and column names come from our own code and
// are quoted here; values are bound.
namespace db {

class Database;

// Column names with their values, in the order they are written.
using NamedValues = QList<QPair<QString, QVariant>>;

// The "No current record." error (3021): the row a store reads or writes is not there, for
// example deleted by another window meanwhile. `detail` follows in brackets.
DbError noCurrentRecord(const QString &detail = QString());

// INSERT INTO table (names...) VALUES (?...).
void insertRow(Database &database, const QString &table, const NamedValues &values);
// Updates the table's first row (the lowest rowid), for the one-row tables (Company,
// Options, Path); false when the table has no row.
bool updateFirstRow(Database &database, const QString &table, const NamedValues &values);

} // namespace db
