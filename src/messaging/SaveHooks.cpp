/*
 * Connects the saving windows to the SMS senders and bill sharing without those windows calling
 * this module directly: installMessagingHooks stores the functions in the hooks the windows call.
 * Each sender gathers its values from the record just saved, from the window's controls, or from
 * both, and passes a closure to guardedSend. That wrapper shows the notice, runs the closure at
 * once and turns a DbError into a report and an empty text, so the save goes on.
 */
#include "messaging/SaveHooks.h"

#include "data/ErrorReporter.h"
#include "data/TextHelpers.h"
#include "delivery/DeliveryHooks.h"
#include "messaging/AddressBookSms.h"
#include "messaging/BillSharingWindows.h"
#include "messaging/SendingNotice.h"
#include "movement/MovementHooks.h"
#include "orders/OrderDocuments.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/QuickReceiptStore.h"
#include "receipts/ReceiptHooks.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace messaging {

namespace {

const QString SendingSms = QStringLiteral("Sending SMS");

// The filler's own box: "Info No. : " and the number, titled the same way.
FillFailure fillFailureBox(QWidget *window)
{
    // The window pointer is captured by value and used when a fill fails, so the callback must not
    // outlive the window.
    return [window](const db::DbError &e) {
        const QString number = QStringLiteral("Info No. : ") + QString::number(e.number());
        ui::message(number + QLatin1Char('\n') + e.description(), ui::Buttons::Ok, ui::Icon::None,
                    number, window);
    };
}

// Runs a sender with the window's notice; a database failure is reported and sends nothing.
QString guardedSend(QWidget *window, const std::function<QString()> &send)
{
    // No wait is passed, so the notice states the SMS request's own timeout.
    SendingNotice notice(window, SendingSms);
    try {
        return send();
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
        return QString();
    }
}

// The window's controls by the names the windows give them.
QString textOf(const QWidget *window, const char *name)
{
    // The kinds are tried in a fixed order: line edit, label, then combo box. The first control of
    // that name decides, and an unknown name gives an empty text.
    const QString n = QLatin1String(name);
    if (const auto *box = window->findChild<QLineEdit *>(n))
        return box->text();
    if (const auto *label = window->findChild<QLabel *>(n))
        return label->text();
    if (const auto *combo = window->findChild<QComboBox *>(n))
        return combo->currentText();
    return QString();
}

QDate dateOf(const QWidget *window, const char *name)
{
    // A window without the box gives a null date, which the fillers write as an empty text.
    const auto *box = window->findChild<QDateEdit *>(QLatin1String(name));
    return box ? box->date() : QDate();
}

} // namespace

// Amounts are turned into text here, so the message repeats the figures of the saved record and
// its foot and does not compute them again.
QString SendBookingSmsOf(QWidget *w, const orders::OrderRecord &order,
                         const orders::OrderFoot &foot)
{
    BookingFields f;
    f.accountId = order.accountId;
    f.date = order.date;
    f.deliveryDate = order.deliveryDate;
    f.series = order.seriesName;
    f.orderNo = order.vchNo;
    f.customerName = order.accountName;
    // The mobile is the one value read from the window's controls; the rest comes from the two
    // structs.
    f.mobile = textOf(w, "lblMobile");
    f.notes = order.narration;
    f.deliveryMode = order.deliveryModeName;
    f.totalQty = foot.totalQty.toText();
    f.totalAmount = foot.total1.toText();
    f.discountPercent = order.discountPercent.toText();
    f.discountAmount = foot.discount.toText();
    f.serviceTax = foot.tax.toText();
    f.netAmount = foot.netAmount.toText();
    f.cashReceived = order.received.toText();
    f.balance = foot.balance.toText();
    f.tags = foot.totalTags.toText();
    // Counts the order's lines, not their quantity.
    f.items = int(order.lines.size());
    return guardedSend(w, [&] { return SendBookingSms(f, fillFailureBox(w)); });
}

QString SendDeliverySmsOf(QWidget *w, qint64 orderId)
{
    // The values are matched to DeliveryFields by position, and all but the date are texts, so a
    // changed order would still compile and put, say, the remarks in place of the mobile.
    const DeliveryFields d{dateOf(w, "dtpDate"),           textOf(w, "txtDeliveredTo"),
                           textOf(w, "txtMobile"),         textOf(w, "txtRemarks"),
                           textOf(w, "txtAmountReceived"), textOf(w, "txtDiscount")};
    return guardedSend(w, [&] { return SendDeliverySms(orderId, d, fillFailureBox(w)); });
}

QString SendQuickReceiptSmsOf(QWidget *w, const receipts::QuickReceipt &receipt, qint64 receiptId)
{
    // Capturing by reference is fine because guardedSend calls the closure before it returns. The
    // receipt's other values are looked up by receiptId.
    return guardedSend(w, [&] {
        return SendQuickReceiptSms(receiptId, receipt.accountId, receipt.date, fillFailureBox(w));
    });
}

QString SendCombinedReceiptSmsOf(QWidget *w, const receipts::CombinedReceipt &receipt)
{
    QList<CombinedReceiptLine> lines;
    // Matched by position too: number, account, name, amount and narration of each receipt line.
    for (const receipts::CombinedLine &l : receipt.lines)
        lines.append({l.receiptNo, l.accountId, l.accountName, l.amount.toText(), l.narration});
    return guardedSend(w, [&] {
        return smsNotSentText(SendCombinedReceiptSms(lines, receipt.date, fillFailureBox(w)));
    });
}

TransferSms transferSmsSender(TransferSide side)
{
    // The side is copied into the returned function, which lives on after this call; the window
    // and the orders arrive with each use.
    return [side](QWidget *w, const QVector<qint64> &orderIds) {
        return guardedSend(
            w, [&] { return smsNotSentText(SendTransferSms(side, orderIds, fillFailureBox(w))); });
    };
}

// Each hook function returns a reference, so an assignment replaces what was stored there. Until
// this has run, the windows do not reach the senders of this module.
void installMessagingHooks()
{
    orders::bookingSmsHook() = &SendBookingSmsOf;
    orders::emailBillHook() = &EmailOrderBill;
    orders::whatsAppBillHook() = &SendWhatsAppOrderBill;
    delivery::deliverySmsHook() = &SendDeliverySmsOf;
    delivery::emailBillHook() = &EmailDeliveryBill;
    delivery::whatsAppBillHook() = &SendWhatsAppDeliveryBill;
    receipts::quickReceiptSmsHook() = &SendQuickReceiptSmsOf;
    receipts::combinedReceiptSmsHook() = &SendCombinedReceiptSmsOf;
    // The whole-line delivery carries the delivery panel's names.
    movement::deliverySmsHook() = &SendDeliverySmsOf;
    // Translates the movement module's direction into the sender's. A move other than ToStore is
    // treated as one to the shop.
    movement::transferSmsHook() = [](QWidget *w, const QVector<qint64> &orderIds,
                                     movement::OrderMove move) {
        return transferSmsSender(move == movement::OrderMove::ToStore
                                     ? TransferSide::ToStore
                                     : TransferSide::ToShop)(w, orderIds);
    };
    installAddressBookSms();
}

} // namespace messaging
