#pragma once

#include "printing/StagingTables.h"

namespace db {
class Database;
}

// What the report windows read of the company's settings and own row. Errors reach the
// caller as DbError.
namespace reports {

// F9 may switch the book: the options' "Personal Accounts Integration" (ON5 0 or Null).
bool bookSwitchAllowed(db::Database &database);
// The ledger's print carries the company's heading (PrintCompanyName "Y").
bool printsCompanyHeading(db::Database &database);

// The shop's heading C1 to C9 of every printed row: name, address, address 2, city, phone,
// mobile, e-mail, GST number and CST number of the company's row. Throws 3021 when the
// company has no row.
printing::StagingRow companyHeading(db::Database &database);

} // namespace reports
