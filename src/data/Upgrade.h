#pragma once

#include <QStringList>

namespace db {
class Database;
}

// Brings a company database made from an older template up to the columns the program
// reads and writes. Each group of columns is recognised by one probe column; a group whose
// probe column is missing gets those of its columns that are missing, in one transaction.
// Errors of the ALTER and UPDATE statements reach the caller as DbError.
namespace data {

// The steps, in their fixed order, on the company database (CompanyDb), which the caller
// has just opened.
void UpgradeCompanyDatabase();
void AddCompanyColumns(db::Database &database);
void AddCompanyNumberColumns(db::Database &database);
void AddVoucherPaymentColumns(db::Database &database);
void AddAccountColumns(db::Database &database);
void AddVatGstColumns(db::Database &database);
// Adds the entry-date columns to Voucher, Transaction, Tran and Details and copies each
// row's Date into its new EntryDate.
void AddEntryDateColumns(db::Database &database);
// Creates the indexes of the company schema that the file lacks (every CREATE INDEX IF NOT
// EXISTS of the schema script), so files made from an older template sum as fast as new
// ones. An index whose table or column the file does not have is left out. Indexes that
// an index of the schema now covers are dropped.
void EnsureIndexes(db::Database &database);
// Rebuilds, once per file, the indexes ordered by letter case (NOCASE), which now folds
// every letter and not A-Z only.
void FoldTextIndexes(db::Database &database);
// The CREATE INDEX IF NOT EXISTS statements of the company schema script.
QStringList companyIndexStatements();

// Opens the company list database and adds the columns of its Path row.
void UpgradeCompanyListDatabase();

} // namespace data
