#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The company's one settings row. Every reader opens it afresh when it needs a setting, so
// a stored change applies from the next read in any window.
namespace admin {

using ColumnValues = QList<QPair<QString, QVariant>>;

// The settings row as "SELECT * FROM Options" returns it (empty when the row is missing).
db::Recordset readOptionsRow();

// Writes the columns into the first settings row in one statement. Column names come from
// our own code only. Throws DbError: 3021 when there is no row to write into.
void storeOptions(const ColumnValues &columns);

} // namespace admin
