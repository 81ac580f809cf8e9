#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace delivery {

// Stages a saved delivery bill into Printing2 of the company list database for
// "Delivery.rpt": one row per job of each garment line the bill delivered, with the bill's
// own pieces and its share of the job's amounts, and on every row the shop, the customer,
// the bill as saved (number, date, details, money, tax lines), what it asks for at its foot as
// saved with it (C11 "Line Disc.", C12 "Bill Disc.", C13 the service tax, empty when 0, C14
// "Bill Amount"; M12 the Bill Amount in words), the tax in words and the
// order's barcode picture in "Bar", and the customer's balance as it stood with the bill
// (data::CustomerBalances::asOfVoucher), the same on every reprint.
// The table is emptied first, so a fill that fails leaves no other document to print or
// send. Returns the rows staged, read back inside the fill's transaction: the bill's print,
// preview and sending take them, whatever another program stages in Printing2 meanwhile.
// Throws DbError (a missing bill, order, customer or company row, a barcode picture that
// cannot be written) and DeliveryRefused (no bill yet, or a bill whose delivered pieces are
// missing).
db::Recordset FillDeliveryBillTable(qint64 billId);

} // namespace delivery
