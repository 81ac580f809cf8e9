#pragma once

// Registers the account reports and the order registers by their names: a new instance per
// opening, the ledger a single one.
void registerReportsWindows();
