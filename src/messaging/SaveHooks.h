#pragma once

#include "messaging/SmsSenders.h"

#include <QString>
#include <QVector>

#include <functional>

class QWidget;

namespace orders {
struct OrderRecord;
struct OrderFoot;
} // namespace orders
namespace receipts {
struct QuickReceipt;
struct CombinedReceipt;
} // namespace receipts

// The messages of the saves, as the windows call them once their rows are stored: each
// reads what the window shows, sends through messaging_core, and returns the text the save
// appends to its box ("" when nothing went out): the gateway's reply to a single message,
// the messages of an outbox that were not sent. A database failure is shown with the
// shared error reporter, a failure while a template is filled with its "Info No. : " box;
// neither stops the save. While the gateway is asked, the window says so and for how long
// it may wait.
namespace messaging {

// The order windows: the order as it was just stored, with its foot.
QString SendBookingSmsOf(QWidget *orderWindow, const orders::OrderRecord &order,
                         const orders::OrderFoot &foot);
// The delivery windows (frmDeliveryGST and any window with its delivery panel's names).
QString SendDeliverySmsOf(QWidget *deliveryWindow, qint64 orderId);
QString SendQuickReceiptSmsOf(QWidget *window, const receipts::QuickReceipt &receipt,
                              qint64 receiptId);
QString SendCombinedReceiptSmsOf(QWidget *window, const receipts::CombinedReceipt &receipt);

// The transfer windows' sender: the ticked orders just moved, to the store or back to the
// shop. The messages go through the outbox; it returns the list of those the wait left no
// time for ("" when all went out). Its shape is the one a transfer window's hook takes.
using TransferSms = std::function<QString(QWidget *window, const QVector<qint64> &orderIds)>;
TransferSms transferSmsSender(TransferSide side);

// Installs the senders and bill sharing into the hooks of the order, delivery, receipt,
// movement and address book windows.
void installMessagingHooks();

} // namespace messaging
