#pragma once

#include "platform/db/Recordset.h"

#include <QString>

// Order series: every order names the series it is numbered in.
namespace admin {

// SeriesID and SeriesName of every series, by name.
db::Recordset listSeries();
// The series' name; Null when there is no such series.
QVariant seriesName(qint64 seriesId);
// Whether any order line is numbered in the series.
bool seriesInUse(qint64 seriesId);

// Each runs in one transaction and throws Refusal for a rule of the shop, DbError for a
// database failure. Names are stored exactly as typed.
qint64 addSeries(const QString &name);
void renameSeries(qint64 seriesId, const QString &name);
// Refuses a missing series and one that order lines use.
void checkSeriesMayBeDeleted(qint64 seriesId);
void deleteSeries(qint64 seriesId);

} // namespace admin
