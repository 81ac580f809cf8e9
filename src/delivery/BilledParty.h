#pragma once

#include "delivery/DeliveryStore.h"

namespace db {
class Database;
}

namespace delivery {

// The party of the delivery bill `billId` as it was billed: the name the bill stored, and the
// name, GST number and state its tax lines carry where it has any; what the bill does not keep
// (the party's type, mobile number) is the account's as it stands, `account`.
Party billedParty(db::Database &db, qint64 billId, Party account);

} // namespace delivery
