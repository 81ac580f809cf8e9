#pragma once

namespace db {
class Database;
}

namespace data {

// Splits each receipt saved for several customers at once (a "Receipt" or "My Receipt"
// voucher without a party) into one receipt voucher per line, then deletes the old voucher
// and its lines; each voucher in a transaction of its own. Runs on the company database at
// every open; a second run changes nothing. Errors reach the caller as DbError.
void RepairReceipts();
// The same on a connection of the caller's to the company file.
void RepairReceipts(db::Database &database);
// Whether the repair has a receipt to split, found through its index without reading the
// documents; a file without that index counts as having some, since the repair then reads
// every voucher.
bool receiptsToRepair(db::Database &database);

} // namespace data
