#include "delivery/DeliveryStore.h"

#include "delivery/DeliveryAmounts.h"

#include "data/Balances.h"
#include "data/Money.h"
#include "data/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <tuple>

using data::Money;

namespace delivery {

QString orderTypeOf(bool secondBook)
{
    return secondBook ? MyOrderType : OrderFormType;
}

QString receiptTypeOf(bool secondBook)
{
    return secondBook ? QStringLiteral("My Receipt") : QStringLiteral("Receipt");
}

bool OrderLine::hasDelivery() const
{
    return delivered != 0 || !deliveredTo.isEmpty();
}

namespace {

const QString LineColumns = QStringLiteral(
    "t.ItemName, t.VoucherID, t.TransactionID, t.Qty, t.ON16, t.ON17, t.ON15, t.Remarks, "
    "t.Colour, t.BasicAmount, t.DiscountRate, t.DiscountAmt, t.Subtotal, t.ON2, t.DeliveredOn, "
    "t.OT2, t.OT3, t.OT4, t.OT5, t.OT6, t.OM1, "
    "(SELECT GROUP_CONCAT(IFNULL(JobName, ''), ', ') FROM Details d "
    "WHERE d.VoucherID = t.VoucherID AND d.TransactionID = t.TransactionID) AS Jobs");

QVector<OrderLine> readLines(const db::Recordset &rs)
{
    QVector<OrderLine> lines;
    lines.reserve(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i) {
        const auto &r = rs.row(i);
        OrderLine l;
        l.itemName = db::variantText(r[0]);
        l.voucherId = qint64(db::variantNumber(r[1]));
        l.transactionId = qint64(db::variantNumber(r[2]));
        l.booked = db::variantNumber(r[3]);
        l.inShop = l.booked - db::variantNumber(r[4]) + db::variantNumber(r[5]);
        l.delivered = db::variantNumber(r[6]);
        l.balance = l.inShop - l.delivered;
        l.remarks = db::variantText(r[7]);
        l.colour = db::variantText(r[8]);
        l.basicAmount = db::variantNumber(r[9]);
        l.discountRate = db::variantNumber(r[10]);
        l.discountAmt = db::variantNumber(r[11]);
        l.subtotal = db::variantNumber(r[12]);
        l.billId = qint64(db::variantNumber(r[13]));
        l.deliveredOn = db::variantDate(r[14]);
        l.deliveredTo = db::variantText(r[15]);
        l.mobile = db::variantText(r[16]);
        l.deliveryRemarks = db::variantText(r[17]);
        l.amountReceived = db::variantText(r[18]);
        l.discount = db::variantText(r[19]);
        l.photoPath = db::variantText(r[20]);
        l.jobs = db::variantText(r[21]);
        lines << l;
    }
    return lines;
}

double sumOf(const QVector<TaxRow> &rows, double TaxRow::*field)
{
    Money sum;
    for (const TaxRow &r : rows)
        sum += Money::fromDouble(r.*field);
    return sum.toDouble();
}

[[noreturn]] void noRecord(const QString &what)
{
    throw db::DbError(db::err::NoCurrentRecord,
                      QStringLiteral("No current record. (%1)").arg(what));
}

} // namespace

DeliveryOptions readDeliveryOptions(db::Database &database)
{
    const db::Recordset rs =
        database.query(QStringLiteral("SELECT ON5, ON6, ON7, ON8, ON12, OM1 FROM Options LIMIT 1"));
    if (rs.isEmpty())
        noRecord(QStringLiteral("The options of the company were not found."));
    DeliveryOptions o;
    o.searchField = int(rs.number(QStringLiteral("ON12")));
    o.bookSwitchAllowed = rs.number(QStringLiteral("ON5")) == 0;
    o.quickBarcode = rs.number(QStringLiteral("ON7")) == 1;
    o.gstEnabled = rs.number(QStringLiteral("ON8")) == 1;
    o.receiptPrintMode =
        rs.isNull(QStringLiteral("ON6")) ? -1 : int(rs.number(QStringLiteral("ON6")));
    o.smsConfigured = !rs.text(QStringLiteral("OM1")).isEmpty();
    return o;
}

DeliveryStore::DeliveryStore(db::Database &database) : m_db(database) {}

QVector<OrderLine> DeliveryStore::deliverableLines(qint64 orderId) const
{
    return readLines(
        m_db.query(QStringLiteral("SELECT %1 FROM [Transaction] t WHERE t.VoucherID = ? "
                                  "AND t.ON15 < (t.Qty - t.ON16 + t.ON17) ORDER BY t.rowid")
                       .arg(LineColumns),
                   {orderId}));
}

QVector<OrderLine> DeliveryStore::allLines(qint64 orderId) const
{
    return readLines(m_db.query(
        QStringLiteral("SELECT %1 FROM [Transaction] t WHERE t.VoucherID = ? ORDER BY t.rowid")
            .arg(LineColumns),
        {orderId}));
}

QVector<OrderSummary> DeliveryStore::orderSummaries(const QVector<qint64> &ids) const
{
    return db::rowsByKey(
        m_db, ids,
        QStringLiteral(
            "SELECT v.VoucherID, v.Date, v.VchNo, v.SeriesName, v.AccountName, "
            "v.DeliveryModeName, v.DeliveryDate, v.NetAmount, v.Advance, v.TotalAmount, "
            "v.TotalQty, v.ON3, v.AccountID, v.TransactionType, a.Address, a.Area, a.City, "
            "a.Phone, a.Mobile1, a.Mobile2, a.CategoryName, a.Occupation "
            "FROM Voucher v LEFT JOIN Account a ON a.AccountID = v.AccountID "
            "WHERE v.VoucherID IN (%1)"),
        [](const db::Recordset &rs, int i) {
            const auto &r = rs.row(i);
            OrderSummary o;
            o.voucherId = qint64(db::variantNumber(r[0]));
            o.date = db::variantDate(r[1]);
            o.vchNo = db::variantText(r[2]);
            o.seriesName = db::variantText(r[3]);
            o.accountName = db::variantText(r[4]);
            o.deliveryModeName = db::variantText(r[5]);
            o.deliveryDate = db::variantDate(r[6]);
            o.netAmount = db::variantNumber(r[7]);
            o.advance = db::variantNumber(r[8]);
            o.totalAmount = db::variantNumber(r[9]);
            o.totalQty = db::variantNumber(r[10]);
            o.tags = db::variantNumber(r[11]);
            o.accountId = qint64(db::variantNumber(r[12]));
            o.transactionType = db::variantText(r[13]);
            o.address = db::variantText(r[14]);
            o.area = db::variantText(r[15]);
            o.city = db::variantText(r[16]);
            if (!r[17].isNull() || !r[18].isNull() || !r[19].isNull())
                o.phone = db::variantText(r[17]) + QStringLiteral(", ") + db::variantText(r[18]) +
                          QStringLiteral(", ") + db::variantText(r[19]);
            o.category = db::variantText(r[20]);
            o.occupation = db::variantText(r[21]);
            return o;
        });
}

Party DeliveryStore::party(qint64 accountId) const
{
    const db::Recordset rs =
        m_db.query(QStringLiteral("SELECT AccountName, OT21, OT23, PartyType, Mobile1 FROM Account "
                                  "WHERE AccountID = ?"),
                   {accountId});
    if (rs.isEmpty())
        noRecord(QStringLiteral("The customer's account was not found."));
    return {accountId,
            rs.text(QStringLiteral("AccountName")),
            rs.text(QStringLiteral("OT21")),
            rs.text(QStringLiteral("OT23")),
            rs.text(QStringLiteral("PartyType")),
            rs.text(QStringLiteral("Mobile1"))};
}

QVector<TaxRow> DeliveryStore::taxRowsFor(qint64 orderId, const QVector<LineDelivery> &lines) const
{
    // Key: HSN code, then the rates, as the tax lines have always been grouped.
    using Key = std::tuple<QString, double, double, double, double>;
    struct Sums
    {
        Money taxable; // ON13
        Money net;     // Amount - ON12, for jobs stored without a taxable value
        Money sgst, cgst, igst, cess;
    };
    std::map<Key, Sums> groups;
    for (const LineDelivery &d : lines) {
        if (d.toBe <= 0)
            continue;
        const db::Recordset line =
            m_db.query(QStringLiteral("SELECT Qty, ON15 FROM [Transaction] WHERE VoucherID = ? "
                                      "AND TransactionID = ?"),
                       {orderId, d.transactionId});
        if (line.isEmpty())
            continue;
        const double booked = line.number(QStringLiteral("Qty"));
        const double before = std::clamp(line.number(QStringLiteral("ON15")), 0.0, booked);
        const double after = std::clamp(before + d.toBe, 0.0, booked);
        const db::Recordset jobs = m_db.query(
            QStringLiteral("SELECT OT3, ON3, ON5, ON7, ON9, Amount - ON12, ON13, ON4, ON6, ON8, "
                           "ON10 FROM Details WHERE VoucherID = ? AND TransactionID = ? "
                           "ORDER BY rowid"),
            {orderId, d.transactionId});
        for (int i = 0; i < jobs.recordCount(); ++i) {
            const auto &r = jobs.row(i);
            auto num = [&](int c) { return db::variantNumber(r[c]); };
            // The share of this delivery: what is delivered after it less what was before.
            auto share = [&](double amount) {
                return Money::fromDouble(shareOf(amount, after, booked)) -
                       Money::fromDouble(shareOf(amount, before, booked));
            };
            Sums &s = groups[Key{db::variantText(r[0]), num(3), num(2), num(1), num(4)}];
            s.net += share(num(5));
            s.taxable += share(num(6));
            s.sgst += share(num(7));
            s.cgst += share(num(8));
            s.igst += share(num(9));
            s.cess += share(num(10));
        }
    }
    QVector<TaxRow> rows;
    for (const auto &[key, s] : groups) {
        TaxRow row;
        row.hsn = std::get<0>(key);
        row.igstRate = std::get<1>(key);
        row.cgstRate = std::get<2>(key);
        row.sgstRate = std::get<3>(key);
        row.cessRate = std::get<4>(key);
        row.taxPercent = row.sgstRate + row.cgstRate + row.igstRate;
        row.amount = (s.taxable.isZero() ? s.net : s.taxable).toDouble();
        row.sgst = s.sgst.toDouble();
        row.cgst = s.cgst.toDouble();
        row.igst = s.igst.toDouble();
        row.cess = s.cess.toDouble();
        rows << row;
    }
    return rows;
}

db::Recordset DeliveryStore::billJobRows(qint64 orderId, qint64 billId) const
{
    return m_db.query(
        QStringLiteral(
            "SELECT t.Qty AS LineQty, t.ItemName, t.Remarks, t.Colour, t.Itemid AS LineItem, "
            "d.JobID, d.Price, d.Amount, d.NoOfTags, d.ON1, d.ON2, d.ON3, d.ON4, d.ON5, d.ON6, "
            "d.ON7, d.ON8, d.ON9, d.ON10, d.ON11, d.ON12, j.JobShortName, j.JobName, "
            "j.OT3 AS JobHsn, i.ItemShortName "
            "FROM [Transaction] t JOIN Details d ON d.VoucherID = t.VoucherID AND "
            "d.TransactionID = t.TransactionID "
            "LEFT JOIN Job j ON j.JobID = d.JobID LEFT JOIN Items i ON i.ItemID = t.Itemid "
            "WHERE t.VoucherID = ? AND t.ON2 = ? ORDER BY t.rowid, d.rowid"),
        {orderId, billId});
}

QVector<TaxRow> DeliveryStore::billTaxRows(qint64 billId) const
{
    const db::Recordset rs = m_db.query(
        QStringLiteral("SELECT HSNCode, TaxableAmt, SGSTAmount, CGSTAmount, IGSTAmount, "
                       "AdditionalTaxAmount, SGSTPercentage, CGSTPercentage, IGSTPercentage, "
                       "AdditionalTaxPercentage FROM VAT WHERE VoucherID = ? ORDER BY rowid"),
        {billId});
    QVector<TaxRow> rows;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const auto &r = rs.row(i);
        auto num = [&](int c) { return db::variantNumber(r[c]); };
        TaxRow row;
        row.hsn = db::variantText(r[0]);
        row.amount = num(1);
        row.sgst = num(2);
        row.cgst = num(3);
        row.igst = num(4);
        row.cess = num(5);
        row.sgstRate = num(6);
        row.cgstRate = num(7);
        row.igstRate = num(8);
        row.cessRate = num(9);
        row.taxPercent = row.sgstRate + row.cgstRate + row.igstRate;
        rows << row;
    }
    return rows;
}

Balances DeliveryStore::frameBalances(qint64 orderId, bool secondBook) const
{
    const qint64 account = qint64(db::variantNumber(m_db.scalar(
        QStringLiteral("SELECT AccountID FROM Voucher WHERE VoucherID = ?"), {orderId})));
    const data::CustomerBalances balances(m_db);
    const Money customer = balances.asOn(account, QDate(), secondBook);
    const Money due = balances.billBalance(orderId);
    return {(customer - due).rounded(2).toDouble(), due.toDouble()};
}

qint64 DeliveryStore::latestBill(qint64 orderId) const
{
    return qint64(db::variantNumber(m_db.scalar(
        QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = ? AND ON2 = ?"),
        {SaleType, orderId})));
}

LoadedDelivery DeliveryStore::load(qint64 voucherId) const
{
    const db::Recordset passed =
        m_db.query(QStringLiteral("SELECT TransactionType, ON2 FROM Voucher WHERE VoucherID = ?"),
                   {voucherId});
    if (passed.isEmpty())
        noRecord(QStringLiteral("The voucher was not found."));
    const QString type = passed.text(QStringLiteral("TransactionType"));
    LoadedDelivery out;
    if (type == OrderFormType || type == MyOrderType) {
        out.orderId = voucherId;
        out.billId = latestBill(voucherId);
    } else if (type == SaleType) {
        out.orderId = qint64(passed.number(QStringLiteral("ON2")));
        out.billId = voucherId;
    } else {
        throw DeliveryRefused(
            QStringLiteral("This voucher is neither an order nor a delivery bill."));
    }

    const QVector<OrderSummary> orders = orderSummaries({out.orderId});
    if (orders.isEmpty())
        noRecord(QStringLiteral("The order of this bill was not found."));
    out.order = orders.first();
    out.secondBook = out.order.transactionType == MyOrderType;

    out.lines = allLines(out.orderId);
    out.ticked.resize(out.lines.size());
    // The delivery details shown are those of the bill held: its last line, else the last
    // line delivered at all.
    int detailsFrom = -1;
    for (int i = 0; i < out.lines.size(); ++i) {
        const OrderLine &l = out.lines.at(i);
        out.ticked[i] = l.hasDelivery();
        if (!out.ticked[i])
            continue;
        if (detailsFrom < 0 || out.lines.at(detailsFrom).billId != out.billId ||
            l.billId == out.billId)
            detailsFrom = i;
    }
    if (detailsFrom >= 0) {
        const OrderLine &l = out.lines.at(detailsFrom);
        out.hasDetails = true;
        out.details = {l.deliveredOn.isValid() ? l.deliveredOn : QDate::currentDate(),
                       l.deliveredTo,
                       l.mobile,
                       l.deliveryRemarks,
                       l.amountReceived,
                       l.discount,
                       l.photoPath};
    } else {
        // Nothing delivered yet: every line is offered.
        std::fill(out.ticked.begin(), out.ticked.end(), true);
    }

    out.party = party(out.order.accountId);
    const data::CustomerBalances balances(m_db);
    if (out.billId != 0) {
        out.billNo = db::variantText(
            m_db.scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"),
                        {out.billId}));
        out.taxRows = billTaxRows(out.billId);
        const Money before = balances.beforeVoucher(out.order.accountId, out.billId);
        const Money due = balances.billBalance(out.orderId);
        out.balances = {(before - due).rounded(2).toDouble(), due.toDouble()};
    } else {
        out.balances = frameBalances(out.orderId, out.secondBook);
    }
    return out;
}

qint64 DeliveryStore::save(const DeliveryInput &input)
{
    if (input.lines.isEmpty())
        throw DeliveryRefused(QStringLiteral("No Items are selected to deliver"));

    db::Transaction tx(m_db);
    const db::Recordset order = m_db.query(
        QStringLiteral("SELECT VchNo, AccountID, AccountName, TransactionType FROM Voucher "
                       "WHERE VoucherID = ?"),
        {input.orderId});
    const QString orderType =
        order.isEmpty() ? QString() : order.text(QStringLiteral("TransactionType"));
    if (orderType != OrderFormType && orderType != MyOrderType)
        throw DeliveryRefused(QStringLiteral("The order to deliver was not found."));
    const QString vchNo = order.text(QStringLiteral("VchNo"));
    const qint64 accountId = order.id(QStringLiteral("AccountID"));
    const QString accountName = order.text(QStringLiteral("AccountName"));

    for (const LineDelivery &l : input.lines) {
        const QVariant found = m_db.scalar(
            QStringLiteral("SELECT 1 FROM [Transaction] WHERE VoucherID = ? AND TransactionID = ?"),
            {input.orderId, l.transactionId});
        if (found.isNull())
            throw DeliveryRefused(QStringLiteral("A garment line does not belong to this order."));
    }

    qint64 billId = input.billId;
    if (billId != 0) {
        const db::Recordset bill = m_db.query(
            QStringLiteral("SELECT TransactionType, ON2 FROM Voucher WHERE VoucherID = ?"),
            {billId});
        if (bill.isEmpty() || bill.text(QStringLiteral("TransactionType")) != SaleType ||
            qint64(bill.number(QStringLiteral("ON2"))) != input.orderId)
            throw DeliveryRefused(QStringLiteral("The bill shown does not belong to this order."));
        for (const char *table : {"Voucher", "Tran", "VAT"})
            m_db.execute(QStringLiteral("DELETE FROM %1 WHERE VoucherID = ?")
                             .arg(db::quoteName(QLatin1String(table))),
                         {billId});
    } else {
        billId = qint64(db::variantNumber(
                     m_db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")))) +
                 1;
    }

    const QDate date = input.details.date;
    const double received = data::NumOrZero(input.details.amountReceived);
    const double discount = data::NumOrZero(input.details.discount);
    const QVector<TaxRow> &tax = input.taxRows;
    const double itemsAmount = sumOf(tax, &TaxRow::amount);
    const double sgst = sumOf(tax, &TaxRow::sgst);
    const double cgst = sumOf(tax, &TaxRow::cgst);
    const double igst = sumOf(tax, &TaxRow::igst);
    const double cess = sumOf(tax, &TaxRow::cess);

    m_db.execute(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, Date, "
            "EntryDate, LongNarration, OT2, OT3, OT4, AccountID, AccountName, PartyID, PartyName, "
            "TotalAmount, BillSundryAmount, ON2, TaxSystem, ItemsAmount, SGSTAmount, CGSTAmount, "
            "IGSTAmount, AdditionalTaxAmount) "
            "VALUES (?, ?, ?, ?, ?, ?, 'Delivery', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'GST', ?, ?, ?, "
            "?, ?)"),
        {billId,
         SaleType,
         vchNo,
         input.billNo,
         date,
         date,
         input.details.deliveredTo,
         input.details.mobile,
         input.details.remarks,
         accountId,
         accountName,
         accountId,
         accountName,
         received,
         discount,
         input.orderId,
         roundPaisa(itemsAmount),
         roundPaisa(sgst),
         roundPaisa(cgst),
         roundPaisa(igst),
         roundPaisa(cess)});

    const QString receiptType = receiptTypeOf(input.secondBook);
    auto post = [&](double amount, const QString &narration) {
        if (amount == 0)
            return;
        m_db.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, ON1, "
                                    "DC, AccountName, Amount, ShortNarration, ON2) "
                                    "VALUES (?, ?, ?, ?, ?, 'C', ?, ?, ?, ?)"),
                     {billId, date, receiptType, accountId, data::NumOrZero(vchNo), accountName,
                      amount, narration, input.orderId});
    };
    post(received, QStringLiteral("Delivery"));
    post(discount, QStringLiteral("Discount on Delivery"));

    if (!tax.isEmpty()) {
        const db::Recordset account = m_db.query(
            QStringLiteral("SELECT AccountName, OT21, OT22, OT23 FROM Account WHERE AccountID = ?"),
            {accountId});
        if (account.isEmpty())
            noRecord(QStringLiteral("The customer's account was not found."));
        const QString name = account.text(QStringLiteral("AccountName"));
        const QString gstin = account.text(QStringLiteral("OT21"));
        // Every tax line carries the bill's total, taxes included.
        const double billTotal =
            (Money::fromDouble(itemsAmount) + Money::fromDouble(sgst) + Money::fromDouble(cgst) +
             Money::fromDouble(igst) + Money::fromDouble(cess))
                .rounded(2)
                .toDouble();
        for (const TaxRow &r : tax) {
            const bool zero = r.sgst == 0 && r.cgst == 0 && r.igst == 0 && r.cess == 0;
            m_db.execute(
                QStringLiteral(
                    "INSERT INTO VAT (Date, EntryDate, VoucherID, TransactionType, PartyID, "
                    "PartyName, AccountID, AccountName, TaxableAmt, SGSTPercentage, SGSTAmount, "
                    "CGSTPercentage, CGSTAmount, IGSTPercentage, IGSTAmount, "
                    "AdditionalTaxPercentage, AdditionalTaxAmount, TaxationType, Region, "
                    "InputTaxCredit, TaxSystem, HSNCode, ZeroTaxType, TaxCategory, StateCode, "
                    "GSTIN, AdharCardNo, TotalAmount, PurchaseBillNo, VchNo) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Taxable', ?, ?, "
                    "'GST', ?, ?, 'Services', ?, ?, ?, ?, ?, ?)"),
                {date,
                 date,
                 billId,
                 SaleType,
                 accountId,
                 name,
                 accountId,
                 name,
                 r.amount,
                 r.sgstRate,
                 r.sgst,
                 r.cgstRate,
                 r.cgst,
                 r.igstRate,
                 r.igst,
                 r.cessRate,
                 r.cess,
                 r.igst == 0 ? QStringLiteral("Local") : QStringLiteral("Central"),
                 gstin.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"),
                 r.hsn,
                 zero ? QStringLiteral("Zero Rated") : QString(""),
                 account.text(QStringLiteral("OT23")),
                 gstin,
                 account.text(QStringLiteral("OT22")),
                 billTotal,
                 input.billNo,
                 data::NumOrZero(input.billNo)});
        }
    }

    for (const LineDelivery &l : input.lines)
        m_db.execute(
            QStringLiteral("UPDATE [Transaction] SET DeliveredOn = ?, OT2 = ?, OT3 = ?, OT4 = ?, "
                           "OT5 = ?, OT6 = ?, OM1 = ?, ON2 = ?, ON15 = ON15 + ? "
                           "WHERE VoucherID = ? AND TransactionID = ?"),
            {date, input.details.deliveredTo, input.details.mobile, input.details.remarks,
             input.details.amountReceived, input.details.discount, input.details.photoPath, billId,
             l.toBe, input.orderId, l.transactionId});
    tx.commit();
    return billId;
}

void DeliveryStore::undo(qint64 orderId)
{
    db::Transaction tx(m_db);
    m_db.execute(QStringLiteral("UPDATE [Transaction] SET ON15 = 0, DeliveredOn = NULL, OT2 = '', "
                                "OT3 = '', OT4 = '', OT5 = '', OT6 = '', OM1 = '', ON2 = 0 "
                                "WHERE VoucherID = ?"),
                 {orderId});
    const QString bills =
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Sale' AND ON2 = ?");
    m_db.execute(QStringLiteral("DELETE FROM VAT WHERE VoucherID IN (%1)").arg(bills), {orderId});
    m_db.execute(QStringLiteral("DELETE FROM Tran WHERE ON2 = ? AND VoucherID IN (%1)").arg(bills),
                 {orderId, orderId});
    m_db.execute(QStringLiteral("DELETE FROM Voucher WHERE TransactionType = 'Sale' AND ON2 = ?"),
                 {orderId});
    tx.commit();
}

} // namespace delivery
