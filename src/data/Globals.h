#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace data {

// The open company's data folder, without a trailing separator. Set by the start screen,
// company creation and restore; read by everything that opens the company database.
extern QString DataPath;

// The signed-in user, set by the login window for the rest of the run: his UserID (0 while
// nobody is signed in), his position and name as he signed in. Windows pass the position to
// UserRight and the stores; the rights are read for the position his row holds when asked
// (data::checkRight).
extern qint64 CurrentUserID;
extern QString CurrentUserPosition;
extern QString CurrentUserName;

// Hand-over values: set by an opener just before it shows a window, read by that window
// only while it loads. ModifyMode 1 opens the record handed over, 0 a new entry.
extern int ModifyMode;
extern qint64 ModifyAccountID;
extern qint64 ModifyItemID;
// The voucher row to reopen, positioned on it (the order windows' record buttons position
// it on the order to show among the orders of its type).
extern db::Recordset ModifyVoucher;

// Report hand-over values, read by the report preview while it loads: a built-in design
// number, or 1001 for a report file fed from a staging table of the company list.
extern int ReportNumber;
extern QString ReportFileName;
extern QString ReportTableName;

// File names of the databases, relative to their folders.
inline const QString CompanyDatabaseName = QStringLiteral("Revirorera12.mdb");
inline const QString CompanyListDatabaseName = QStringLiteral("Varevorer12.mdb");
inline const QString SmsDatabaseName = QStringLiteral("SMS.mdb");
inline const QString ReportDatabaseName = QStringLiteral("Report/dbCake.mdb");
inline const QString PackageDatabaseName = QStringLiteral("Package.mdb");
inline const QString TemplateName = QStringLiteral("MasterDB/mstdb.mst");

// DataPath joined with the company database's file name.
QString companyDatabaseFile();
QString companyListDatabaseFile();
QString smsDatabaseFile();
QString reportDatabaseFile();
QString packageDatabaseFile();
QString templateFile();

} // namespace data
