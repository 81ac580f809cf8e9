#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace widgets {
class Grid;
}

namespace test {

// A CSV file's text as a spreadsheet reads it: UTF-8, a byte order mark dropped. Empty for a
// file that cannot be read.
QString csvText(const QString &path);

// A CSV file's records as a spreadsheet splits them (a UTF-8 byte order mark dropped): fields
// between commas, a quoted field taking commas, doubled quotes and line breaks; records end
// with CR LF. Empty for a file that cannot be read.
QVector<QStringList> csvRecords(const QString &path);

// Whether a spreadsheet would run a field as a formula or a command: one beginning with "=",
// "+", "-", "@", a tab or a carriage return that is not a plain number ("-250.5").
bool runsInASpreadsheet(const QString &field);

// Checks a grid's export read back (`records`, the heading line first, no totals line): one
// record per row, one field per shown column; no field a spreadsheet would run; each cell
// as stored, after a single quote where it would run; every number of a number column the
// same number (a minus amount too).
void expectCsvHoldsGrid(const QVector<QStringList> &records, const widgets::Grid *grid);

} // namespace test
