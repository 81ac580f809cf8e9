#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/Rows.h"

// The open company's financial year row and the repairs of the company
// window, on the company database. Each throws DbError.
namespace companies {

// The first FinancialYear row; empty when the table has none.
db::Recordset financialYearRow();

// The repairs behind the company window's two buttons, each in one transaction.
void UpdateTags();
void RefreshDetails();

} // namespace companies
