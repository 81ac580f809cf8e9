#pragma once

#include <QString>

// The data folder the main program hands to the GST returns program it starts: the one row
// of Printing4 in the company list database. Each throws DbError.
namespace data {

// Replaces the row with `dataPath`, in one transaction.
void writeReportsHandOver(const QString &dataPath);
// The handed-over folder, and the table emptied so that it is taken once; empty when
// nothing was handed over.
QString takeReportsHandOver();

} // namespace data
