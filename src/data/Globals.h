#pragma once

#include <QString>

namespace data {

// The open company's data folder, without a trailing separator. Set by the start screen,
// company creation and restore; read by everything that opens the company database.
extern QString DataPath;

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
