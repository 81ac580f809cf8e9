/*
 * Fills the placeholders of SMS templates with values from the windows, stored rows, the shop's
 * data and the ledger. The Fill functions hand ExpandSmsPlaceholders a lookup that tries the
 * event's own keys first and the shared customer or shop keys after them; a lookup returns nullopt
 * for a key it does not know. Rows and shop values sit in lazy holders, so a template costs only
 * the reads its keys need. CustomerTexts serves many customers: its constructor sorts the keys
 * into kinds and reads the customers together, and textFor then builds each text from memory.
 */
#include "messaging/SmsFillers.h"

#include "data/Balances.h"
#include "data/CompanyRecord.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "messaging/SmsText.h"
#include "platform/db/Database.h"
#include "platform/db/RowView.h"
#include "platform/db/Rows.h"

#include <QDateTime>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace messaging {

namespace {

using Found = std::optional<QString>;

const QString SmsDateFormat = QStringLiteral("dd-MM-yyyy");

// Columns may hold numbers as text, so a text that parses is brought to the same form as a real
// number, while other text is passed on unchanged. Null gives an empty text, not a zero.
QString plainNumber(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        bool number = false;
        s.toDouble(&number);
        return number ? data::Money::fromText(s).toText() : s;
    }
    return data::Money::fromVariant(v).toText();
}

QString plainNumber(double v)
{
    return data::Money::fromDouble(v).toText();
}

// A stored date as "dd-MM-yyyy"; a text that is no date stays as it is.
QString smsDate(const QVariant &v)
{
    if (v.isNull())
        return QString();
    const QDate d = db::variantDate(v);
    return d.isValid() ? d.toString(SmsDateFormat) : db::variantText(v);
}

QString smsDate(const QDate &d)
{
    return d.isValid() ? d.toString(SmsDateFormat) : QString();
}

// The balance with its sign, then " Dr." (two blanks in the receipt messages) or " Cr.".
QString ledgerBalance(qint64 accountId, const QString &debitSuffix = QStringLiteral(" Dr."))
{
    // A negative balance keeps its minus sign in front of " Cr.". Zero is not negative and
    // therefore gets the debit suffix.
    const data::Money b = data::CustomerBalances(data::CompanyDb()).balance(accountId);
    return b.toText() + (b.isNegative() ? QStringLiteral(" Cr.") : debitSuffix);
}

// One row, read when a value of it is first asked for.
class LazyRow
{
public:
    // The missing text becomes the message of the error raised when the read finds no row.
    LazyRow(std::function<db::Recordset()> read, QString missing)
        : m_read(std::move(read)), m_missing(std::move(missing))
    {}
    QVariant value(const QString &column)
    {
        // The first request runs the read and later ones use the kept row. A template that names
        // no value of this row never triggers the read, so it can be filled even if the row does
        // not exist.
        if (!m_row) {
            m_row = m_read();
            if (m_row->isEmpty() || m_row->eof() || m_row->bof())
                throw db::noCurrentRecord(m_missing);
        }
        return m_row->value(column);
    }
    QString text(const QString &column) { return db::variantText(value(column)); }

private:
    std::function<db::Recordset()> m_read;
    QString m_missing;
    std::optional<db::Recordset> m_row;
};

LazyRow accountRow(const std::function<qint64()> &accountId)
{
    // The id comes through a function because it may itself have to be read from another row; it
    // is asked for only when the account is.
    return LazyRow(
        [accountId] {
            return data::RowOf(QStringLiteral("Account"), QStringLiteral("AccountID"), accountId());
        },
        QStringLiteral("The customer's account was not found."));
}

LazyRow voucherRow(qint64 voucherId, const QString &missing)
{
    return LazyRow(
        [voucherId] {
            return data::RowOf(QStringLiteral("Voucher"), QStringLiteral("VoucherID"), voucherId);
        },
        missing);
}

// The shop's own values: read once per filler, and only when asked for.
class ShopValues
{
public:
    // Returns nullopt for a key that is not the shop's, which differs from a known key whose value
    // is empty.
    Found value(const QString &key)
    {
        if (key == QLatin1String("Name of Company")) {
            if (!m_company) {
                m_company = data::loadCompanyRecord().CompanyName;
            }
            return m_company;
        }
        if (key == QLatin1String("User Name")) {
            // The name belongs to the user signed in when the key is first met, and the filler
            // keeps it from then on.
            if (!m_user)
                m_user = db::variantText(data::CompanyDb().scalar(
                    QStringLiteral("SELECT UserName FROM Users WHERE UserID = ?"),
                    {data::CurrentUserID}));
            return m_user;
        }
        // Date and time are not kept: each request reads the clock.
        if (key == QLatin1String("Current Date"))
            return QDate::currentDate().toString(SmsDateFormat);
        // "AP" gives the twelve-hour form, so 14:05:09 is written as "02:05:09 PM".
        if (key == QLatin1String("Current Time"))
            return QTime::currentTime().toString(QStringLiteral("hh:mm:ss AP"));
        return std::nullopt;
    }

private:
    std::optional<QString> m_company;
    std::optional<QString> m_user;
};

// The customer's own columns, shared by every event that names the customer.
const QHash<QString, QString> &customerColumns()
{
    // The left side is what a template writes between its braces, the right side the column of
    // Account. Lookups match exactly, so respelling a key, even an odd one such as "Preffered
    // Delivery Mode", would leave existing templates with an unknown placeholder.
    static const QHash<QString, QString> columns = {
        {QStringLiteral("House No."), QStringLiteral("Address")},
        {QStringLiteral("Ward No."), QStringLiteral("Address2")},
        {QStringLiteral("Road / Area"), QStringLiteral("Area")},
        {QStringLiteral("City"), QStringLiteral("City")},
        {QStringLiteral("Phone"), QStringLiteral("Phone")},
        {QStringLiteral("Mobile 1"), QStringLiteral("Mobile1")},
        {QStringLiteral("Mobile 2"), QStringLiteral("Mobile2")},
        {QStringLiteral("Email"), QStringLiteral("Email")},
        {QStringLiteral("Category"), QStringLiteral("CategoryName")},
        {QStringLiteral("Preffered Delivery Mode"), QStringLiteral("DeliveryModeName")},
        {QStringLiteral("Ref. By"), QStringLiteral("Reference")},
        {QStringLiteral("Occupation"), QStringLiteral("Occupation")},
    };
    return columns;
}

// The customer keys from "Opening Balance" on; `balance` gives the ledger balance.
Found customerValue(const QString &key, LazyRow &account, const std::function<QString()> &balance)
{
    // Plain columns are tried first; the keys below need formatting or a calculation.
    const auto column = customerColumns().constFind(key);
    if (column != customerColumns().constEnd())
        return account.text(*column);
    if (key == QLatin1String("Opening Balance"))
        return plainNumber(account.value(QStringLiteral("OpBal")));
    // DC holds the bare letter: "D" becomes "Dr." and "C" becomes "Cr.".
    if (key == QLatin1String("Dr. / Cr."))
        return account.text(QStringLiteral("DC")) + QStringLiteral("r.");
    // The balance is passed as a function so that the ledger is summed only for templates that
    // show it.
    if (key == QLatin1String("Current Ledger Balance"))
        return balance();
    if (key == QLatin1String("Date of Birth"))
        return smsDate(account.value(QStringLiteral("DOB")));
    if (key == QLatin1String("Anniversary"))
        return smsDate(account.value(QStringLiteral("DOA")));
    return std::nullopt;
}

// The order's own columns, as the delivery and transfer messages give them.
const QHash<QString, QString> &orderColumns()
{
    // These columns are copied as text. The customer's name is the one stored with the order, not
    // the one in the Account row.
    static const QHash<QString, QString> columns = {
        {QStringLiteral("Series"), QStringLiteral("SeriesName")},
        {QStringLiteral("Order No."), QStringLiteral("VchNo")},
        {QStringLiteral("Customer Name"), QStringLiteral("AccountName")},
        {QStringLiteral("Delivery Mode"), QStringLiteral("DeliveryModeName")},
        {QStringLiteral("Notes"), QStringLiteral("LongNarration")},
    };
    return columns;
}

const QHash<QString, QString> &orderNumberColumns()
{
    // Kept apart from the text columns because these values go through plainNumber. The key and
    // the column can differ in meaning at first sight: "Balance Amt" reads TotalAmount, while "Net
    // Bill Amt" reads NetAmount.
    static const QHash<QString, QString> columns = {
        {QStringLiteral("No. of Items"), QStringLiteral("NoOfItems")},
        {QStringLiteral("Total Qty"), QStringLiteral("TotalQty")},
        {QStringLiteral("Total Amt"), QStringLiteral("Total1")},
        {QStringLiteral("Discount %"), QStringLiteral("TotalDiscountPercentage")},
        {QStringLiteral("Discount Amt."), QStringLiteral("Discount")},
        {QStringLiteral("Service Tax"), QStringLiteral("ON2")},
        {QStringLiteral("Net Bill Amt"), QStringLiteral("NetAmount")},
        {QStringLiteral("Cash Received"), QStringLiteral("Advance")},
        {QStringLiteral("Balance Amt"), QStringLiteral("TotalAmount")},
    };
    return columns;
}

// A stored order with its customer: the values the delivery and transfer messages share.
struct StoredOrder
{
    // The account's id is taken from the order row, so asking for a customer value reads the order
    // first and then the account. A missing order is then reported as such before the account is
    // looked for.
    explicit StoredOrder(qint64 id)
        : orderId(id), order(voucherRow(id, QStringLiteral("The order was not found."))),
          account(
              accountRow([this] { return order.value(QStringLiteral("AccountID")).toLongLong(); }))
    {}
    // The account's reader holds this object's address, so a copy would go on reading through the
    // original.
    StoredOrder(const StoredOrder &) = delete;

    Found value(const QString &key)
    {
        // The first match wins: order texts, order numbers, the two keys below, customer keys and
        // finally the shop's. A key added to an early group hides the same key in a later one.
        const auto text = orderColumns().constFind(key);
        if (text != orderColumns().constEnd())
            return order.text(*text);
        const auto number = orderNumberColumns().constFind(key);
        if (number != orderNumberColumns().constEnd())
            return plainNumber(order.value(*number));
        if (key == QLatin1String("Mobile"))
            return account.text(QStringLiteral("Mobile1"));
        // Tags are counted for the order and not read from its row.
        if (key == QLatin1String("No. of Tags"))
            return plainNumber(data::TagCount(orderId));
        if (const Found v = customerValue(key, account, [this] {
                return ledgerBalance(order.value(QStringLiteral("AccountID")).toLongLong());
            }))
            return v;
        return shop.value(key);
    }

    qint64 orderId;
    LazyRow order;
    LazyRow account;
    ShopValues shop;
};

} // namespace

// Works from the values the window passed, so the order row is not read at all; only customer keys
// that are not among the shown values reach the Account table.
QString FillOrderSmsText(const QString &templateText, const BookingFields &o)
{
    LazyRow account = accountRow([&o] { return o.accountId; });
    ShopValues shop;
    // "Remarks" and "Notes" give the same text. These entries are looked up first, so "Mobile" is
    // the number on screen and not the stored Mobile1.
    const QHash<QString, QString> shown = {
        {QStringLiteral("Date"), smsDate(o.date)},
        {QStringLiteral("Series"), o.series},
        {QStringLiteral("Order No."), o.orderNo},
        {QStringLiteral("Customer Name"), o.customerName},
        {QStringLiteral("Mobile"), o.mobile},
        {QStringLiteral("Remarks"), o.notes},
        {QStringLiteral("Notes"), o.notes},
        {QStringLiteral("Delivery Mode"), o.deliveryMode},
        {QStringLiteral("Total Qty"), o.totalQty},
        {QStringLiteral("Total Amt"), o.totalAmount},
        {QStringLiteral("Discount %"), o.discountPercent},
        {QStringLiteral("Discount Amt."), o.discountAmount},
        {QStringLiteral("Service Tax"), o.serviceTax},
        {QStringLiteral("Net Bill Amt"), o.netAmount},
        {QStringLiteral("Cash Received"), o.cashReceived},
        {QStringLiteral("Balance Amt"), o.balance},
        {QStringLiteral("Delivery Dt."), smsDate(o.deliveryDate)},
        {QStringLiteral("No. of Tags"), o.tags},
        {QStringLiteral("No. of Items"), QString::number(o.items)},
    };
    return ExpandSmsPlaceholders(templateText, [&](const QString &key) -> Found {
        const auto it = shown.constFind(key);
        if (it != shown.constEnd())
            return *it;
        // The ledger balance is read from the database when the text is filled, unlike the order's
        // own figures above.
        if (const Found v =
                customerValue(key, account, [&o] { return ledgerBalance(o.accountId); }))
            return v;
        return shop.value(key);
    });
}

// What was typed in the delivery panel takes precedence over the stored order. "Mobile No." is
// therefore the panel's number while "Mobile" is the customer's Mobile1, and "Discount Given" is
// the panel's while "Discount" is the order's.
QString FillDeliverySmsText(const QString &templateText, qint64 orderId, const DeliveryFields &d)
{
    StoredOrder stored(orderId);
    const QHash<QString, QString> panel = {
        {QStringLiteral("Delivery Dt."), smsDate(d.date)},
        {QStringLiteral("Delivered To"), d.deliveredTo},
        {QStringLiteral("Remarks"), d.remarks},
        {QStringLiteral("Mobile No."), d.mobile},
        {QStringLiteral("Amount Received"), d.amountReceived},
        {QStringLiteral("Discount Given"), d.discount},
    };
    return ExpandSmsPlaceholders(templateText, [&](const QString &key) -> Found {
        const auto it = panel.constFind(key);
        if (it != panel.constEnd())
            return *it;
        // The order's own date needs a separate key here, since "Delivery Dt." already stands for
        // the date in the panel.
        if (key == QLatin1String("Order Date"))
            return smsDate(stored.order.value(QStringLiteral("Date")));
        if (key == QLatin1String("Discount"))
            return plainNumber(stored.order.value(QStringLiteral("Discount")));
        return stored.value(key);
    });
}

// With no panel involved, every order value comes from the stored row: "Delivery Dt." is the
// order's DeliveryDate, and "Remarks" reads LongNarration just as "Notes" does.
QString FillTransferSmsText(const QString &templateText, qint64 orderId)
{
    StoredOrder stored(orderId);
    return ExpandSmsPlaceholders(templateText, [&](const QString &key) -> Found {
        if (key == QLatin1String("Date"))
            return smsDate(stored.order.value(QStringLiteral("Date")));
        if (key == QLatin1String("Remarks"))
            return stored.order.text(QStringLiteral("LongNarration"));
        if (key == QLatin1String("Delivery Dt."))
            return smsDate(stored.order.value(QStringLiteral("DeliveryDate")));
        return stored.value(key);
    });
}

// The date is the caller's, the other receipt values come from the Voucher row. Customer columns
// such as "City" are not offered here; a key outside this list goes to the shop's values and may
// stay unknown.
QString FillReceiptSmsText(const QString &templateText, qint64 receiptId, const QDate &date)
{
    LazyRow receipt = voucherRow(receiptId, QStringLiteral("The receipt was not found."));
    ShopValues shop;
    return ExpandSmsPlaceholders(templateText, [&](const QString &key) -> Found {
        if (key == QLatin1String("Date"))
            return smsDate(date);
        if (key == QLatin1String("Receipt No."))
            return receipt.text(QStringLiteral("VchNo"));
        // Two names for the same value, so templates may use either.
        if (key == QLatin1String("Party Name") || key == QLatin1String("Account Name"))
            return receipt.text(QStringLiteral("AccountName"));
        if (key == QLatin1String("Total Amount"))
            return plainNumber(receipt.value(QStringLiteral("TotalAmount")));
        if (key == QLatin1String("Discount"))
            return plainNumber(receipt.value(QStringLiteral("BillSundryAmount")));
        if (key == QLatin1String("Remarks"))
            return receipt.text(QStringLiteral("LongNarration"));
        // The account is found through the receipt row, so this key fails with the receipt's
        // message when that row is missing.
        if (key == QLatin1String("Current Ledger Balance"))
            return ledgerBalance(receipt.value(QStringLiteral("AccountID")).toLongLong(),
                                 QStringLiteral("  Dr."));
        return shop.value(key);
    });
}

// Uses the line as the caller passed it and reads no receipt row. Only the ledger balance and the
// shop's values can need the database.
QString FillCombinedReceiptSmsText(const QString &templateText, const CombinedReceiptLine &line,
                                   const QDate &date)
{
    ShopValues shop;
    return ExpandSmsPlaceholders(templateText, [&](const QString &key) -> Found {
        if (key == QLatin1String("Date"))
            return smsDate(date);
        if (key == QLatin1String("Receipt No."))
            return line.receiptNo;
        if (key == QLatin1String("Party Name"))
            return line.accountName;
        if (key == QLatin1String("Total Amount"))
            return line.amount;
        if (key == QLatin1String("Remarks"))
            return line.narration;
        if (key == QLatin1String("Current Ledger Balance"))
            return ledgerBalance(line.accountId, QStringLiteral("  Dr."));
        return shop.value(key);
    });
}

QString FillCustomerSmsText(const QString &templateText, qint64 accountId)
{
    // A batch of one, so a single text and a bulk text follow the same rules for keys, missing
    // accounts and balances.
    return CustomerTexts(templateText, {accountId}).textFor(accountId);
}

// ---------------------------------------------------------------------------------------

namespace {

// How a batch gets the value of one key for each customer.
enum class BatchValue { Text, Number, Date, DrCr, Balance, Shop, Unknown };

// The plan for one placeholder, made once and used for each customer. The column counts from 0
// after AccountID and stays -1 for kinds that read no column.
struct BatchKey
{
    BatchValue kind = BatchValue::Unknown;
    int column = -1; // in the batch's row
    QString fixed;   // the shop's value, or the unknown key's name
};

// Runs `select` for the customers, handing over each row's AccountID (its first column) and
// its other columns. "%1" in `select` stands for the condition on AccountID: a few customers
// are read by their keys, many in one pass over the table that keeps theirs.
void forCustomers(const QVector<qint64> &accountIds, const QString &select, int columns,
                  const std::function<void(qint64, const QVariant *)> &take)
{
    db::Database &d = data::CompanyDb();
    // Both branches give take the same values. A customer listed twice is handed over once per row
    // found, because neither IN nor the set repeats a match, so sums are not doubled.
    if (accountIds.size() <= db::KeyChunk) {
        // arg() puts the condition in place of "%1" and does not scan the inserted text again, so
        // the "%1" inside the IN list remains for queryByKeys to fill with the keys.
        db::queryByKeys(d, accountIds, select.arg(QStringLiteral("AccountID IN (%1)")),
                        [&take](const db::Recordset &rs) {
                            for (int r = 0; r < rs.recordCount(); ++r) {
                                const QVector<QVariant> &row = rs.row(r);
                                // The pointer skips AccountID, so values[0] is the second column
                                // of the select.
                                take(row.at(0).toLongLong(), row.constData() + 1);
                            }
                        });
        return;
    }
    // The condition becomes true for every row and the set does the selecting, which takes one
    // pass however many customers are wanted.
    const QSet<qint64> wanted(accountIds.cbegin(), accountIds.cend());
    // One buffer serves all rows and is overwritten by the next, so take has to copy what it wants
    // to keep.
    QVector<QVariant> values(columns);
    d.forEachRow(select.arg(QStringLiteral("1 = 1")), {}, [&](const db::RowView &row) {
        const db::Value key = row.value(0);
        // A grouped or loosely typed id can arrive as a real number; 12.0 is then taken as 12.
        const qint64 id = key.type == db::Value::Type::Integer ? key.integer : qint64(key.real);
        if (!wanted.contains(id))
            return;
        for (int c = 1; c <= columns; ++c)
            values[c - 1] = row.value(c).toVariant();
        take(id, values.constData());
    });
}

// The same sums as the shared customer balance, for many customers in a few grouped reads:
// the opening balance (owed by the customer when DC is "D"), plus the "Order Form" orders,
// less the "Receipt" and "Combined Receipt" receipts, rounded to the paisa.
// The "+" keeps the engine on the covering indexes by customer, which also give the groups
// in order, rather than on the type's index and a sort.
QHash<qint64, double> standardBalances(const QVector<qint64> &accountIds)
{
    // A customer's entry starts at 0 when first touched, so the three reads may add to it in any
    // order. With an opening balance of 100 and DC "C", orders of 500 and receipts of 450, the sum
    // goes -100, 400, -50, which is shown as a credit.
    QHash<qint64, double> sums;
    const auto add = [&sums](double sign) {
        return [&sums, sign](qint64 id, const QVariant *values) {
            sums[id] += sign * db::variantNumber(values[0]);
        };
    };
    // A DC other than 'D', Null included, falls into the ELSE branch and counts as a credit.
    forCustomers(accountIds,
                 QStringLiteral("SELECT AccountID, CASE WHEN DC = 'D' THEN IFNULL(OpBal, 0) ELSE "
                                "-IFNULL(OpBal, 0) END FROM Account WHERE %1"),
                 1, add(1));
    // TOTAL gives 0.0 where SUM would give Null for a group without amounts.
    forCustomers(accountIds,
                 QStringLiteral("SELECT AccountID, TOTAL(TotalAmount) FROM Voucher WHERE %1 AND "
                                "+TransactionType IN ('Order Form') GROUP BY AccountID"),
                 1, add(1));
    forCustomers(accountIds,
                 QStringLiteral("SELECT AccountID, TOTAL(Amount) FROM Tran WHERE %1 AND +TranType "
                                "IN ('Combined Receipt', 'Receipt') GROUP BY AccountID"),
                 1, add(-1));
    // Rounding waits until all parts are in, so tiny binary remainders of the additions cannot
    // decide between " Dr." and " Cr.". Adding 0.0 turns a negative zero into a plain one.
    for (auto it = sums.begin(); it != sums.end(); ++it)
        *it = data::Money::fromDouble(*it).rounded().toDouble() + 0.0;
    return sums;
}

} // namespace

// The customers' values lie in one flat list to avoid a container for each customer. Column c of a
// customer is at rowOf + c: with three columns read, the second customer's run starts at 3 and its
// last value is at 5.
struct CustomerTexts::Data
{
    SmsText text;
    QVector<BatchKey> keys;         // one per key of the text
    bool needsRow = false;          // a customer without a row cannot be filled
    int columns = 0;                // read of each customer, after AccountID
    QVector<QVariant> values;       // the customers' columns, one run of `columns` each
    QHash<qint64, qsizetype> rowOf; // customer -> start of its run
    QHash<qint64, double> balances;

    explicit Data(const QString &t) : text(t) {}
};

// Does all the parsing and reading up front. If the template uses customer values, textFor can
// later answer only for the accounts passed here, and with the values they had at this moment.
CustomerTexts::CustomerTexts(const QString &templateText, const QVector<qint64> &accountIds)
    : d(new Data(templateText))
{
    ShopValues shop;
    // AccountID has to stay first, because forCustomers takes the id from the first column.
    QStringList columns{QStringLiteral("AccountID")};
    // A column's place among the values after AccountID.
    const auto columnOf = [&columns](const QString &name) {
        // A column asked for again keeps its place. If a text needs City and then Mobile1, City
        // stands at 1 and gets place 0, Mobile1 stands at 2 and gets place 1.
        qsizetype i = columns.indexOf(name);
        if (i < 0) {
            i = columns.size();
            columns << name;
        }
        return int(i) - 1;
    };
    bool balance = false;
    for (const QString &key : d->text.keys()) {
        // Customer keys are tested before the shop's, in the spirit of the single fillers. A shop
        // value is fetched here once, so all texts of a batch carry the same "Current Time". An
        // unknown key keeps its own name as its value.
        BatchKey k;
        const auto plain = customerColumns().constFind(key);
        if (key == QLatin1String("Customer Name"))
            k = {BatchValue::Text, columnOf(QStringLiteral("AccountName")), {}};
        else if (key == QLatin1String("Remarks"))
            k = {BatchValue::Text, columnOf(QStringLiteral("Remarks")), {}};
        else if (plain != customerColumns().constEnd())
            k = {BatchValue::Text, columnOf(*plain), {}};
        else if (key == QLatin1String("Opening Balance"))
            k = {BatchValue::Number, columnOf(QStringLiteral("OpBal")), {}};
        else if (key == QLatin1String("Dr. / Cr."))
            k = {BatchValue::DrCr, columnOf(QStringLiteral("DC")), {}};
        else if (key == QLatin1String("Date of Birth"))
            k = {BatchValue::Date, columnOf(QStringLiteral("DOB")), {}};
        else if (key == QLatin1String("Anniversary"))
            k = {BatchValue::Date, columnOf(QStringLiteral("DOA")), {}};
        else if (key == QLatin1String("Current Ledger Balance"))
            k.kind = BatchValue::Balance, balance = true;
        else if (const Found v = shop.value(key))
            k = {BatchValue::Shop, -1, *v};
        else
            k = {BatchValue::Unknown, -1, key};
        // Appended for unknown keys as well, because the values are later matched to the text's
        // keys by position.
        d->keys.append(k);
    }
    // The list begins with AccountID alone, so a size above 1 means that some customer column is
    // needed. A balance needs the row too: otherwise a missing account would pass as a balance of
    // zero.
    d->needsRow = columns.size() > 1 || balance;
    // A text without customer values is the same for everyone, so no customer is read and textFor
    // accepts any id.
    if (!d->needsRow)
        return;
    d->columns = int(columns.size()) - 1;
    d->values.reserve(qsizetype(d->columns) * accountIds.size());
    QStringList quoted;
    for (const QString &c : columns)
        quoted << db::quoteName(c);
    // The second "%1" is added only after arg() has run, since arg() replaces every "%1" it finds
    // and would put the column list in place of the condition as well.
    forCustomers(
        accountIds,
        QStringLiteral("SELECT %1 FROM Account WHERE ").arg(quoted.join(QStringLiteral(", "))) +
            QStringLiteral("%1"),
        d->columns, [this](qint64 id, const QVariant *values) {
            // The size before appending is where this customer's run begins, so it must be stored
            // first. When only the balance is asked for, the run is empty and the entry just
            // records that the account exists.
            d->rowOf.insert(id, d->values.size());
            for (int c = 0; c < d->columns; ++c)
                d->values.append(values[c]);
        });
    // Read separately, as the sums come from three tables and not from the customer's row.
    if (balance)
        d->balances = standardBalances(accountIds);
}

CustomerTexts::~CustomerTexts()
{
    delete d;
}

// Builds one text without touching the database. It throws for an account that was not found when
// the template needs one, which lets a bulk caller skip that customer and go on.
QString CustomerTexts::textFor(qint64 accountId) const
{
    const auto found = d->rowOf.constFind(accountId);
    if (d->needsRow && found == d->rowOf.constEnd())
        throw db::noCurrentRecord(QStringLiteral("The customer's account was not found."));
    // The pointer is null only if needsRow is false, and then no key has a kind that reads a
    // column.
    const QVariant *row = found == d->rowOf.constEnd() ? nullptr : d->values.constData() + *found;
    QStringList values;
    values.reserve(d->keys.size());
    for (const BatchKey &k : d->keys) {
        switch (k.kind) {
        case BatchValue::Text:
            values << db::variantText(row[k.column]);
            break;
        case BatchValue::Number:
            values << plainNumber(row[k.column]);
            break;
        case BatchValue::Date:
            values << smsDate(row[k.column]);
            break;
        case BatchValue::DrCr:
            values << db::variantText(row[k.column]) + QStringLiteral("r.");
            break;
        case BatchValue::Balance: {
            const double b = d->balances.value(accountId);
            // Zero counts as a debit, as in ledgerBalance, so single and bulk messages agree.
            values << plainNumber(b) + (b >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
            break;
        }
        case BatchValue::Shop:
        case BatchValue::Unknown:
            values << k.fixed;
            break;
        }
    }
    // Holds exactly one value for each key, in the order of keys(), which is how expand can pair
    // them.
    return d->text.expand(values);
}

} // namespace messaging
