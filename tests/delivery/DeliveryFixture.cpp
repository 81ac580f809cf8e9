/*
 * Fills a test company's tables with known customers and orders, and prepares deliveries of those
 * orders for tests to save. SetUp must have run before any other helper, since they all work on
 * the company connection it opens the way to. addOrder writes an order's rows straight into the
 * tables with SQL, so a test of the delivery code starts from data that code did not produce.
 * deliveryOf then reads the order back through DeliveryStore and returns an input; nothing is
 * written until the test saves it.
 */
#include "DeliveryFixture.h"

#include "data/Databases.h"
#include "delivery/DeliveryAmounts.h"

namespace test {

namespace {
// Rounded to the paisa as the order form stores its amounts.
double paisa(double amount)
{
    // The rounding is done in Money, on decimal places, and turned back to a double for binding.
    return data::Money::fromDouble(amount).rounded(2).toDouble();
}

// Placeholders for an INSERT's bound values: marks(3) gives "?, ?, ?". The count must equal the
// values bound for that part of the statement.
QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}
} // namespace

// Customer 2 has "&" and "%" in the name and customer 3 has accents and lives in another city, so
// that searches have special characters and differing fields to tell apart.
void DeliveryFixture::SetUp()
{
    app.createCompany();
    // Any company row already present goes first, leaving the one inserted next as the single row.
    exec(QStringLiteral("DELETE FROM Company"));
    exec(QStringLiteral("INSERT INTO Company (CompanyName, Address, City, GSTNo) VALUES "
                        "('Lotus Dry Cleaners', '12 MG Road', 'Bengaluru', '29AAAAA0000A1ZY')"));
    exec(QStringLiteral(
        "INSERT INTO Account (AccountID, AccountName, OpBal, DC, Mobile1, Area, City, OT21, OT22, "
        "OT23, PartyType) VALUES "
        "(1, 'Asha Rao', 0, 'D', '9876500001', 'Indiranagar', 'Bengaluru', '', '', '29', "
        "'Consumer'), "
        "(2, 'Ravi & Sons 100%', 0, 'D', '9123400002', 'Koramangala', 'Bengaluru', "
        "'29ABCDE1234F1ZW', '1234 5678 9012', '29', 'Registered'), "
        "(3, 'Élodie Müller', 0, 'D', '9000000003', 'Whitefield', 'Mysuru', '', '', '29', '')"));
}

db::Database &DeliveryFixture::db()
{
    return data::CompanyDb();
}

void DeliveryFixture::exec(const QString &sql, const db::Params &params)
{
    db().execute(sql, params);
}

QVariant DeliveryFixture::scalar(const QString &sql, const db::Params &params)
{
    return db().scalar(sql, params);
}

qint64 DeliveryFixture::addOrder(qint64 id, const QString &vchNo, qint64 account, const QDate &date,
                                 const QList<Line> &lines, double advance, const QString &type)
{
    // The name is copied from the customer's row, so an order's stored name agrees with its
    // account when it is written.
    const QString name =
        scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {account})
            .toString();
    // Ten values in the order of headerColumns. Voucher, Transaction and Details rows all begin
    // with them, so a column added to one list needs its value in the other and one more mark in
    // each count below.
    const db::Params header{
        id, date, vchNo, type, 1, QStringLiteral("A"), 0, QStringLiteral("N.A."), account, name};
    const QString headerColumns = QStringLiteral(
        "VoucherID, Date, VchNo, TransactionType, SeriesID, SeriesName, DeliveryModeID, "
        "DeliveryModeName, AccountID, AccountName");
    double net = 0, qty = 0, tags = 0;
    for (const Line &l : lines) {
        double lineNet = 0;
        for (const Job &j : l.jobs) {
            // The discount is an amount taken off before tax, and each tax is rounded by itself
            // before they are added. One job at 100 with 9% SGST and 9% CGST gives 9 + 9 = 18 tax
            // and 118 net.
            const double amount = paisa(j.qty * j.rate);
            const double taxable = amount - j.discount;
            const double sgst = paisa(taxable * j.sgstRate / 100);
            const double cgst = paisa(taxable * j.cgstRate / 100);
            const double igst = paisa(taxable * j.igstRate / 100);
            const double cess = paisa(taxable * j.cessRate / 100);
            const double tax = sgst + cgst + igst + cess;
            lineNet += taxable + tax;
            db::Params p = header;
            // The 23 values added here follow the 10 of the header, hence marks(33). The discount
            // rate is worked back from the amount, with 0 for a job priced at 0 to avoid dividing
            // by it.
            p << l.qty << 1 << l.item << j.name << j.qty << j.rate << amount << j.hsn
              << l.transactionId << (amount == 0 ? 0 : j.discount * 100 / amount) << j.discount
              << taxable << tax << taxable + tax << j.sgstRate << sgst << j.cgstRate << cgst
              << j.igstRate << igst << j.cessRate << cess << 1;
            exec(QStringLiteral("INSERT INTO Details (%1, Qty, Itemid, ItemName, JobName, Qty1, "
                                "Price, Amount, OT3, TransactionID, ON11, ON12, ON13, ON1, ON2, "
                                "ON3, ON4, ON5, ON6, ON7, ON8, ON9, ON10, NoOfTags) VALUES (%2)")
                     .arg(headerColumns, marks(33)),
                 p);
        }
        db::Params p = header;
        // Twelve values: ten fall under marks(20) with the header, and the last two fill the marks
        // written after the literal 'Due'. A line without jobs gets this row with a net of 0 and
        // no Details row.
        p << l.qty << 1 << l.item << lineNet << 0 << 0 << lineNet << 1 << l.qty << l.transactionId
          << l.sentToStore << l.broughtBack;
        exec(QStringLiteral("INSERT INTO [Transaction] (%1, Qty, Itemid, ItemName, BasicAmount, "
                            "DiscountRate, DiscountAmt, Subtotal, NoOfTags, ON3, TransactionID, "
                            "Status, ON16, ON17) VALUES (%2, 'Due', ?, ?)")
                 .arg(headerColumns, marks(20)),
             p);
        net += lineNet;
        qty += l.qty;
        tags += l.qty;
    }
    net = paisa(net);
    const double balance = paisa(net - advance);
    // TotalAmount takes the balance, while Total1 and NetAmount take the full net: 118 with an
    // advance of 18 stores 118, 118 and 100.
    exec(QStringLiteral("INSERT INTO Voucher (%1, DeliveryDate, TotalQty, NoOfItems, Total1, "
                        "ON3, NetAmount, Advance, TotalAmount, OT1, OT2, OT3) VALUES (%2, 'Order', "
                        "'GST', 'Y')")
             .arg(headerColumns, marks(18)),
         db::Params(header) << date.addDays(3) << qty << lines.size() << net << tags << net
                            << advance << balance);
    // An order without an advance gets no receipt entry, and one paid in full gets no open bill
    // below.
    if (advance != 0)
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, "
                            "Amount, DC) VALUES (?, ?, ?, ?, ?, ?, 'C')"),
             {id, date, type, account, name, advance});
    if (balance != 0)
        exec(
            QStringLiteral("INSERT INTO Ref (VoucherID, Date, VchNo, TransactionType, AccountID, "
                           "AccountName, RefID, Method, RefNo, RefAmount, DC, DueDate) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, 'New Ref', ?, ?, 'D', ?)"),
            {id, date, vchNo.toDouble(), type, account, name, id, vchNo.toDouble(), balance, date});
    return id;
}

void DeliveryFixture::setOption(const QString &column, const QVariant &value)
{
    // A column name cannot be bound as a parameter, so it is quoted into the text; the value is
    // bound. There is no WHERE, so every Options row changes.
    exec(QStringLiteral("UPDATE Options SET %1 = ?").arg(db::quoteName(column)), {value});
}

delivery::DeliveryInput DeliveryFixture::deliveryOf(qint64 orderId, const QList<qint64> &lines,
                                                    const QString &received,
                                                    const QString &discount)
{
    delivery::DeliveryStore store(db());
    delivery::DeliveryInput in;
    in.orderId = orderId;
    in.details = {QDate(2024, 6, 10),
                  QStringLiteral("Asha"),
                  QStringLiteral("98765"),
                  QStringLiteral("left at the gate"),
                  received,
                  discount,
                  QString()};
    // A requested line that has nothing left to deliver is left out without an error. The lines
    // keep the store's order, not that of the ids passed in.
    for (const delivery::OrderLine &l : store.deliverableLines(orderId))
        if (lines.contains(l.transactionId))
            in.lines << delivery::LineDelivery{l.transactionId, delivery::generalNumber(l.balance)};
    return in;
}

} // namespace test
