#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

// The fillers: each gives the values of its event's placeholders and expands a template
// with them (see SmsText). Values are read when the template asks for them; a value that
// cannot be read (a customer or order row deleted meanwhile, a database error) throws
// DbError out of the filler. Numbers read from the database are written plain ("250",
// "24.5", "-250"), dates "dd-MM-yyyy", the time "hh:mm:ss AM"; a Null column gives "".
namespace messaging {

// What the order form shows of the order just saved.
struct BookingFields
{
    qint64 accountId = 0;
    QDate date;
    QDate deliveryDate;
    QString series;
    QString orderNo;
    QString customerName;
    QString mobile; // the mobile the form shows for the customer
    QString notes;
    QString deliveryMode;
    QString totalQty;
    QString totalAmount;     // Total1
    QString discountPercent; // the order's discount percentage
    QString discountAmount;  // the order's discount amount
    QString serviceTax;
    QString netAmount;
    QString cashReceived;
    QString balance;
    QString tags;
    int items = 0; // garment lines
};

// What the delivery panel shows of the delivery just saved.
struct DeliveryFields
{
    QDate date;
    QString deliveredTo;
    QString mobile;
    QString remarks;
    QString amountReceived;
    QString discount;
};

// One line of a combined receipt as its list shows it.
struct CombinedReceiptLine
{
    QString receiptNo;
    qint64 accountId = 0;
    QString accountName;
    QString amount;
    QString narration;
};

QString FillOrderSmsText(const QString &templateText, const BookingFields &order);
QString FillDeliverySmsText(const QString &templateText, qint64 orderId,
                            const DeliveryFields &delivery);
// "Send to Store" and "Bring To Shop".
QString FillTransferSmsText(const QString &templateText, qint64 orderId);
// The quick receipt: the stored receipt and the window's date.
QString FillReceiptSmsText(const QString &templateText, qint64 receiptId, const QDate &date);
QString FillCombinedReceiptSmsText(const QString &templateText, const CombinedReceiptLine &line,
                                   const QDate &date);
// "Customer Master": the address book's messages.
QString FillCustomerSmsText(const QString &templateText, qint64 accountId);

// The address book's personalised messages for many customers at once: the customers'
// rows are read together, and the shop's values once, so thousands of texts take no longer
// than reading those rows.
class CustomerTexts
{
public:
    CustomerTexts(const QString &templateText, const QVector<qint64> &accountIds);
    ~CustomerTexts();
    // The expanded text for one of the customers. A customer whose row was not found
    // throws the no-current-record error 3021 when the template names a customer field.
    QString textFor(qint64 accountId) const;

private:
    struct Data;
    Data *d;
};

} // namespace messaging
