#pragma once

#include "data/Money.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace db {
class Database;
}

// Tag checking: the orders of a book listed with the tags each should carry, every scanned
// tag credited to its order, and the list kept in the table Barcode ("Save Temporarily")
// until the next save of any tag-checking window.
namespace movement {

// The book views, cycled by F9: "Stock Checking" ("Order Form"), "My Stock Checking"
// ("My Order"), "Full Stock Checking" (both). Any other header lists "Order Form".
QStringList stockCheckBookTypes(const QString &header);
QString nextStockCheckView(const QString &header);

// The process filter's entries; the last brings back the rows saved last.
const QStringList &stockCheckFilters();
constexpr int LastSavedFilter = 4;

// One list row as its cells show it.
struct StockCheckRow
{
    QString date; // "dd-MM-yyyy"
    qint64 voucherId = 0;
    QString vchNo;
    QString customer;
    QString noOfItems;
    QString totalQty;
    QString tags;       // the tags the order should carry
    QString verified;   // empty until the first scan
    QString difference; // tags - verified, empty until the first scan
};

// One more tag credited: "Tags Verified" + 1 and "Difference" the tags less the verified,
// read as their leading numbers. There is no upper limit: the difference goes below 0.
void creditTag(StockCheckRow &row);

// Whether the order number of a row is the scanned or typed text: the same text, letter case
// aside (a scanner reads a tag's letters back in capitals), or the printed barcode of a
// number of fewer than five digits, which carries leading zeros up to five ("00012" names 12).
bool scanNamesOrder(const QString &scan, const QString &vchNo);

// When a scan names more than one listed order (numbers repeat across series and books, and
// "A13" names "a13" too): the question that lists them, numbered from 1, and the order the
// answer picks (nothing for an answer that names none).
QString whichScannedOrderPrompt(const QVector<StockCheckRow> &orders);
std::optional<qint64> whichScannedOrder(const QVector<StockCheckRow> &orders,
                                        const QString &answer);

// The four totals under the list: "Total Qty", "No. of Tags", "Verified Tags" and
// "Difference", each the sum of its cells' leading numbers; kept up to date row by row.
class StockCheckTotals
{
public:
    void add(const StockCheckRow &row);
    void remove(const StockCheckRow &row);
    // The totals in their plain form; four empty texts for an empty list.
    QStringList texts() const;

private:
    int m_rows = 0;
    data::Money m_qty;
    data::Money m_tags;
    data::Money m_verified;
    data::Money m_difference;
};

class StockCheckStore
{
public:
    explicit StockCheckStore(db::Database &database);

    // Hands `add` the rows of a filter (0 to 3, by the orders' process mark) in the header's
    // book, by date, order number and VoucherID, or for LastSavedFilter the rows saved last,
    // in their saved order. An order's tags are its lines' pieces at the tags per piece each
    // was stored with (an older line stored without them, its item's as it stands). An order
    // line with an empty quantity, or such an older line whose item has an empty tag count,
    // stops the fill with the Null error (94) after the rows before it.
    void readRows(int filter, const QString &header,
                  const std::function<void(const StockCheckRow &)> &add) const;

    // The orders that a scanned or typed text names, by VoucherID: orders of either book
    // whose number is the text (letter case aside) or, for a printed barcode, the number it
    // pads.
    QVector<qint64> scannedOrders(const QString &scan) const;

    // Replaces the saved rows with these, in this order, in one transaction. An empty list
    // saves nothing and leaves the saved rows as they are.
    void saveTemporarily(const QVector<StockCheckRow> &rows);

private:
    db::Database &m_db;
};

} // namespace movement
