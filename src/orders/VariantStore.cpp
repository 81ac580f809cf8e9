/*
 * Saves an order as rows in several tables and rebuilds it from them. A save checks a copy of the
 * order, settles its voucher id, clears the old rows on an update, gives the garment lines their
 * ids, works out the totals and only then inserts, all inside one transaction. Garment lines and
 * jobs are tied by TransactionID, so the ids must be final before the first insert. Loading
 * follows the same tie in reverse, and reads the tax columns of the jobs only when the voucher is
 * marked "GST".
 */
#include "orders/VariantStore.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSet>

using data::Money;

namespace orders {

namespace {

// What deliveries and transfers write on a garment line; an update keeps it.
const QStringList &variantDeliveryColumns()
{
    // The order matters in three places: the SELECT that rescues the old values, the INSERT that
    // writes them back and the twelve starting values of a new line (four zeros, seven nulls, then
    // "Due"). Status must stay last, because the save looks for it with values.last().
    static const QStringList columns{
        QStringLiteral("ON15"), QStringLiteral("ON16"),        QStringLiteral("ON17"),
        QStringLiteral("ON2"),  QStringLiteral("DeliveredOn"), QStringLiteral("OT2"),
        QStringLiteral("OT3"),  QStringLiteral("OT4"),         QStringLiteral("OT5"),
        QStringLiteral("OT6"),  QStringLiteral("OM1"),         QStringLiteral("Status")};
    return columns;
}

// Builds the placeholders of a VALUES list: 3 gives "?, ?, ?". The count must be at least 1 and
// equal the number of values bound.
QString variantMarks(int count)
{
    return QStringLiteral("?, ").repeated(count - 1) + QStringLiteral("?");
}

// Used for the garment's money columns in both Transaction and Details, so a job row repeats
// exactly the figures of its line.
double shown(const Money &m)
{
    return shownAmount(m).toDouble();
}

// The job grid's figures stored to the paisa.
double paisa(const Money &m)
{
    // Rounding comes before the conversion to double, so 12.346 is stored as 12.35.
    return m.rounded(2).toDouble();
}

qint64 variantWhole(const QVariant &v)
{
    return qint64(db::variantNumber(v));
}

// A garment line without an id, or with one another order stored meanwhile (two counters
// handed out the same one) or that an earlier line of this order already has, gets a fresh
// one; its jobs are stored under it.
void giveLinesTheirOwnIds(db::Database &db, qint64 voucherId, QList<VariantLine> &lines)
{
    // 0 means the highest id has not been looked up yet. An order whose lines all keep their ids
    // never runs that query.
    qint64 next = 0;
    QSet<qint64> used;
    for (VariantLine &line : lines) {
        const qint64 id = line.transactionId;
        // The cheap tests come first, so the database is asked only about a positive id not yet
        // seen in this order. With 9 as the highest id, lines holding 5, 5 and 0 end up as 5, 10
        // and 11, provided no other order has 5.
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
            // Details is searched too, because its job rows carry TransactionIDs and a fresh id
            // must not match one of them.
            next = variantWhole(db.scalar(QStringLiteral(
                "SELECT MAX(m) FROM (SELECT MAX(TransactionID) AS m FROM \"Transaction\" "
                "UNION ALL SELECT MAX(TransactionID) FROM Details)")));
            // Ids held by the lines in memory count as well. If the tables end at 9 but a later
            // line holds 12, the first fresh id is 13 and cannot collide with it.
            for (const VariantLine &other : std::as_const(lines))
                next = std::max(next, other.transactionId);
        }
        line.transactionId = ++next;
        used.insert(line.transactionId);
    }
}

} // namespace

// A voucherId of 0 stores a new order; any other value replaces that order by deleting its rows
// and inserting them again under the same id. Whatever other code writes on those rows survives
// only if it is read before the delete and written back, as the columns of
// variantDeliveryColumns() are.
SaveResult saveVariantOrder(db::Database &db, const VariantOrder &in, VariantForm form,
                            bool numberWasProposed)
{
    // The order number and the line ids may change below, so the work is done on a copy. The
    // caller gets the final voucher id and number from the result, but not the new line ids.
    VariantOrder o = in;
    db::Transaction tx(db); // BEGIN IMMEDIATE: the write lock comes before any key is read
    // Read once and handed to both the check and variantFoot, so the two cannot work from
    // different rates. TaxOnGross passes no rate, as its jobs carry their own tax figures.
    const std::optional<Money> taxRate =
        form == VariantForm::WithoutGst ? serviceTaxPercent(db) : std::nullopt;
    checkVariantOrder(o, form, taxRate);

    qint64 id = o.voucherId;
    QHash<qint64, QVariantList> carried;
    if (id == 0) {
        // Highest id plus one, so 41 gives 42. This holds only because the write lock is already
        // taken: no other counter can read the same maximum before this order is stored.
        id = variantWhole(db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher"))) + 1;
        if (numberWasProposed)
            if (const auto next = proposeVariantOrderNo(db, o.transactionType, o.seriesId))
                o.vchNo = *next;
    } else {
        // Without this test an order deleted at another counter would be stored again under its
        // old id.
        if (db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ?"), {id}).isNull())
            throw db::DbError(db::err::NoCurrentRecord,
                              QStringLiteral("The order was deleted meanwhile."));
        // Must run before the deletes below, which remove these rows.
        const db::Recordset old = db.query(
            QStringLiteral("SELECT TransactionID, %1 FROM \"Transaction\" WHERE VoucherID = ?")
                .arg(variantDeliveryColumns().join(QStringLiteral(", "))),
            {id});
        // Column 0 is the TransactionID and becomes the key; the values after it keep the order of
        // variantDeliveryColumns().
        for (int i = 0; i < old.recordCount(); ++i)
            carried.insert(variantWhole(old.row(i).value(0)),
                           QVariantList(old.row(i).begin() + 1, old.row(i).end()));
        // Table names cannot be bound as parameters, so these fixed names are put into the text
        // while the id is bound. Ref is cleared too, although this save inserts nothing there.
        for (const char *table :
             {"Voucher", "\"Transaction\"", "Details", "Tran", "Ref", "BillSundryTransaction1"})
            db.execute(
                QStringLiteral("DELETE FROM %1 WHERE VoucherID = ?").arg(QLatin1String(table)),
                {id});
    }
    // Needs the final voucher id and has to come before the inserts, as each line and its jobs are
    // written with the id settled here.
    giveLinesTheirOwnIds(db, id, o.lines);
    const VariantFoot foot = variantFoot(o, form, taxRate);

    // These ten values open each Voucher, Transaction and Details row, in the order of
    // headerColumns. Adding one means changing both lists and the 10 in the two placeholder counts
    // below. The order number must be final by now.
    const QVariantList header{id,          o.date,       o.vchNo,          o.transactionType,
                              o.seriesId,  o.seriesName, o.deliveryModeId, o.deliveryModeName,
                              o.accountId, o.accountName};
    const QString headerColumns = QStringLiteral(
        "VoucherID, Date, VchNo, TransactionType, SeriesID, SeriesName, DeliveryModeID, "
        "DeliveryModeName, AccountID, AccountName");

    QVariantList voucher = header;
    // The order follows the column list of the INSERT below, where some names do not tell the
    // content: ON2 takes the tax, ON3 the number of tags, TotalAmount the balance and OT1 the
    // process.
    voucher << o.deliveryDate << foot.totalQty.toDouble() << double(o.lines.size())
            << foot.total1.toDouble() << o.discountPercent.toDouble() << foot.discount.toDouble()
            << foot.taxAmount.toDouble() << foot.totalTags.toDouble() << foot.netAmount.toDouble()
            << o.advance.toDouble() << foot.balance.toDouble() << o.narration << o.process
            << o.cashAmt.toDouble() << o.cardAmt.toDouble() << o.walletAmt.toDouble()
            << o.chequeAmt.toDouble() << o.cardTransactionNo << o.walletTransactionNo << o.chequeNo
            << o.chequeDate;
    // One form adds two columns and the other one, so the values appended below must match: 33 in
    // all for TaxOnGross, 32 otherwise. loadVariantOrder later tells the forms apart by the "GST"
    // in OT2.
    const QString marksColumns = form == VariantForm::TaxOnGross ? QStringLiteral("OT2, OT3")
                                                                 : QStringLiteral("PurchaseBillNo");
    if (form == VariantForm::TaxOnGross)
        voucher << QStringLiteral("GST") << QStringLiteral("N");
    else
        voucher << o.vchNo;
    db.execute(QStringLiteral("INSERT INTO Voucher (%1, DeliveryDate, TotalQty, NoOfItems, "
                              "Total1, TotalDiscountPercentage, Discount, ON2, ON3, NetAmount, "
                              "Advance, TotalAmount, LongNarration, OT1, CashAmt, CardAmt, "
                              "WalletAmt, ChequeAmt, CardTransactionNo, WalletTransactionNo, "
                              "ChequeNo, ChequeDate, %2) VALUES (%3)")
                   .arg(headerColumns, marksColumns, variantMarks(int(voucher.size()))),
               voucher);

    // 34 placeholders: ten header values, twelve of the line itself and the twelve delivery
    // columns. The values are appended in that same sequence.
    const QString lineSql =
        QStringLiteral("INSERT INTO \"Transaction\" (%1, Qty, ItemID, ItemName, Colour, Remarks, "
                       "BasicAmount, DiscountRate, DiscountAmt, Subtotal, NoOfTags, ON3, "
                       "TransactionID, %2) VALUES (%3)")
            .arg(headerColumns, variantDeliveryColumns().join(QStringLiteral(", ")),
                 variantMarks(10 + 12 + int(variantDeliveryColumns().size())));
    const bool taxed = form == VariantForm::TaxOnGross;
    // 26 placeholders, or 36 with the ten tax columns.
    const QString jobSql =
        QStringLiteral("INSERT INTO Details (%1, Qty, ItemID, ItemName, Colour, Remarks, JobID, "
                       "JobName, Qty1, Price, Amount, BasicAmount, DiscountRate, DiscountAmt, "
                       "Subtotal, NoOfTags, TransactionID%2) VALUES (%3)")
            .arg(headerColumns,
                 taxed ? QStringLiteral(", ON1, ON2, ON3, ON4, ON5, ON6, ON7, ON8, ON9, ON10")
                       : QString(),
                 variantMarks(10 + 16 + (taxed ? 10 : 0)));
    for (const VariantLine &line : std::as_const(o.lines)) {
        QVariantList values = header;
        // ON3 holds pieces times tags, so 3 pieces with 2 tags each give 6.
        values << line.qty.toDouble() << line.itemId << line.itemName << line.colour << line.remarks
               << shown(line.basicAmount) << shown(line.discountRate) << shown(line.discountAmt)
               << shown(line.subtotal) << line.noOfTags.toDouble()
               << (line.qty * line.noOfTags).toDouble() << line.transactionId;
        // Nothing is carried for a new order, so its lines take the starting values.
        const auto kept = carried.constFind(line.transactionId);
        if (kept != carried.cend()) {
            values += *kept;
            // A carried Status that is null or empty is stored as "Due".
            if (values.last().toString().isEmpty())
                values.last() = QStringLiteral("Due");
        } else {
            // a new line: nothing delivered, sent or brought back yet
            values << 0.0 << 0.0 << 0.0 << 0.0 << QVariant() << QVariant() << QVariant()
                   << QVariant() << QVariant() << QVariant() << QVariant() << QStringLiteral("Due");
        }
        db.execute(lineSql, values);

        for (const VariantJob &j : line.jobs) {
            QVariantList job = header;
            // Qty is the number of garments on the line, while Qty1 is the quantity of the job
            // itself.
            job << line.qty.toDouble() << line.itemId << line.itemName << line.colour
                << line.remarks << j.jobId << j.jobName << j.qty.toDouble() << j.rate.toDouble()
                << paisa(j.value) << shown(line.basicAmount) << shown(line.discountRate)
                << shown(line.discountAmt) << shown(line.subtotal) << line.noOfTags.toDouble()
                << line.transactionId;
            // Fills ON1 to ON10 in order: tax, net amount, then a percentage and an amount for
            // each of the four taxes. loadVariantOrder reads them back by position, so both places
            // must change together.
            if (taxed)
                job << paisa(j.tax) << paisa(j.netAmount) << j.sgstPercent.toDouble()
                    << paisa(j.sgstAmount) << j.cgstPercent.toDouble() << paisa(j.cgstAmount)
                    << j.igstPercent.toDouble() << paisa(j.igstAmount)
                    << j.additionalPercent.toDouble() << paisa(j.additionalAmount);
            db.execute(jobSql, job);
        }
    }

    // Nothing received means no posting. On an update the earlier posting is already deleted, so
    // lowering the advance to 0 removes it.
    if (!o.advance.isZero())
        db.execute(
            QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                           "AccountName, Amount, DC) VALUES (?, ?, ?, ?, ?, ?, 'C')"),
            {id, o.date, o.transactionType, o.accountId, o.accountName, o.advance.toDouble()});

    const QString orderDate = o.date.toString(QStringLiteral("dd-MM-yyyy"));
    for (const Photo &p : std::as_const(o.photos))
        db.execute(QStringLiteral("INSERT INTO BillSundryTransaction1 (VoucherID, OT1, OT2, OT3, "
                                  "OT4, OM1) VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, p.title, o.vchNo, o.accountName, orderDate, p.path});
    tx.commit();
    return {id, o.vchNo};
}

// Restores what was entered, not the totals: net amount, balance and the counts stored on the
// voucher are not read.
std::optional<LoadedVariantOrder> loadVariantOrder(db::Database &db, qint64 id)
{
    const db::Recordset v =
        db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {id});
    if (v.isEmpty())
        return std::nullopt;
    LoadedVariantOrder out;
    // Any other content of OT2 counts as the form without GST.
    const bool gst = v.text(QStringLiteral("OT2")) == QLatin1String("GST");
    out.form = gst ? VariantForm::TaxOnGross : VariantForm::WithoutGst;
    VariantOrder &o = out.order;
    const auto money = [&v](const char *column) {
        return Money::fromVariant(v.value(QLatin1String(column)));
    };
    o.voucherId = id;
    // Any type other than "My Order" comes back as "Order Form".
    o.transactionType = v.text(QStringLiteral("TransactionType")) == QLatin1String("My Order")
                            ? QStringLiteral("My Order")
                            : QStringLiteral("Order Form");
    o.date = v.date(QStringLiteral("Date"));
    o.seriesId = v.id(QStringLiteral("SeriesID"));
    o.seriesName = v.text(QStringLiteral("SeriesName"));
    o.vchNo = v.text(QStringLiteral("VchNo"));
    o.accountId = v.id(QStringLiteral("AccountID"));
    o.accountName = v.text(QStringLiteral("AccountName"));
    o.deliveryDate = v.date(QStringLiteral("DeliveryDate"));
    o.deliveryModeId = v.id(QStringLiteral("DeliveryModeID"));
    o.deliveryModeName = v.text(QStringLiteral("DeliveryModeName"));
    // A null OT1 leaves the process a new VariantOrder starts with; an empty text replaces it.
    if (!v.isNull(QStringLiteral("OT1")))
        o.process = v.text(QStringLiteral("OT1"));
    o.discountPercent = money("TotalDiscountPercentage");
    // These columns hold the discount and tax that variantFoot worked out at saving; they come
    // back as typed figures.
    o.typedDiscount = money("Discount");
    o.typedTax = money("ON2");
    o.advance = money("Advance");
    o.cashAmt = money("CashAmt");
    o.cardAmt = money("CardAmt");
    o.walletAmt = money("WalletAmt");
    o.chequeAmt = money("ChequeAmt");
    o.cardTransactionNo = v.text(QStringLiteral("CardTransactionNo"));
    o.walletTransactionNo = v.text(QStringLiteral("WalletTransactionNo"));
    o.chequeNo = v.text(QStringLiteral("ChequeNo"));
    o.chequeDate = v.date(QStringLiteral("ChequeDate"));
    // 30 December 1899 is day zero of OLE dates, so it stands for a date that was never set. The
    // order date takes its place.
    if (!o.chequeDate.isValid() || o.chequeDate == QDate(1899, 12, 30))
        o.chequeDate = o.date;
    o.narration = v.text(QStringLiteral("LongNarration"));
    // An advance of 500 with no split comes back as 500 in cash, unlocked; 200 in cash and 300 by
    // card come back as stored, locked.
    out.receivedLocked =
        !(o.cashAmt.isZero() && o.cardAmt.isZero() && o.walletAmt.isZero() && o.chequeAmt.isZero());
    if (!out.receivedLocked)
        o.cashAmt = o.advance;

    const db::Recordset lines = db.query(
        QStringLiteral("SELECT Qty, ItemID, ItemName, Colour, Remarks, BasicAmount, "
                       "DiscountRate, DiscountAmt, Subtotal, NoOfTags, TransactionID, Status FROM "
                       "\"Transaction\" WHERE VoucherID = ? ORDER BY rowid"),
        {id});
    // Maps a TransactionID to the line's position in o.lines. A position stays valid while the
    // list grows, which a pointer might not.
    QHash<qint64, int> lineOf;
    for (int i = 0; i < lines.recordCount(); ++i) {
        const QVector<QVariant> &r = lines.row(i);
        VariantLine line;
        line.qty = Money::fromVariant(r.at(0));
        line.itemId = variantWhole(r.at(1));
        line.itemName = db::variantText(r.at(2));
        line.colour = db::variantText(r.at(3));
        line.remarks = db::variantText(r.at(4));
        line.basicAmount = Money::fromVariant(r.at(5));
        line.discountRate = Money::fromVariant(r.at(6));
        line.discountAmt = Money::fromVariant(r.at(7));
        line.subtotal = Money::fromVariant(r.at(8));
        line.noOfTags = Money::fromVariant(r.at(9));
        line.transactionId = variantWhole(r.at(10));
        line.delivered = db::variantText(r.at(11)) == QLatin1String("Delivered");
        // If two stored lines share an id, the first keeps it here and receives all jobs of that
        // id.
        if (!lineOf.contains(line.transactionId))
            lineOf.insert(line.transactionId, int(o.lines.size()));
        o.lines.append(line);
    }

    const db::Recordset jobs = db.query(
        QStringLiteral("SELECT TransactionID, JobID, JobName, Qty1, Price, Amount, ON1, ON2, ON3, "
                       "ON4, ON5, ON6, ON7, ON8, ON9, ON10 FROM Details WHERE VoucherID = ? "
                       "ORDER BY rowid"),
        {id});
    for (int i = 0; i < jobs.recordCount(); ++i) {
        const QVector<QVariant> &r = jobs.row(i);
        const auto line = lineOf.constFind(variantWhole(r.at(0)));
        if (line == lineOf.cend())
            continue; // a job of no garment line of the order
        VariantJob j;
        j.jobId = variantWhole(r.at(1));
        j.jobName = db::variantText(r.at(2));
        j.qty = Money::fromVariant(r.at(3));
        j.rate = Money::fromVariant(r.at(4));
        j.value = Money::fromVariant(r.at(5));
        // Without GST no tax is stored per job, so the net amount is the plain value; the branch
        // below replaces it with ON2.
        j.netAmount = j.value;
        if (gst) {
            j.tax = Money::fromVariant(r.at(6));
            j.netAmount = Money::fromVariant(r.at(7));
            j.sgstPercent = Money::fromVariant(r.at(8));
            j.sgstAmount = Money::fromVariant(r.at(9));
            j.cgstPercent = Money::fromVariant(r.at(10));
            j.cgstAmount = Money::fromVariant(r.at(11));
            j.igstPercent = Money::fromVariant(r.at(12));
            j.igstAmount = Money::fromVariant(r.at(13));
            j.additionalPercent = Money::fromVariant(r.at(14));
            j.additionalAmount = Money::fromVariant(r.at(15));
        }
        o.lines[*line].jobs.append(j);
    }

    const db::Recordset photos = db.query(QStringLiteral("SELECT OT1, OM1 FROM "
                                                         "BillSundryTransaction1 WHERE VoucherID "
                                                         "= ? ORDER BY rowid"),
                                          {id});
    for (int i = 0; i < photos.recordCount(); ++i)
        o.photos.append(
            {db::variantText(photos.row(i).at(0)), db::variantText(photos.row(i).at(1))});
    return out;
}

} // namespace orders
