#pragma once

namespace data {

// Splits each receipt saved for several customers at once (a "Receipt" or "My Receipt"
// voucher without a party) into one receipt voucher per line, then deletes the old voucher
// and its lines; each voucher in a transaction of its own. Runs on the company database at
// every open; a second run changes nothing. Errors reach the caller as DbError.
void RepairReceipts();

} // namespace data
