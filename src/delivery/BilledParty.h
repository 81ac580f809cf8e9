#pragma once

#include "delivery/DeliveryStore.h"

namespace db {
class Database;
}

namespace delivery {

// The party of the delivery bill `billId` as it was billed: the name, GSTIN, state, type,
// Aadhaar number and PAN its Voucher row keeps (a bill saved before they were all kept: its
// first tax line's, else the account's); how to reach the party (the mobile number) is the
// account's as it stands, `account`.
Party billedParty(db::Database &db, qint64 billId, Party account);

} // namespace delivery
