#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class QWidget;

// Sending the bill on screen as a PDF: from the order form (its print frame's "Email " and
// "Whatsapp" choices, with "Order.rpt" or "Order Slip.rpt") and from the delivery window
// (its e-mail and WhatsApp buttons, with "Delivery.rpt"). The PDF shows `rows`, what the
// window's own staging of Printing2 read back, whatever the table holds by now. The user confirms
// the e-mail address or the WhatsApp number first or last as the way needs it; a failed step says
// why and sends nothing further.
namespace messaging {

void EmailOrderBill(QWidget *orderWindow, const QString &reportFile, const db::Recordset &rows);
void SendWhatsAppOrderBill(QWidget *orderWindow, const QString &reportFile,
                           const db::Recordset &rows);
void EmailDeliveryBill(QWidget *deliveryWindow, const QString &reportFile,
                       const db::Recordset &rows);
void SendWhatsAppDeliveryBill(QWidget *deliveryWindow, const QString &reportFile,
                              const db::Recordset &rows);

} // namespace messaging
