#pragma once

namespace db {
class Database;
}

namespace movement {

// What the movement windows read of the company's one Options row, afresh at each use.
struct MovementOptions
{
    bool searchFieldSet = false;   // ON12 not Null
    int searchField = 0;           // ON12: the default search field, from 0
    bool bookSwitchAllowed = true; // ON5 0 or Null: F9 switches the book
    bool quickBarcode = false;     // ON7 = 1: one scanned order number moves the whole order
    int receiptPrintMode = -1;     // ON6; -1 when Null
    bool smsConfigured = false;    // OM1 neither Null nor empty
};

// Throws the no-current-record error when the company has no Options row.
MovementOptions readMovementOptions(db::Database &database);

} // namespace movement
