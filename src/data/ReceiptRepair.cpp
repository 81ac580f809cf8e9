#include "data/ReceiptRepair.h"

namespace data {

void RepairReceipts()
{
    // Filled in with the receipt repair; nothing to do until then.
}

} // namespace data
