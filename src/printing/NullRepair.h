#pragma once

#include "platform/db/Database.h"

namespace printing {

// Blanks the Null values that older company files hold in a fixed list of columns of
// Voucher, Account and Items (and the stray text "1" in the address columns of Account):
// empty text, or 0 in Account's four number columns. Nothing else changes. One
// transaction: an error rolls the whole repair back and reaches the caller (DbError).
void RemoveNulls(db::Database &database);

} // namespace printing
