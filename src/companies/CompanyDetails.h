#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/Rows.h"

// The open company's own rows (Company, FinancialYear) and the repairs of the company
// window, on the company database. Each throws DbError.
namespace companies {

// The first Company row; empty when the table has none.
db::Recordset companyRow();
// The first FinancialYear row; empty when the table has none.
db::Recordset financialYearRow();
// Writes the columns of the first Company row; no row throws the no-current-record error.
void updateCompanyRow(const db::NamedValues &values);

// The repairs behind the company window's two buttons, each in one transaction.
void UpdateTags();
void RefreshDetails();

} // namespace companies
