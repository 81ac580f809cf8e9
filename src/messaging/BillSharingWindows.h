#pragma once

#include <QString>

class QWidget;

// Sending the bill on screen as a PDF: from the order form (its print frame's "Email " and
// "Whatsapp" choices, with "Order.rpt" or "Order Slip.rpt") and from the delivery window
// (its e-mail and WhatsApp buttons, with "Delivery.rpt"). The PDF shows what the window last
// staged in Printing2. The user confirms the e-mail address or the WhatsApp number first or
// last as the way needs it; a failed step says why and sends nothing further.
namespace messaging {

void EmailOrderBill(QWidget *orderWindow, const QString &reportFile);
void SendWhatsAppOrderBill(QWidget *orderWindow, const QString &reportFile);
void EmailDeliveryBill(QWidget *deliveryWindow, const QString &reportFile);
void SendWhatsAppDeliveryBill(QWidget *deliveryWindow, const QString &reportFile);

} // namespace messaging
