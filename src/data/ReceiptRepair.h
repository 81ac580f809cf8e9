#pragma once

namespace data {

// Splits each receipt saved for several customers at once into one receipt per customer.
// Runs on the company database at every open.
void RepairReceipts();

} // namespace data
