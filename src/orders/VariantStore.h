#pragma once

#include "orders/OrderStore.h"
#include "orders/VariantOrder.h"

#include <optional>

namespace db {
class Database;
}

// Storing the orders of the two further order forms: the voucher, one Transaction row per
// garment line, one Details row per job, the posting of the amount received and the
// photos; no bill reference (Ref) row, so the bill-by-bill receipt grid does not offer
// these orders while balances count them. What differs from the discount-before-tax form:
// - frmOrderFormGST marks Voucher OT2 "GST" and OT3 "N" and stores each job's tax, net
//   amount and rates in Details ON1 to ON10 (no job discount, no HSN/SAC code);
// - frmOrderForm writes no marks and no tax column of Details, stores the service tax in
//   Voucher ON2 and the order number in PurchaseBillNo as well.
// The totals stored are variantFoot's. Saving and updating are each one transaction that
// takes the write lock first; keys (and a proposed number) are read inside it. An update
// keeps what deliveries and transfers wrote on each garment line (matched by
// TransactionID). Deleting is deleteOrder of OrderStore.h (voucher, lines, jobs, postings,
// photos).
//
// How a window calls it: Save/Update runs checkVariantOrder (and shows the refusal), then
// saveVariantOrder and keeps the voucher id; reopening an order takes loadVariantOrder's
// record; Delete runs deleteOrder after the question.
namespace orders {

// Database errors reach the caller as DbError and leave nothing written. With
// `numberWasProposed` a new order takes the next number of its book and series inside the
// transaction (when one can be proposed) instead of the one shown earlier.
SaveResult saveVariantOrder(db::Database &db, const VariantOrder &order, VariantForm form,
                            bool numberWasProposed = false);

struct LoadedVariantOrder
{
    VariantOrder order;
    VariantForm form = VariantForm::WithoutGst; // the form that wrote it (OT2, OT3)
    // While any of the split amounts is not 0 the amount received is their sum and is not
    // typed; otherwise the whole amount received is taken as cash.
    bool receivedLocked = false;
};
// The saved order as its form shows it again; nothing when there is no such voucher. Lines
// and jobs come back in the order stored, each job under its line.
std::optional<LoadedVariantOrder> loadVariantOrder(db::Database &db, qint64 voucherId);

} // namespace orders
