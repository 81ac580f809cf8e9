#pragma once

#include "platform/db/Recordset.h"

#include <QString>

#include <functional>

class QWidget;

// What the delivery window hands to customer messaging, installed by that library when it
// registers its windows: the delivery SMS of an order (returning the status text shown after
// "Orders Delivered Successfully", or an empty text), and sending the bill by e-mail or
// WhatsApp: the report file over the rows its staging read back. Without a hook the window
// sends nothing.
namespace delivery {

using DeliverySms = std::function<QString(QWidget *window, qint64 orderId)>;
using BillSender =
    std::function<void(QWidget *window, const QString &reportFile, const db::Recordset &rows)>;

DeliverySms &deliverySmsHook();
BillSender &emailBillHook();
BillSender &whatsAppBillHook();

} // namespace delivery
