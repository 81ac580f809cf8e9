/*
 * Fills the test database with the company, customers and items that the movement tests share, and
 * writes orders straight through SQL. SetUp runs before each test; addOrder then adds the rows of
 * one order across three tables, and counters and rowsOf read back what a move changed. The
 * amounts are fixed, so tests can expect the same figures whatever lines they ask for.
 */
#include "MovementFixture.h"

#include "data/Money.h"
#include "movement/Windows.h"

namespace test {

void MovementFixture::SetUp()
{
    AppFixture::SetUp();
    registerMovementWindows();
    signIn(QStringLiteral("CLERK"));
    exec(QStringLiteral("DELETE FROM Company"));
    exec(QStringLiteral("INSERT INTO Company (CompanyName, Address, City, Mobile, GSTNo) VALUES "
                        "('Lotus Dry Cleaners', '12 MG Road', 'Bengaluru', '9800000000', "
                        "'29AAAAA0000A1ZY')"));
    // The customers differ where searches are delicate: the second has "&" and "%" in the name,
    // the third has accents and neither address nor area. Changing a NULL here changes which
    // orders the searches find.
    exec(QStringLiteral(
        "INSERT INTO Account (AccountID, AccountName, OpBal, DC, Address, Address2, Area, City, "
        "Phone, Mobile1, Mobile2, CategoryName, Occupation, Email) VALUES "
        "(1, 'Asha Rao', 0, 'D', '14', 'W3', 'Indiranagar', 'Bengaluru', NULL, '9876500001', "
        "NULL, 'Regular', 'Teacher', 'asha@example.com'), "
        "(2, 'Ravi & Sons 100%', 0, 'D', '7', NULL, 'Koramangala', 'Bengaluru', '080-2345', "
        "'9123400002', '9800011111', NULL, NULL, NULL), "
        "(3, 'Élodie Müller', 0, 'D', NULL, NULL, NULL, 'Mysuru', NULL, '9000000003', NULL, "
        "NULL, NULL, NULL)"));
    exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES (1, 'Shirt', 2), "
                        "(2, 'Saree', 3)"));
}

qint64 MovementFixture::addOrder(qint64 id, const QString &vchNo, qint64 account, const QDate &date,
                                 const QList<Line> &lines, const QString &type, const QString &mark)
{
    const QString name =
        scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {account})
            .toString();
    double qty = 0;
    for (const Line &l : lines) {
        // An itemId other than 1 gets the name Saree, even when Items has no such row.
        const QString item = l.itemId == 1 ? QStringLiteral("Shirt") : QStringLiteral("Saree");
        // The amounts do not depend on the quantity: 200 less 10 percent (20) gives 180. NoOfTags
        // is copied from Items by the subselect.
        exec(QStringLiteral("INSERT INTO \"Transaction\" (TransactionID, VoucherID, Date, VchNo, "
                            "TransactionType, AccountID, AccountName, Qty, ItemID, ItemName, "
                            "Colour, Remarks, BasicAmount, DiscountRate, DiscountAmt, Subtotal, "
                            "Status, ON15, ON16, ON17, NoOfTags) VALUES (?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, ?, 'Blue', 'Torn cuff', 200, 10, 20, 180, 'Due', ?, ?, ?, "
                            "(SELECT NoOfTags FROM Items WHERE ItemID = ?))"),
             {l.transactionId, id, date, vchNo, type, account, name, l.qty, l.itemId, item,
              l.delivered, l.sent, l.back, l.itemId});
        // The line's amount is its jobs' (150 and 50), as the order forms store it.
        exec(QStringLiteral("INSERT INTO Details (VoucherID, TransactionID, ItemID, JobName, "
                            "Amount) VALUES (?, ?, ?, 'Dry Clean', 150), (?, ?, ?, 'Press', 50)"),
             {id, l.transactionId, l.itemId, id, l.transactionId, l.itemId});
        qty += l.qty;
    }
    // NoOfItems counts lines while TotalQty adds up pieces: lines of 3 shirts and 1 saree give 2
    // and 4. TotalAmount is the 180 net less the 50 advance, and delivery falls two days after the
    // order date.
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                        "DeliveryDate, AccountID, AccountName, DeliveryModeName, NoOfItems, "
                        "TotalQty, NetAmount, Advance, TotalAmount, ON2, OT1) VALUES (?, ?, ?, ?, "
                        "?, ?, ?, 'Home', ?, ?, 180, 50, 130, 0, ?)"),
         {id, type, vchNo, date, date.addDays(2), account, name, lines.size(), qty, mark});
    return id;
}

void MovementFixture::setOption(const QString &column, const QVariant &value)
{
    // A column name cannot be a bound parameter, so it is quoted into the text, and only the value
    // is bound. Without a WHERE the change reaches every row of Options.
    exec(QStringLiteral("UPDATE Options SET %1 = ?").arg(db::quoteName(column)), {value});
}

QStringList MovementFixture::counters(qint64 transactionId)
{
    const db::Recordset rs =
        db().query(QStringLiteral("SELECT ON15, ON16, ON17 FROM \"Transaction\" WHERE "
                                  "TransactionID = ?"),
                   {transactionId});
    QStringList out;
    // Going through Money gives texts such as "2" that tests can compare. The line must exist, as
    // row 0 is read without a check.
    for (int c = 0; c < 3; ++c)
        out << data::Money::fromVariant(rs.row(0).at(c)).toText();
    return out;
}

QStringList MovementFixture::rowsOf(const QString &table)
{
    const db::Recordset rs =
        db().query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteName(table)));
    // Rows come in rowid order, so two snapshots can be compared directly. NULL is written as
    // "<null>" to keep it apart from an empty text.
    QStringList rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList cells;
        for (const QVariant &v : rs.row(r))
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace test
