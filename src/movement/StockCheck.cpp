/*
 * Supports a stock check in which scanned tags are counted against the tags each order should
 * have. readRows streams the rows, either worked out from the orders or brought back from the
 * Barcode table that saveTemporarily fills. A scan is turned into candidate order numbers, which
 * scannedOrders looks up and scanNamesOrder compares with a row; when several orders fit, the
 * prompt and whichScannedOrder settle it. creditTag then counts the tag, and StockCheckTotals
 * keeps running sums by adding and removing rows.
 */
#include "movement/StockCheck.h"

#include "movement/OrderList.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace movement {

using data::Money;

namespace {

// These names are also the headers passed in, compared exactly and with case.
const QString StockChecking = QStringLiteral("Stock Checking");
const QString MyStockChecking = QStringLiteral("My Stock Checking");
const QString FullStockChecking = QStringLiteral("Full Stock Checking");

// The width the order documents pad a number's barcode to.
constexpr int BarcodeDigits = 5;

// Accepts only ASCII 0 to 9, where QChar::isDigit would also take digits of other scripts. An
// empty text is not a number.
bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

// The order numbers a scan can stand for: itself and, for a padded barcode, each number
// left when leading zeros are taken off.
QStringList scanOrderNumbers(const QString &scan)
{
    // "00120" gives "00120", "0120" and "120": the loop stops at the first other digit. It also
    // stops before the last character, so "00000" ends with "0" and never with an empty number. A
    // scan of another length, such as "0120", stands only for itself.
    QStringList numbers{scan};
    if (scan.size() == BarcodeDigits && allDigits(scan))
        for (int i = 0; i < scan.size() - 1 && scan.at(i) == QLatin1Char('0'); ++i)
            numbers << scan.mid(i + 1);
    return numbers;
}

QString plain(const QVariant &stored)
{
    return countText(stored);
}

} // namespace

// A header that is neither of the two named ones gets the "Order Form" book.
QStringList stockCheckBookTypes(const QString &header)
{
    if (header == MyStockChecking)
        return {QStringLiteral("My Order")};
    if (header == FullStockChecking)
        return {QStringLiteral("My Order"), QStringLiteral("Order Form")};
    return {QStringLiteral("Order Form")};
}

// Goes round the three views in a circle; an unknown header leads back to the first.
QString nextStockCheckView(const QString &header)
{
    if (header == StockChecking)
        return MyStockChecking;
    if (header == MyStockChecking)
        return FullStockChecking;
    return StockChecking;
}

// The first four positions are the filter numbers that index `marks` in readRows, so their order
// must not change on its own.
const QStringList &stockCheckFilters()
{
    static const QStringList filters{QStringLiteral("Show All"), QStringLiteral("Orders Received"),
                                     QStringLiteral("Orders In Store"),
                                     QStringLiteral("Orders Ready for Delivery"),
                                     QStringLiteral("Pick Last Temporry Saved Data")};
    return filters;
}

// The difference is worked out afresh from the tags, not lowered by one. With 6 tags and 2
// verified it becomes 3 verified and a difference of 3; one scan too many, 6 of 5, shows -1.
void creditTag(StockCheckRow &row)
{
    const Money verified = Money::fromText(row.verified) + Money(1);
    row.verified = verified.toText();
    row.difference = (Money::fromText(row.tags) - verified).toText();
}

// Ignores case as the lookup in scannedOrders does, so a row already listed is recognised by the
// same numbers.
bool scanNamesOrder(const QString &scan, const QString &vchNo)
{
    return !scan.isEmpty() && scanOrderNumbers(scan).contains(vchNo, Qt::CaseInsensitive);
}

QString whichScannedOrderPrompt(const QVector<StockCheckRow> &orders)
{
    QString prompt = QStringLiteral("This tag names more than one order:");
    for (int i = 0; i < orders.size(); ++i) {
        const StockCheckRow &o = orders.at(i);
        // The three texts go in with one arg call, so a customer name that contains "%1" or the
        // like is not taken for a place marker.
        prompt +=
            QStringLiteral("\n%1.  %2  of %3, %4").arg(i + 1).arg(o.vchNo, o.date, o.customer);
    }
    return prompt + QStringLiteral("\nType the number of the order it belongs to.");
}

// Answers count from 1 as in the prompt, so "2" picks orders.at(1), and the orders must be passed
// in the same order as they were there. A blank, a word, 0 or a number past the end picks nothing.
std::optional<qint64> whichScannedOrder(const QVector<StockCheckRow> &orders, const QString &answer)
{
    bool ok = false;
    const int chosen = answer.trimmed().toInt(&ok);
    if (!ok || chosen < 1 || chosen > orders.size())
        return std::nullopt;
    return orders.at(chosen - 1).voucherId;
}

void StockCheckTotals::add(const StockCheckRow &row)
{
    ++m_rows;
    m_qty += Money::fromText(row.totalQty);
    m_tags += Money::fromText(row.tags);
    m_verified += Money::fromText(row.verified);
    m_difference += Money::fromText(row.difference);
}

// Must be given the row with the texts it had when it was added. To change a row, remove it,
// change it and add it again; otherwise the sums keep the old figures.
void StockCheckTotals::remove(const StockCheckRow &row)
{
    --m_rows;
    m_qty -= Money::fromText(row.totalQty);
    m_tags -= Money::fromText(row.tags);
    m_verified -= Money::fromText(row.verified);
    m_difference -= Money::fromText(row.difference);
}

// Without rows the cells are blank, which tells an empty list from one whose sums are zero.
QStringList StockCheckTotals::texts() const
{
    if (m_rows <= 0)
        return {QString(), QString(), QString(), QString()};
    return {m_qty.toText(), m_tags.toText(), m_verified.toText(), m_difference.toText()};
}

StockCheckStore::StockCheckStore(db::Database &database) : m_db(database) {}

void StockCheckStore::readRows(int filter, const QString &header,
                               const std::function<void(const StockCheckRow &)> &add) const
{
    // Saved rows come back whatever the header says. ON6 holds each row's position at saving, so
    // they return in that order.
    if (filter == LastSavedFilter) {
        m_db.forEachRow(
            QStringLiteral("SELECT OT1, ON1, ON2, OT2, ON3, ON4, ON5, OT3, OT4, OT5 FROM Barcode "
                           "ORDER BY ON6, rowid"),
            {}, [&](const db::RowView &r) {
                const auto v = [&r](int column) { return r.value(column).toVariant(); };
                // Rows saved before the number was kept as text bring back its value.
                add({db::variantText(v(0)), qint64(db::variantNumber(v(1))),
                     v(9).isNull() ? plain(v(2)) : db::variantText(v(9)), db::variantText(v(3)),
                     plain(v(4)), plain(v(5)), plain(v(6)), db::variantText(v(7)),
                     db::variantText(v(8))});
            });
        return;
    }
    // Indexed by filter: all three marks, then booked, in the store and back in the shop. qBound
    // keeps a number outside 0 to 3 within the array.
    static const char *marks[] = {"'Order', 'Store', 'Shop'", "'Order'", "'Store'", "'Shop'"};
    const QStringList types = stockCheckBookTypes(header);
    QStringList typeMarks;
    for (int i = 0; i < types.size(); ++i)
        typeMarks << QStringLiteral("?");
    // Each order's tags: its lines' pieces times the tags per piece each line was stored with
    // (the item's as it stands for an older line stored without them, and none when its item
    // is gone too); a Null quantity or tag count makes the whole count Null.
    m_db.forEachRow(
        QStringLiteral("SELECT v.Date, v.VoucherID, v.VchNo, v.AccountName, v.NoOfItems, "
                       "v.TotalQty, (SELECT CASE WHEN COUNT(*) = COUNT(t.Qty * IFNULL(t.NoOfTags, "
                       "i.NoOfTags)) THEN TOTAL(t.Qty * IFNULL(t.NoOfTags, i.NoOfTags)) END FROM "
                       "\"Transaction\" t LEFT JOIN Items i ON i.ItemID = t.ItemID WHERE "
                       "t.VoucherID = v.VoucherID AND (t.NoOfTags IS NOT NULL OR i.ItemID IS NOT "
                       "NULL)) FROM Voucher v "
                       "WHERE v.OT1 IN (%1) AND v.TransactionType IN (%2) "
                       "ORDER BY v.Date, v.VchNo, v.VoucherID")
            .arg(QLatin1String(marks[qBound(0, filter, 3)]), typeMarks.join(QStringLiteral(", "))),
        db::Params(types.cbegin(), types.cend()), [&](const db::RowView &r) {
            const auto v = [&r](int column) { return r.value(column).toVariant(); };
            const QVariant tags = v(6);
            // An order of 2 pieces with 3 tags each and 1 piece with 2 has 8 tags; one without
            // lines to count has 0, not Null. A Null stops the reading here, after the earlier
            // rows have already gone to `add`.
            if (tags.isNull())
                throw db::DbError(db::err::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
            add({db::variantDate(v(0)).toString(QStringLiteral("dd-MM-yyyy")),
                 qint64(db::variantNumber(v(1))), db::variantText(v(2)), db::variantText(v(3)),
                 plain(v(4)), plain(v(5)), plain(tags), QString(), QString()});
        });
}

// Can return several ids, since a number may occur in both books and a padded scan stands for
// several numbers.
QVector<qint64> StockCheckStore::scannedOrders(const QString &scan) const
{
    if (scan.isEmpty())
        return {};
    const QStringList numbers = scanOrderNumbers(scan);
    QStringList marks;
    for (int i = 0; i < numbers.size(); ++i)
        marks << QStringLiteral("?");
    return m_db.queryIds(
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE VchNo COLLATE NOCASE IN "
                       "(%1) AND "
                       "TransactionType IN ('Order Form', 'My Order') "
                       "ORDER BY VoucherID")
            .arg(marks.join(QStringLiteral(", "))),
        db::Params(numbers.cbegin(), numbers.cend()));
}

void StockCheckStore::saveTemporarily(const QVector<StockCheckRow> &rows)
{
    // Returns before the DELETE, so saving an empty list keeps the rows saved earlier.
    if (rows.isEmpty())
        return;
    const auto number = [](const QString &cell) { return Money::fromText(cell).toDouble(); };
    // Deleting and inserting share one transaction, so the earlier rows give way only once the
    // whole new set is in.
    db::Transaction tx(m_db);
    m_db.execute(QStringLiteral("DELETE FROM Barcode"));
    for (int i = 0; i < rows.size(); ++i) {
        const StockCheckRow &r = rows.at(i);
        // The order number is stored twice, as a number in ON2 and as text in OT5, which readRows
        // prefers. Verified and difference stay text, so a row not yet scanned is not saved as a
        // count of 0.
        m_db.execute(QStringLiteral("INSERT INTO Barcode (OT1, ON1, ON2, OT2, ON3, ON4, ON5, OT3, "
                                    "OT4, ON6, OT5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {r.date, r.voucherId, number(r.vchNo), r.customer, number(r.noOfItems),
                      number(r.totalQty), number(r.tags), r.verified, r.difference, i, r.vchNo});
    }
    tx.commit();
}

} // namespace movement
