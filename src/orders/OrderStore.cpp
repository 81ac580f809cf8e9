#include "orders/OrderStore.h"

#include "data/Money.h"
#include "orders/OrderLines.h"
#include "orders/OrderNumbering.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSet>

using data::Money;

namespace orders {

namespace {

// What deliveries and transfers write on a garment line; an update keeps it.
const QStringList &deliveryColumns()
{
    static const QStringList columns{
        QStringLiteral("ON15"), QStringLiteral("ON16"),        QStringLiteral("ON17"),
        QStringLiteral("ON2"),  QStringLiteral("DeliveredOn"), QStringLiteral("OT2"),
        QStringLiteral("OT3"),  QStringLiteral("OT4"),         QStringLiteral("OT5"),
        QStringLiteral("OT6"),  QStringLiteral("OM1"),         QStringLiteral("Status")};
    return columns;
}

QString marks(int count)
{
    return QStringLiteral("?, ").repeated(count - 1) + QStringLiteral("?");
}

double number(const QString &text)
{
    return Money::fromText(text).toDouble();
}

// Amounts of the lines are stored as their "0.00" text.
double storedAmount(const QString &text)
{
    return Money::fromText(text.trimmed()).roundedAway(2).toDouble();
}

qint64 whole(const QString &text)
{
    return qint64(Money::fromText(text).rounded(0).toDouble());
}

QString cell(const QStringList &row, int column)
{
    return row.value(column);
}

QString stored(const QVariant &v)
{
    return v.isNull() ? QString() : Money::fromVariant(v).toText();
}

QString storedFixed(const QVariant &v)
{
    return Money::fromVariant(v).toFixed();
}

void removeOrderRows(db::Database &db, qint64 id)
{
    for (const char *table :
         {"Voucher", "\"Transaction\"", "Details", "Tran", "Ref", "BillSundryTransaction1"})
        db.execute(QStringLiteral("DELETE FROM %1 WHERE VoucherID = ?").arg(QLatin1String(table)),
                   {id});
}

// Whether a job line repeats the figures of a garment line, as the job lines of a garment
// line do.
bool repeatsLine(const QStringList &job, const QStringList &line)
{
    const auto same = [](const QString &a, const QString &b) {
        return Money::fromText(a) == Money::fromText(b);
    };
    return same(job[JQty], line[GQty]) && same(job[JItemId], line[GItemId]) &&
           job[JItemName] == line[GItemName] && job[JColour] == line[GColour] &&
           job[JRemarks] == line[GRemarks] && same(job[JBasicAmount], line[GBasicAmount]) &&
           same(job[JDiscountRate], line[GDiscountRate]) &&
           same(job[JDiscountAmt], line[GDiscountAmt]) && same(job[JSubtotal], line[GSubtotal]);
}

// Garment-line ids must stay apart across orders: an id that another order stored meanwhile
// (another counter handed out the same one) is replaced by a fresh one on the line and its
// jobs. A line handed in without an id gets one too, and so do its jobs: those without an
// id that repeat its figures, else (figures edited since) the first line without an id.
void keepLineIdsApart(db::Database &db, qint64 voucherId, OrderRecord &r)
{
    qint64 next = 0;
    QSet<qint64> used;
    QString firstWithoutId;
    for (QStringList &line : r.garmentLines) {
        const qint64 id = whole(cell(line, GTransactionId));
        const bool taken =
            id <= 0 || used.contains(id) ||
            !db.scalar(QStringLiteral("SELECT 1 FROM \"Transaction\" WHERE TransactionID = ? AND "
                                      "VoucherID <> ? LIMIT 1"),
                       {id, voucherId})
                 .isNull();
        if (!taken) {
            used.insert(id);
            continue;
        }
        if (next == 0) {
            next = qint64(db::variantNumber(db.scalar(QStringLiteral(
                "SELECT MAX(m) FROM (SELECT MAX(TransactionID) AS m FROM \"Transaction\" "
                "UNION ALL SELECT MAX(TransactionID) FROM Details)"))));
            for (const QStringList &other : std::as_const(r.garmentLines))
                next = std::max(next, whole(cell(other, GTransactionId)));
        }
        const qint64 fresh = ++next;
        used.insert(fresh);
        const QString freshText = QString::number(fresh);
        // Job lines of this line follow their line id; a repeated id moves with its first line.
        for (QStringList &job : r.jobLines) {
            const qint64 jobLine = whole(cell(job, JTransactionId));
            if (id > 0 ? jobLine == id && !used.contains(id)
                       : jobLine <= 0 && repeatsLine(job, line))
                job[JTransactionId] = freshText;
        }
        if (id <= 0 && firstWithoutId.isEmpty())
            firstWithoutId = freshText;
        line[GTransactionId] = freshText;
    }
    if (!firstWithoutId.isEmpty())
        for (QStringList &job : r.jobLines)
            if (whole(cell(job, JTransactionId)) <= 0)
                job[JTransactionId] = firstWithoutId;
}

Money checkedOrderAmount(const QString &text, const char *caption, bool mayBeNegative = true)
{
    return data::checkedAmount(text, QLatin1String(caption), mayBeNegative);
}

} // namespace

OrderFoot orderFoot(const OrderRecord &r)
{
    return orderTotals(r.garmentLines, Money::fromText(r.discountPercent),
                       Money::fromText(r.discount), Money::fromText(r.taxAmount),
                       Money::fromText(r.advance));
}

OrderRecord withTotalsFromLines(OrderRecord r)
{
    const OrderFoot foot = orderFoot(r);
    r.totalQty = foot.totalQty.toText();
    r.totalTags = foot.totalTags.toText();
    r.total1 = foot.total1.toText();
    r.discount = foot.discount.toText();
    r.netAmount = foot.netAmount.toText();
    r.totalAmount = foot.balance.toText();
    r.totalBasicAmount = foot.totalBasic.toText();
    r.totalLineDiscount = foot.totalDiscount.toText();
    return r;
}

void checkOrderAmounts(const OrderRecord &r)
{
    for (const QStringList &line : r.garmentLines)
        checkGarmentLine(line);
    for (const QStringList &job : r.jobLines)
        checkJobLine(job);
    checkedOrderAmount(r.discountPercent, "Disc %", false);
    checkedOrderAmount(r.discount, "Discount Amt", false);
    checkedOrderAmount(r.taxAmount, "Tax Amt.");
    checkedOrderAmount(r.advance, "Amt. Received");
    checkedOrderAmount(r.cashAmt, "Cash Amt.");
    checkedOrderAmount(r.cardAmt, "Card Amt");
    checkedOrderAmount(r.walletAmt, "e-Wallet Amt");
    checkedOrderAmount(r.chequeAmt, "Cheque Amt");
    // Amounts each within bounds can still add up beyond them.
    const OrderFoot foot = orderFoot(r);
    data::checkAmount(foot.total1, QStringLiteral("Total Amt"), true);
    data::checkAmount(foot.discount, QStringLiteral("Discount Amt"), true);
    data::checkAmount(foot.netAmount, QStringLiteral("Net Amount"), true);
    data::checkAmount(foot.balance, QStringLiteral("Bal. Amt."), true);
}

SaveResult saveOrder(db::Database &db, const OrderRecord &in, bool numberWasProposed)
{
    checkOrderAmounts(in);
    OrderRecord r = in;
    for (QStringList &line : r.garmentLines)
        while (line.size() < GarmentColumnCount)
            line.append(QString());
    for (QStringList &job : r.jobLines)
        while (job.size() < JobLineColumnCount)
            job.append(QString());

    db::Transaction tx(db); // BEGIN IMMEDIATE: the write lock comes before any key is read
    qint64 id = r.voucherId;
    QHash<qint64, QVariantList> carried;
    if (id == 0) {
        id = qint64(db::variantNumber(
                 db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")))) +
             1;
        if (numberWasProposed)
            r.vchNo = nextOrderNo(db, r.transactionType, r.seriesId);
    } else {
        if (db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ?"), {id}).isNull())
            throw db::DbError(db::err::NoCurrentRecord,
                              QStringLiteral("The order was deleted meanwhile."));
        const db::Recordset old = db.query(
            QStringLiteral("SELECT TransactionID, %1 FROM \"Transaction\" WHERE VoucherID = ?")
                .arg(deliveryColumns().join(QStringLiteral(", "))),
            {id});
        for (int i = 0; i < old.recordCount(); ++i) {
            QVariantList values = QList<QVariant>(old.row(i).begin() + 1, old.row(i).end());
            carried.insert(qint64(db::variantNumber(old.row(i).value(0))), values);
        }
        removeOrderRows(db, id);
    }
    keepLineIdsApart(db, id, r);
    const OrderFoot foot = orderFoot(r);

    const QVariantList header{id,          r.date,       r.vchNo,          r.transactionType,
                              r.seriesId,  r.seriesName, r.deliveryModeId, r.deliveryModeName,
                              r.accountId, r.accountName};
    const QString headerColumns = QStringLiteral(
        "VoucherID, Date, VchNo, TransactionType, SeriesID, SeriesName, DeliveryModeID, "
        "DeliveryModeName, AccountID, AccountName");

    db.execute(
        QStringLiteral("INSERT INTO Voucher (%1, DeliveryDate, TotalQty, NoOfItems, Total1, "
                       "TotalDiscountPercentage, Discount, ON2, ON3, NetAmount, Advance, "
                       "TotalAmount, LongNarration, OT1, CashAmt, CardAmt, WalletAmt, ChequeAmt, "
                       "CardTransactionNo, WalletTransactionNo, ChequeNo, ChequeDate, OT2, OT3, "
                       "OT4) VALUES (%2)")
            .arg(headerColumns, marks(34)),
        header + QVariantList{r.deliveryDate,
                              foot.totalQty.toDouble(),
                              double(r.garmentLines.size()),
                              foot.total1.toDouble(),
                              number(r.discountPercent),
                              foot.discount.toDouble(),
                              number(r.taxAmount),
                              foot.totalTags.toDouble(),
                              foot.netAmount.toDouble(),
                              number(r.advance),
                              foot.balance.toDouble(),
                              r.narration,
                              QStringLiteral("Order"),
                              number(r.cashAmt),
                              number(r.cardAmt),
                              number(r.walletAmt),
                              number(r.chequeAmt),
                              r.cardTransactionNo,
                              r.walletTransactionNo,
                              r.chequeNo,
                              r.chequeDate,
                              QStringLiteral("GST"),
                              QStringLiteral("Y"),
                              r.refNo});

    const QString lineSql =
        QStringLiteral("INSERT INTO \"Transaction\" (%1, Qty, ItemID, ItemName, Colour, Remarks, "
                       "BasicAmount, DiscountRate, DiscountAmt, Subtotal, NoOfTags, ON3, "
                       "TransactionID, %2) VALUES (%3)")
            .arg(headerColumns, deliveryColumns().join(QStringLiteral(", ")),
                 marks(10 + 12 + int(deliveryColumns().size())));
    for (const QStringList &line : std::as_const(r.garmentLines)) {
        const qint64 lineId = whole(line[GTransactionId]);
        const Money qty = Money::fromText(line[GQty]);
        const Money tags = Money::fromText(line[GNoOfTags]);
        QVariantList values = header;
        values << qty.toDouble() << whole(line[GItemId]) << line[GItemName] << line[GColour]
               << line[GRemarks] << storedAmount(line[GBasicAmount])
               << storedAmount(line[GDiscountRate]) << storedAmount(line[GDiscountAmt])
               << storedAmount(line[GSubtotal]) << tags.toDouble() << (qty * tags).toDouble()
               << lineId;
        const auto kept = carried.constFind(lineId);
        if (kept != carried.cend()) {
            values += *kept;
        } else {
            // a new line: nothing delivered, sent or brought back yet
            values << 0.0 << 0.0 << 0.0 << 0.0 << QVariant() << QVariant() << QVariant()
                   << QVariant() << QVariant() << QVariant() << QVariant() << QStringLiteral("Due");
        }
        if (kept != carried.cend() && values.last().toString().isEmpty())
            values.last() = QStringLiteral("Due");
        db.execute(lineSql, values);
    }

    QHash<qint64, QVariant> hsn; // one lookup per job
    const QString jobSql =
        QStringLiteral("INSERT INTO Details (%1, Qty, ItemID, ItemName, Colour, Remarks, JobID, "
                       "JobName, Qty1, Price, Amount, OT3, BasicAmount, DiscountRate, "
                       "DiscountAmt, Subtotal, NoOfTags, TransactionID, ON11, ON12, ON13, ON1, "
                       "ON2, ON3, ON4, ON5, ON6, ON7, ON8, ON9, ON10) VALUES (%2)")
            .arg(headerColumns, marks(10 + 30));
    for (const QStringList &job : std::as_const(r.jobLines)) {
        const qint64 jobId = whole(job[JJobId]);
        auto code = hsn.constFind(jobId);
        if (code == hsn.cend()) {
            // A job removed from the master meanwhile keeps no HSN/SAC code.
            code = hsn.insert(
                jobId, db.scalar(QStringLiteral("SELECT OT3 FROM Job WHERE JobID = ?"), {jobId}));
        }
        QVariantList values = header;
        values << number(job[JQty]) << whole(job[JItemId]) << job[JItemName] << job[JColour]
               << job[JRemarks] << jobId << job[JJobName] << number(job[JJobQty])
               << number(job[JRate]) << number(job[JValue]) << *code
               << storedAmount(job[JBasicAmount]) << storedAmount(job[JDiscountRate])
               << storedAmount(job[JDiscountAmt]) << storedAmount(job[JSubtotal])
               << number(job[JNoOfTags]) << whole(job[JTransactionId]);
        // discount %, discount, taxable value, then tax, net amount and the four rate pairs
        for (int c : {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28})
            values << number(job[c]);
        db.execute(jobSql, values);
    }

    const Money received = Money::fromText(r.advance);
    if (!received.isZero())
        db.execute(
            QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                           "AccountName, Amount, DC) VALUES (?, ?, ?, ?, ?, ?, 'C')"),
            {id, r.date, r.transactionType, r.accountId, r.accountName, received.toDouble()});

    const QString orderDate = r.date.toString(QStringLiteral("dd-MM-yyyy"));
    for (const Photo &p : std::as_const(r.photos))
        db.execute(QStringLiteral("INSERT INTO BillSundryTransaction1 (VoucherID, OT1, OT2, OT3, "
                                  "OT4, OM1) VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, p.title, r.vchNo, r.accountName, orderDate, p.path});

    const Money balance = foot.balance;
    if (!balance.isZero()) {
        // The bill carries the customer's name as the master holds it.
        QVariant name = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE "
                                                 "AccountID = ?"),
                                  {r.accountId});
        if (name.isNull())
            name = r.accountName;
        const double refNo = Money::fromText(r.vchNo).toDouble();
        db.execute(QStringLiteral("INSERT INTO Ref (VoucherID, Date, VchNo, TransactionType, "
                                  "AccountID, AccountName, RefID, Method, RefNo, RefAmount, DC, "
                                  "DueDate) VALUES (?, ?, ?, ?, ?, ?, ?, 'New Ref', ?, ?, 'D', ?)"),
                   {id, r.date, refNo, r.transactionType, r.accountId, name, id, refNo,
                    balance.toDouble(), r.date});
    }
    tx.commit();
    return {id, r.vchNo};
}

void deleteOrder(db::Database &db, qint64 voucherId)
{
    if (voucherId == 0)
        return;
    db::Transaction tx(db);
    removeOrderRows(db, voucherId);
    tx.commit();
}

std::optional<LoadedOrder> loadOrder(db::Database &db, qint64 id)
{
    const db::Recordset v =
        db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {id});
    if (v.isEmpty())
        return std::nullopt;
    LoadedOrder out;
    OrderRecord &r = out.record;
    r.voucherId = id;
    r.transactionType = v.text(QStringLiteral("TransactionType"));
    r.date = v.date(QStringLiteral("Date"));
    r.seriesId = v.id(QStringLiteral("SeriesID"));
    r.seriesName = v.text(QStringLiteral("SeriesName"));
    r.vchNo = v.text(QStringLiteral("VchNo"));
    r.accountId = v.id(QStringLiteral("AccountID"));
    r.accountName = v.text(QStringLiteral("AccountName"));
    r.deliveryDate = v.date(QStringLiteral("DeliveryDate"));
    r.deliveryModeId = v.id(QStringLiteral("DeliveryModeID"));
    r.deliveryModeName = v.text(QStringLiteral("DeliveryModeName"));
    r.totalQty = stored(v.value(QStringLiteral("TotalQty")));
    r.totalTags = stored(v.value(QStringLiteral("ON3")));
    r.total1 = stored(v.value(QStringLiteral("Total1")));
    r.discountPercent = stored(v.value(QStringLiteral("TotalDiscountPercentage")));
    r.discount = stored(v.value(QStringLiteral("Discount")));
    r.taxAmount = stored(v.value(QStringLiteral("ON2")));
    r.netAmount = stored(v.value(QStringLiteral("NetAmount")));
    r.advance = stored(v.value(QStringLiteral("Advance")));
    r.totalAmount = stored(v.value(QStringLiteral("TotalAmount")));
    r.cashAmt = stored(v.value(QStringLiteral("CashAmt")));
    r.cardAmt = stored(v.value(QStringLiteral("CardAmt")));
    r.walletAmt = stored(v.value(QStringLiteral("WalletAmt")));
    r.chequeAmt = stored(v.value(QStringLiteral("ChequeAmt")));
    r.cardTransactionNo = v.text(QStringLiteral("CardTransactionNo"));
    r.walletTransactionNo = v.text(QStringLiteral("WalletTransactionNo"));
    r.chequeNo = v.text(QStringLiteral("ChequeNo"));
    r.chequeDate = v.date(QStringLiteral("ChequeDate"));
    if (!r.chequeDate.isValid() || r.chequeDate == QDate(1899, 12, 30))
        r.chequeDate = r.date;
    r.refNo = v.text(QStringLiteral("OT4"));
    r.narration = v.text(QStringLiteral("LongNarration"));
    out.process =
        v.isNull(QStringLiteral("OT1")) ? QStringLiteral("Order") : v.text(QStringLiteral("OT1"));

    const db::Recordset lines = db.query(
        QStringLiteral("SELECT Qty, ItemID, ItemName, Colour, Remarks, BasicAmount, "
                       "DiscountRate, DiscountAmt, Subtotal, NoOfTags, TransactionID, Status FROM "
                       "\"Transaction\" WHERE VoucherID = ? ORDER BY rowid"),
        {id});
    Money basic, lineDiscount;
    for (int i = 0; i < lines.recordCount(); ++i) {
        const QVector<QVariant> &row = lines.row(i);
        QStringList line;
        for (int c = 0; c < GarmentColumnCount; ++c) {
            const QVariant &value = row.at(c);
            line << (c == GItemName || c == GColour || c == GRemarks ? db::variantText(value)
                                                                     : stored(value));
        }
        basic += Money::fromVariant(row.at(GBasicAmount));
        lineDiscount += Money::fromVariant(row.at(GDiscountAmt));
        if (db::variantText(row.at(11)) == QLatin1String("Delivered"))
            out.deliveredLines.append(qint64(db::variantNumber(row.at(GTransactionId))));
        r.garmentLines.append(line);
    }
    r.totalBasicAmount = basic.toText();
    r.totalLineDiscount = lineDiscount.toText();

    const db::Recordset jobs = db.query(
        QStringLiteral("SELECT Qty, ItemID, ItemName, Colour, Remarks, JobID, JobName, Qty1, "
                       "Price, Amount, BasicAmount, DiscountRate, DiscountAmt, Subtotal, "
                       "NoOfTags, TransactionID, ON11, ON12, ON13, ON1, ON2, ON3, ON4, ON5, ON6, "
                       "ON7, ON8, ON9, ON10 FROM Details WHERE VoucherID = ? ORDER BY rowid"),
        {id});
    for (int i = 0; i < jobs.recordCount(); ++i) {
        const QVector<QVariant> &row = jobs.row(i);
        QStringList job;
        for (int c = 0; c < JobLineColumnCount; ++c) {
            const QVariant &value = row.at(c);
            if (c == JItemName || c == JColour || c == JRemarks || c == JJobName)
                job << db::variantText(value);
            else if (c >= JBasicAmount && c <= JSubtotal)
                job << storedFixed(value);
            else if (c == 18) {
                // A job stored without its taxable value shows its amount after the discount.
                const Money taxable = Money::fromVariant(value);
                job << (taxable.isZero() ? (Money::fromVariant(row.at(JSubtotal)) -
                                            Money::fromVariant(row.at(17)))
                                               .toFixed()
                                         : stored(value));
            } else
                job << stored(value);
        }
        r.jobLines.append(job);
    }

    const db::Recordset photos = db.query(QStringLiteral("SELECT OT1, OM1 FROM "
                                                         "BillSundryTransaction1 WHERE VoucherID "
                                                         "= ? ORDER BY rowid"),
                                          {id});
    for (int i = 0; i < photos.recordCount(); ++i)
        r.photos.append(
            {db::variantText(photos.row(i).at(0)), db::variantText(photos.row(i).at(1))});
    return out;
}

qint64 pageOrder(db::Database &db, const QString &type, qint64 current, PageMove move)
{
    const bool backwards = move == PageMove::First || move == PageMove::Previous;
    // First and Next take the earliest by date, Previous and Last the latest.
    const bool earliest = move == PageMove::First || move == PageMove::Next;
    const QString order = earliest ? QStringLiteral("ORDER BY Date, VoucherID")
                                   : QStringLiteral("ORDER BY Date DESC, VoucherID DESC");
    QVariant found;
    if (current == 0)
        found = db.scalar(
            QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? %1 LIMIT 1")
                .arg(order),
            {type});
    else
        found = db.scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE VoucherID %1 ? AND "
                                         "TransactionType = ? %2 LIMIT 1")
                              .arg(backwards ? QStringLiteral("<") : QStringLiteral(">"), order),
                          {current, type});
    return found.isNull() ? 0 : qint64(db::variantNumber(found));
}

} // namespace orders
