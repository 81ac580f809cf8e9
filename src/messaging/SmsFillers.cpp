#include "messaging/SmsFillers.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "messaging/SmsText.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "shell/Globals.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace messaging {

namespace {

using Found = std::optional<QString>;

const QString SmsDateFormat = QStringLiteral("dd-MM-yyyy");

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
    const double b = data::CustomerBalances(data::CompanyDb()).balance(accountId);
    return plainNumber(b) + (b >= 0 ? debitSuffix : QStringLiteral(" Cr."));
}

// One row, read when a value of it is first asked for.
class LazyRow
{
public:
    LazyRow(std::function<db::Recordset()> read, QString missing)
        : m_read(std::move(read)), m_missing(std::move(missing))
    {}
    QVariant value(const QString &column)
    {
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
    Found value(const QString &key)
    {
        if (key == QLatin1String("Name of Company")) {
            if (!m_company) {
                const db::Recordset company = data::CompanyRow();
                m_company =
                    company.isEmpty() ? QString() : company.text(QStringLiteral("CompanyName"));
            }
            return m_company;
        }
        if (key == QLatin1String("User Name")) {
            if (!m_user)
                m_user = db::variantText(data::CompanyDb().scalar(
                    QStringLiteral("SELECT UserName FROM Users WHERE UserID = ?"),
                    {shell::CurrentUserID}));
            return m_user;
        }
        if (key == QLatin1String("Current Date"))
            return QDate::currentDate().toString(SmsDateFormat);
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
    const auto column = customerColumns().constFind(key);
    if (column != customerColumns().constEnd())
        return account.text(*column);
    if (key == QLatin1String("Opening Balance"))
        return plainNumber(account.value(QStringLiteral("OpBal")));
    if (key == QLatin1String("Dr. / Cr."))
        return account.text(QStringLiteral("DC")) + QStringLiteral("r.");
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
    explicit StoredOrder(qint64 id)
        : orderId(id), order(voucherRow(id, QStringLiteral("The order was not found."))),
          account(
              accountRow([this] { return order.value(QStringLiteral("AccountID")).toLongLong(); }))
    {}
    StoredOrder(const StoredOrder &) = delete;

    Found value(const QString &key)
    {
        const auto text = orderColumns().constFind(key);
        if (text != orderColumns().constEnd())
            return order.text(*text);
        const auto number = orderNumberColumns().constFind(key);
        if (number != orderNumberColumns().constEnd())
            return plainNumber(order.value(*number));
        if (key == QLatin1String("Mobile"))
            return account.text(QStringLiteral("Mobile1"));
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

QString FillOrderSmsText(const QString &templateText, const BookingFields &o)
{
    LazyRow account = accountRow([&o] { return o.accountId; });
    ShopValues shop;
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
        if (const Found v =
                customerValue(key, account, [&o] { return ledgerBalance(o.accountId); }))
            return v;
        return shop.value(key);
    });
}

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
        if (key == QLatin1String("Order Date"))
            return smsDate(stored.order.value(QStringLiteral("Date")));
        if (key == QLatin1String("Discount"))
            return plainNumber(stored.order.value(QStringLiteral("Discount")));
        return stored.value(key);
    });
}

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

QString FillReceiptSmsText(const QString &templateText, qint64 receiptId, const QDate &date)
{
    LazyRow receipt = voucherRow(receiptId, QStringLiteral("The receipt was not found."));
    ShopValues shop;
    return ExpandSmsPlaceholders(templateText, [&](const QString &key) -> Found {
        if (key == QLatin1String("Date"))
            return smsDate(date);
        if (key == QLatin1String("Receipt No."))
            return receipt.text(QStringLiteral("VchNo"));
        if (key == QLatin1String("Party Name") || key == QLatin1String("Account Name"))
            return receipt.text(QStringLiteral("AccountName"));
        if (key == QLatin1String("Total Amount"))
            return plainNumber(receipt.value(QStringLiteral("TotalAmount")));
        if (key == QLatin1String("Discount"))
            return plainNumber(receipt.value(QStringLiteral("BillSundryAmount")));
        if (key == QLatin1String("Remarks"))
            return receipt.text(QStringLiteral("LongNarration"));
        if (key == QLatin1String("Current Ledger Balance"))
            return ledgerBalance(receipt.value(QStringLiteral("AccountID")).toLongLong(),
                                 QStringLiteral("  Dr."));
        return shop.value(key);
    });
}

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
    return CustomerTexts(templateText, {accountId}).textFor(accountId);
}

// ---------------------------------------------------------------------------------------

struct CustomerTexts::Data
{
    SmsText text;
    bool needsRows = false;
    bool needsBalance = false;
    QList<db::Recordset> chunks;          // the customers' rows, as read
    QHash<qint64, QPair<int, int>> rowOf; // customer -> chunk, row
    ShopValues shop;
    QHash<QString, QString> shopValues; // asked once for the whole batch

    explicit Data(const QString &t) : text(t) {}
};

CustomerTexts::CustomerTexts(const QString &templateText, const QVector<qint64> &accountIds)
    : d(new Data(templateText))
{
    for (const QString &key : d->text.keys()) {
        if (key == QLatin1String("Current Ledger Balance"))
            d->needsBalance = true;
        else if (d->shop.value(key))
            d->shopValues.insert(key, *d->shop.value(key));
        else
            d->needsRows = true;
    }
    if (!d->needsRows)
        return;
    db::queryByKeys(
        data::CompanyDb(), accountIds,
        QStringLiteral("SELECT * FROM Account WHERE AccountID IN (%1)"),
        [this](const db::Recordset &rs) {
            const int chunk = int(d->chunks.size());
            d->chunks.append(rs);
            for (int r = 0; r < rs.recordCount(); ++r)
                d->rowOf.insert(rs.at(r, QStringLiteral("AccountID")).toLongLong(), {chunk, r});
        });
}

CustomerTexts::~CustomerTexts()
{
    delete d;
}

QString CustomerTexts::textFor(qint64 accountId) const
{
    LazyRow account(
        [this, accountId] {
            const auto it = d->rowOf.constFind(accountId);
            if (it == d->rowOf.constEnd())
                return db::Recordset();
            db::Recordset row = d->chunks.at(it->first); // shares the chunk's rows
            row.moveTo(it->second);
            return row;
        },
        QStringLiteral("The customer's account was not found."));
    return d->text.expand([&](const QString &key) -> Found {
        const auto shop = d->shopValues.constFind(key);
        if (shop != d->shopValues.constEnd())
            return *shop;
        if (key == QLatin1String("Customer Name"))
            return account.text(QStringLiteral("AccountName"));
        if (key == QLatin1String("Remarks"))
            return account.text(QStringLiteral("Remarks"));
        return customerValue(key, account, [accountId] { return ledgerBalance(accountId); });
    });
}

} // namespace messaging
