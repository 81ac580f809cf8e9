#include "movement/WholeLineDelivery.h"

#include "data/Balances.h"
#include "data/DocumentDigest.h"
#include "data/FinancialYear.h"
#include "data/Keys.h"
#include "data/Lookups.h"
#include "delivery/DeliveryStore.h"
#include "orders/StoredOrderCheck.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "printing/AmountInWords.h"
#include "printing/StagingTables.h"

#include <algorithm>

#include <optional>

#include <QCryptographicHash>

namespace movement {

using data::Money;

namespace {

const QString DeliveryNarration = QStringLiteral("Delivery");
const QString ReceiptTypes = QStringLiteral("TransactionType IN ('Receipt', 'My Receipt')");
// A line this delivery may hand over: not handed over here, and no piece of it delivered on a
// bill of the other delivery.
const QString DueHere = QStringLiteral("Status = 'Due' AND IFNULL(ON15, 0) <= 0");

const QString SecondBookOrderType = QStringLiteral("My Order");

// Whether the order was booked in the second book, whose receipts are its own.
bool ofSecondBook(db::Database &database, qint64 orderId)
{
    return db::variantText(database.scalar(
               QStringLiteral("SELECT TransactionType FROM Voucher WHERE VoucherID = ?"),
               {orderId})) == SecondBookOrderType;
}

// Money goes through the file as doubles: it stands unchanged within half a paisa.
bool sameMoney(const Money &a, const Money &b)
{
    return (a - b).abs() < Money::ratio(1, 200);
}

// What a delivery saved again or undone would change of the order's earlier deliveries, as
// stored: its receipts and the lines' delivery dates. Refused, by the words of the first one
// outside the company's year, when any is: the year it is in stays as it was filed.
void checkEarlierDeliveriesInYear(db::Database &database, qint64 orderId,
                                  const QVector<qint64> &receiptIds,
                                  const QVector<qint64> &transactionIds)
{
    data::checkStoredInFinancialYear(database, receiptIds);
    for (const qint64 id : transactionIds) {
        const QDate on = db::variantDate(database.scalar(
            QStringLiteral("SELECT DeliveredOn FROM \"Transaction\" WHERE VoucherID = ? AND "
                           "TransactionID = ?"),
            {orderId, id}));
        if (on.isValid())
            data::checkInFinancialYear(database, on);
    }
}

WholeLineDetails detailsOf(const QVector<QVariant> &r, int from)
{
    return {db::variantDate(r[from]),     db::variantText(r[from + 1]),
            db::variantText(r[from + 2]), db::variantText(r[from + 3]),
            db::variantText(r[from + 4]), db::variantText(r[from + 5]),
            db::variantText(r[from + 6])};
}

QVector<WholeLine> readLines(const db::Recordset &rs)
{
    QVector<WholeLine> lines;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVector<QVariant> &r = rs.row(i);
        WholeLine l;
        l.itemName = db::variantText(r[0]);
        l.voucherId = r[1].toLongLong();
        l.transactionId = r[2].toLongLong();
        l.qty = r[3];
        l.remarks = db::variantText(r[4]);
        l.colour = db::variantText(r[5]);
        l.basicAmount = r[6];
        l.discountRate = r[7];
        l.discountAmt = r[8];
        l.subtotal = r[9];
        l.delivered = db::variantText(r[10]) == QLatin1String("Delivered");
        l.details = detailsOf(r, 11);
        lines << l;
    }
    return lines;
}

const QString LineColumns = QStringLiteral(
    "ItemName, VoucherID, TransactionID, Qty, Remarks, Colour, BasicAmount, DiscountRate, "
    "DiscountAmt, Subtotal, Status, DeliveredOn, OT2, OT3, OT4, OT5, OT6, OM1");

} // namespace

QString wholeLineReceiptType(bool secondBook)
{
    return secondBook ? QStringLiteral("My Receipt") : QStringLiteral("Receipt");
}

WholeLineDeliveryStore::WholeLineDeliveryStore(db::Database &database) : m_db(database) {}

OrderListQuery WholeLineDeliveryStore::dueOrders(bool secondBook, const QString &searchField,
                                                 const QString &searchText) const
{
    return OrderListQuery(m_db, DueHere, OrderListQuery::Lines::NotIndexed,
                          QStringLiteral(" AND OT1 <> 'Store'"),
                          secondBook ? QStringLiteral("My Order") : QStringLiteral("Order Form"),
                          data::orderSearchClause(searchField, searchText));
}

QVector<WholeLine> WholeLineDeliveryStore::dueLines(qint64 orderId) const
{
    return readLines(m_db.query(QStringLiteral("SELECT %1 FROM \"Transaction\" WHERE %2 AND "
                                               "VoucherID = ? ORDER BY rowid")
                                    .arg(LineColumns, DueHere),
                                {orderId}));
}

LoadedWholeLineOrder WholeLineDeliveryStore::load(qint64 orderId) const
{
    // The lines, the receipt and its digest as of one moment.
    const db::ReadSnapshot reading(m_db);
    const std::optional<OrderListRow> order = orderListRow(m_db, orderId);
    if (!order)
        throw db::noCurrentRecord(QStringLiteral("The order was not found."));
    LoadedWholeLineOrder out;
    out.order = *order;
    out.lines = readLines(m_db.query(
        QStringLiteral("SELECT %1 FROM \"Transaction\" WHERE VoucherID = ? ORDER BY rowid")
            .arg(LineColumns),
        {orderId}));
    // The panel shows the last delivered line's details: the lines delivered with them, and
    // the receipt of that delivery, are what saving the panel again may change.
    std::optional<WholeLineDetails> shown;
    for (const WholeLine &l : std::as_const(out.lines))
        if (l.delivered)
            shown = l.details;
    out.deliveryDigest = wholeLineDeliveryDigest(m_db, orderId);
    if (!shown)
        return out;
    for (WholeLine &l : out.lines)
        l.ofShownDelivery = l.delivered && l.details == *shown;
    out.receiptId = receiptOf(orderId, ofSecondBook(m_db, orderId), *shown);
    if (out.receiptId != 0) {
        const db::Recordset receipt = m_db.query(
            QStringLiteral("SELECT TransactionType, VchNo FROM Voucher WHERE VoucherID = ?"),
            {out.receiptId});
        out.openedReceipt = {
            receipt.text(QStringLiteral("TransactionType")), receipt.text(QStringLiteral("VchNo")),
            data::documentDigest(m_db, data::DocumentKind::Receipt, out.receiptId)};
    }
    return out;
}

qint64 WholeLineDeliveryStore::receiptOf(qint64 orderId, bool secondBook,
                                         const WholeLineDetails &details) const
{
    const Money received = Money::fromText(details.amountReceived);
    const Money discount = Money::fromText(details.discount);
    if (received.isZero() && discount.isZero())
        return 0;
    const db::Recordset rs =
        m_db.query(QStringLiteral("SELECT VoucherID, Date, TotalAmount, BillSundryAmount FROM "
                                  "Voucher WHERE ON2 = ? AND TransactionType = ? ORDER BY "
                                  "VoucherID DESC"),
                   {orderId, wholeLineReceiptType(secondBook)});
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVector<QVariant> &r = rs.row(i);
        if (db::variantDate(r[1]) == details.date &&
            sameMoney(Money::fromVariant(r[2]), received) &&
            sameMoney(Money::fromVariant(r[3]), discount))
            return r[0].toLongLong();
    }
    return 0;
}

Money WholeLineDeliveryStore::ledgerBalance(qint64 orderId) const
{
    const db::Recordset order =
        m_db.query(QStringLiteral("SELECT AccountID, TransactionType FROM Voucher WHERE "
                                  "VoucherID = ?"),
                   {orderId});
    if (order.isEmpty())
        throw db::noCurrentRecord(QStringLiteral("The order was not found."));
    return data::CustomerBalances(m_db).asOn(order.id(QStringLiteral("AccountID")), QDate(),
                                             order.text(QStringLiteral("TransactionType")) ==
                                                 SecondBookOrderType);
}

void WholeLineDeliveryStore::markDue(qint64 orderId, qint64 transactionId)
{
    m_db.execute(QStringLiteral("UPDATE \"Transaction\" SET Status = 'Due', DeliveredOn = NULL, "
                                "OT2 = '', OT3 = '', OT4 = '', OT5 = '', OT6 = '', OM1 = '' "
                                "WHERE VoucherID = ? AND TransactionID = ?"),
                 {orderId, transactionId});
}

void WholeLineDeliveryStore::deleteReceipts(qint64 orderId, qint64 onlyReceipt)
{
    // Only this order's delivery receipts: an order's own ON2 holds its tax, and a sale bill's
    // ON2 its order, so the receipt types are part of the test.
    QString receipts =
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE ON2 = ? AND ") + ReceiptTypes;
    db::Params params{orderId};
    if (onlyReceipt != 0) {
        receipts += QStringLiteral(" AND VoucherID = ?");
        params << onlyReceipt;
    }
    m_db.execute(QStringLiteral("DELETE FROM Tran WHERE VoucherID IN (%1)").arg(receipts), params);
    m_db.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID IN (%1)").arg(receipts),
                 params);
}

namespace {

// The line keeps the amount as typed unless reading it to the paisa changed it.
QString asKept(const QString &typed, const Money &kept)
{
    return Money::fromText(typed.trimmed()) == kept ? typed : kept.toText();
}

} // namespace

// The order a delivery hands over, as it stands inside the delivery's transaction.
struct WholeLineDeliveryStore::Order
{
    QString vchNo;
    qint64 accountId = 0;
    QString accountName;
    QDate date;
    // The book the order was booked in: its receipt goes there, whatever the window shows.
    bool secondBook = false;
};

WholeLineDeliveryStore::Order WholeLineDeliveryStore::readOrder(const WholeLineDelivery &d) const
{
    data::checkDocumentStillStored(m_db, d.orderId, d.openedOrder, QStringLiteral("Order"));
    const db::Recordset order =
        m_db.query(QStringLiteral("SELECT VchNo, AccountID, AccountName, Date, TransactionType "
                                  "FROM Voucher WHERE VoucherID = ?"),
                   {d.orderId});
    if (order.isEmpty())
        throw db::noCurrentRecord(QStringLiteral("The order was not found."));
    const Order o{order.text(QStringLiteral("VchNo")), order.id(QStringLiteral("AccountID")),
                  order.text(QStringLiteral("AccountName")), order.date(QStringLiteral("Date")),
                  order.text(QStringLiteral("TransactionType")) == SecondBookOrderType};
    // The delivery is dated within the company's year and not before its order; what it
    // changes of the delivery shown, or unticks of another, was stored within the year too.
    QVector<qint64> changed;
    for (const WholeLineTick &line : d.lines)
        if (line.listedDelivered && (line.ofShownDelivery || !line.ticked))
            changed << line.transactionId;
    checkEarlierDeliveriesInYear(
        m_db, d.orderId,
        d.earlierReceiptId ? QVector<qint64>{d.earlierReceiptId} : QVector<qint64>{}, changed);
    data::checkInFinancialYear(m_db, d.details.date);
    if (d.details.date.isValid() && o.date.isValid() && d.details.date < o.date)
        throw platform::Refusal(QStringLiteral("The bill can not be dated before its order (%1).")
                                    .arg(o.date.toString(QStringLiteral("dd-MM-yyyy"))));
    // An order stored with a figure below 0 is mended before it is handed over.
    orders::checkStoredOrder(m_db, d.orderId);
    return o;
}

void WholeLineDeliveryStore::markLines(const WholeLineDelivery &d, const Money &received,
                                       const Money &discount)
{
    // Each line as it stands now: another counter may have delivered it (here, or pieces of it
    // on a bill), or undone it, since the list was filled.
    for (const WholeLineTick &line : d.lines) {
        const db::Recordset now = m_db.query(
            QStringLiteral("SELECT ItemName, Status, IFNULL(ON15, 0) FROM \"Transaction\" "
                           "WHERE VoucherID = ? AND TransactionID = ?"),
            {d.orderId, line.transactionId});
        if (now.isEmpty())
            continue;
        const bool deliveredNow = now.text(QStringLiteral("Status")) == QLatin1String("Delivered");
        if (!line.ticked) {
            if (line.listedDelivered && deliveredNow)
                markDue(d.orderId, line.transactionId);
            continue;
        }
        // A line of another of the order's deliveries keeps that delivery's details.
        if (line.listedDelivered && deliveredNow && !line.ofShownDelivery)
            continue;
        const bool onBill = Money::fromVariant(now.value(2)) > Money();
        if ((!line.listedDelivered && deliveredNow) || (!deliveredNow && onBill))
            throw platform::Refusal(
                QStringLiteral("%1 has been delivered at another counter meanwhile. Choose the "
                               "order again.")
                    .arg(now.text(QStringLiteral("ItemName"))));
        m_db.execute(QStringLiteral("UPDATE \"Transaction\" SET Status = 'Delivered', "
                                    "DeliveredOn = ?, OT2 = ?, OT3 = ?, OT4 = ?, OT5 = ?, "
                                    "OT6 = ?, OM1 = ? WHERE VoucherID = ? AND TransactionID = ?"),
                     {d.details.date, d.details.deliveredTo, d.details.mobile, d.details.remarks,
                      asKept(d.details.amountReceived, received),
                      asKept(d.details.discount, discount), d.details.photoPath, d.orderId,
                      line.transactionId});
    }
}

std::optional<Money> WholeLineDeliveryStore::replaceEarlierReceipt(const WholeLineDelivery &d,
                                                                   const Order &order,
                                                                   const Money &received,
                                                                   const Money &discount)
{
    // The receipt the window holds was replaced or deleted at another counter: a new one
    // beside that counter's would take the money twice.
    const db::Recordset held = m_db.query(
        QStringLiteral("SELECT ON2, TransactionType, Date, TotalAmount, BillSundryAmount "
                       "FROM Voucher WHERE VoucherID = ?"),
        {d.earlierReceiptId});
    if (held.isEmpty())
        throw platform::Refusal(QStringLiteral("The receipt of this delivery has been changed at "
                                               "another counter meanwhile. Open the order again."));
    const bool ours =
        qint64(held.number(QStringLiteral("ON2"))) == d.orderId &&
        held.text(QStringLiteral("TransactionType")) == wholeLineReceiptType(order.secondBook);
    const Money heldReceived = Money::fromVariant(held.value(QStringLiteral("TotalAmount")));
    const Money heldDiscount = Money::fromVariant(held.value(QStringLiteral("BillSundryAmount")));
    // Saved again with its date and money as they were, the delivery keeps its receipt.
    if (ours && held.date(QStringLiteral("Date")) == d.details.date &&
        sameMoney(heldReceived, received) && sameMoney(heldDiscount, discount))
        return std::nullopt;
    deleteReceipts(d.orderId, d.earlierReceiptId);
    return ours ? heldReceived + heldDiscount : Money();
}

qint64 WholeLineDeliveryStore::writeReceipt(const WholeLineDelivery &d, const Order &order,
                                            const Money &received, const Money &discount)
{
    const qint64 receiptId =
        data::NextId(m_db, QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
    const QString type = wholeLineReceiptType(order.secondBook);
    // Never Null: a receipt without a name is taken for one of several customers and split when
    // the company is opened.
    const QString &name = order.accountName;
    db::insertRow(m_db, QStringLiteral("Voucher"),
                  {{QStringLiteral("VoucherID"), receiptId},
                   {QStringLiteral("TransactionType"), type},
                   {QStringLiteral("VchNo"), order.vchNo},
                   {QStringLiteral("PurchaseBillNo"), order.vchNo},
                   {QStringLiteral("Date"), d.details.date},
                   {QStringLiteral("LongNarration"), DeliveryNarration},
                   {QStringLiteral("AccountID"), order.accountId},
                   {QStringLiteral("AccountName"), name},
                   {QStringLiteral("TotalAmount"), received.toDouble()},
                   {QStringLiteral("BillSundryAmount"), discount.toDouble()},
                   {QStringLiteral("ON2"), d.orderId}});
    const auto posting = [&](const Money &amount, const QString &narration) {
        if (amount.isZero())
            return;
        db::insertRow(m_db, QStringLiteral("Tran"),
                      {{QStringLiteral("VoucherID"), receiptId},
                       {QStringLiteral("Date"), d.details.date},
                       {QStringLiteral("TranType"), type},
                       {QStringLiteral("AccountID"), order.accountId},
                       {QStringLiteral("AccountName"), name},
                       {QStringLiteral("ON1"), Money::fromText(order.vchNo).toDouble()},
                       {QStringLiteral("DC"), QStringLiteral("C")},
                       {QStringLiteral("Amount"), amount.toDouble()},
                       {QStringLiteral("ShortNarration"), narration},
                       {QStringLiteral("ON2"), d.orderId}});
    };
    posting(received, DeliveryNarration);
    posting(discount, QStringLiteral("Discount on Delivery"));
    return receiptId;
}

WholeLineResult WholeLineDeliveryStore::deliver(const QString &position, const WholeLineDelivery &d)
{
    WholeLineResult result;
    for (const WholeLineTick &line : d.lines)
        result.delivered += line.ticked;
    if (result.delivered == 0)
        throw platform::Refusal(QStringLiteral("No Items are selected to deliver"));
    const Money received =
        data::checkedMoney(d.details.amountReceived, QStringLiteral("Amount Received"));
    const Money discount = data::checkedMoney(d.details.discount, QStringLiteral("Discount"));

    db::Transaction tx(m_db);
    // A delivery the panel shows again is changed, else one is added.
    const bool again = d.earlierReceiptId != 0 ||
                       std::any_of(d.lines.cbegin(), d.lines.cend(),
                                   [](const WholeLineTick &l) { return l.ofShownDelivery; });
    // A ticked line not handed over as it stands now is handed over by this delivery: new work,
    // whether the delivery is new or the panel's shown again; so is a receipt where the delivery
    // shown had none.
    bool handsOver = false;
    for (const WholeLineTick &line : d.lines)
        if (line.ticked &&
            m_db.scalar(QStringLiteral("SELECT 1 FROM \"Transaction\" WHERE VoucherID = ? AND "
                                       "TransactionID = ? AND Status = 'Delivered'"),
                        {d.orderId, line.transactionId})
                .isNull()) {
            handsOver = true;
            break;
        }
    const bool addsReceipt = d.earlierReceiptId == 0 && (!received.isZero() || !discount.isZero());
    if (again)
        data::checkRight(m_db, position, data::rights::Sales, data::rights::Modify);
    if (!again || handsOver || addsReceipt)
        data::checkRight(m_db, position, data::rights::Sales, data::rights::Add);
    if (handsOver)
        data::checkMayDeliver(m_db, position);
    const Order order = readOrder(d);
    // Handed over without a bill, the lines still charge what a bill of them would: the
    // bill's own check.
    QVector<qint64> ticked;
    for (const WholeLineTick &line : d.lines)
        if (line.ticked)
            ticked << line.transactionId;
    delivery::DeliveryStore(m_db).checkWholeLines(d.orderId, ticked);
    // The earlier receipt, saved again or replaced, is as the window read it; one that is gone
    // is told apart below.
    if (d.earlierReceiptId != 0 &&
        !m_db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ?"),
                     {d.earlierReceiptId})
             .isNull())
        data::checkDocumentUnchanged(m_db, data::DocumentKind::Receipt, d.earlierReceiptId,
                                     d.openedReceipt, QStringLiteral("Receipt"));
    markLines(d, received, discount);
    Money earlierMoney; // the earlier receipt's, which the panel's balance counted
    if (d.earlierReceiptId != 0) {
        const std::optional<Money> replaced = replaceEarlierReceipt(d, order, received, discount);
        if (!replaced) {
            tx.commit();
            return result;
        }
        earlierMoney = *replaced;
    }
    // The money may not pass what is left to pay on the order, without the receipt replaced.
    const Money taken = received + discount;
    if (taken > Money()) {
        const Money left = data::CustomerBalances(m_db).billBalance(d.orderId);
        if (taken > left)
            throw platform::Refusal(data::leftToPayRefusal(
                left,
                d.shownBalance ? std::optional<Money>(*d.shownBalance + earlierMoney)
                               : std::nullopt,
                discount, QStringLiteral("order")));
    }
    if (!received.isZero() || !discount.isZero())
        result.receiptId = writeReceipt(d, order, received, discount);
    tx.commit();
    return result;
}

QByteArray wholeLineDeliveryDigest(db::Database &database, qint64 orderId)
{
    const QByteArray order = data::documentDigest(database, data::DocumentKind::Order, orderId);
    if (order.isEmpty())
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(order);
    for (const qint64 receipt : database.queryIds(
             QStringLiteral("SELECT VoucherID FROM Voucher WHERE ON2 = ? AND %1 ORDER BY VoucherID")
                 .arg(ReceiptTypes),
             {orderId})) {
        hash.addData(QByteArray::number(receipt) + ':');
        hash.addData(data::documentDigest(database, data::DocumentKind::Receipt, receipt));
    }
    return hash.result();
}

void WholeLineDeliveryStore::undo(const QString &position, qint64 orderId,
                                  const QVector<qint64> &transactionIds,
                                  const data::OpenedDocument &opened)
{
    db::Transaction tx(m_db);
    data::checkRight(m_db, position, data::rights::Sales, data::rights::Delete);
    // Another counter's delivery, undo or receipt since the window read the order is not undone
    // unseen: its lines and receipts would be taken with this one's.
    data::checkDocumentStillStored(m_db, orderId, opened, QStringLiteral("Order"));
    if (!opened.digest.isEmpty() && wholeLineDeliveryDigest(m_db, orderId) != opened.digest)
        throw platform::Refusal(
            (opened.number.isEmpty() ? QStringLiteral("The delivery of this order")
                                     : QStringLiteral("The delivery of order ") + opened.number) +
                QStringLiteral(" was changed after it was opened here: nothing was saved. Close "
                               "it and open it again to see it as it is now."),
            QString(), platform::Severity::Exclamation);
    const QVector<qint64> receiptIds = m_db.queryIds(
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE ON2 = ? AND %1 ORDER BY VoucherID")
            .arg(ReceiptTypes),
        {orderId});
    checkEarlierDeliveriesInYear(m_db, orderId, receiptIds, transactionIds);
    for (const qint64 id : transactionIds)
        markDue(orderId, id);
    deleteReceipts(orderId, 0);
    tx.commit();
}

db::Recordset fillDeliveryReceiptPrint(db::Database &company, db::Database &companyList,
                                       const QString &position, qint64 receiptId)
{
    data::checkRight(company, position, data::rights::Sales, data::rights::Print);
    const db::Recordset v =
        company.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {receiptId});
    if (v.isEmpty())
        return printing::FillStagingTable(companyList, QStringLiteral("Printing"), {});
    const db::Recordset a =
        company.query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"),
                      {v.id(QStringLiteral("AccountID"))});
    const db::Recordset c = company.query(QStringLiteral("SELECT * FROM Company ORDER BY rowid"));
    if (a.isEmpty() || c.isEmpty()) {
        printing::FillStagingTable(companyList, QStringLiteral("Printing"), {});
        throw db::noCurrentRecord(a.isEmpty() ? QStringLiteral("The customer was not found.")
                                              : QStringLiteral("The company was not found."));
    }
    const Money amount = Money::fromVariant(v.value(QStringLiteral("TotalAmount")));
    const Money discount = Money::fromVariant(v.value(QStringLiteral("BillSundryAmount")));
    printing::StagingRow row;
    const auto customer = [&](const char *column) { return a.text(QLatin1String(column)); };
    // The name the receipt was made out to, as it stored it; how to reach him as he stands.
    row.set(QStringLiteral("T1"), v.isNull(QStringLiteral("AccountName"))
                                      ? customer("AccountName")
                                      : v.text(QStringLiteral("AccountName")))
        .set(QStringLiteral("T2"), customer("Address"))
        .set(QStringLiteral("T3"), customer("Address2"))
        .set(QStringLiteral("T4"), customer("Area"))
        .set(QStringLiteral("T5"), customer("City"))
        .set(QStringLiteral("T6"), customer("Phone"))
        .set(QStringLiteral("T7"), customer("Mobile1"))
        .set(QStringLiteral("T8"), customer("Mobile2"))
        .set(QStringLiteral("T9"),
             v.date(QStringLiteral("Date")).toString(QStringLiteral("dd-MM-yyyy")));
    if (!v.isNull(QStringLiteral("PurchaseBillNo")))
        row.set(QStringLiteral("T10"), v.text(QStringLiteral("PurchaseBillNo")));
    row.set(QStringLiteral("T11"), QStringLiteral("Received With Thanks from : "))
        .set(QStringLiteral("T12"), customer("Email"))
        .set(QStringLiteral("T16"), amount.toFixed())
        .set(QStringLiteral("T17"), QStringLiteral("Receipt No."))
        .set(QStringLiteral("T18"), QStringLiteral("Cheques Subject to realisation"))
        .set(QStringLiteral("T19"), discount.toFixed())
        .set(QStringLiteral("T32"), QStringLiteral("RECEIPT"))
        .set(QStringLiteral("N1"), receiptId)
        .set(QStringLiteral("M4"), v.text(QStringLiteral("LongNarration")))
        .set(QStringLiteral("M7"), printing::AmountInWords(amount.toText()))
        .set(QStringLiteral("M8"), printing::AmountInWords(discount.toText()))
        .set(QStringLiteral("M9"), printing::AmountInWords((amount + discount).toText()));
    // The company's GST number stands where the tax number used to.
    const char *companyColumns[] = {"CompanyName", "Address", "Address2", "City", "Phone",
                                    "Mobile",      "Email",   "GSTNo",    "CSTNo"};
    for (int i = 0; i < 9; ++i)
        row.set(QStringLiteral("C%1").arg(i + 1), c.text(QLatin1String(companyColumns[i])));
    return printing::FillStagingTable(companyList, QStringLiteral("Printing"), {row});
}

} // namespace movement
