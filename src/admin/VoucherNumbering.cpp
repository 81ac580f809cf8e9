/*
 * Reads and changes the numbering scheme stored for a voucher kind, and can rewrite the numbers of
 * the vouchers already saved. A kind plays two parts: it is a column name in VoucherNumbering, and
 * VoucherTypeName turns it into the TransactionType text that selects the vouchers.
 * changeVoucherNumbering checks both arguments, opens a Transaction, lets Renumbering rewrite
 * VchNo if asked, stores the scheme and commits. For kinds with item lines, the same number is
 * also written to the rows of the Transaction table.
 */
#include "admin/VoucherNumbering.h"

#include "admin/Company.h"
#include "admin/Refusal.h"
#include "data/Databases.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace admin {

namespace {

// storedScheme and changeVoucherNumbering call this before the kind reaches any SQL. The
// comparison respects letter case, so "sale" is refused.
void checkKind(const QString &kind)
{
    if (!voucherKinds().contains(kind)) // the kind names a column
        throw db::DbError(db::err::ItemNotFound,
                          QStringLiteral("Item not found in this collection."));
}

// Rewrites the saved numbers of one kind. It opens no transaction itself, so it must run inside
// the caller's, or a failure halfway would leave some vouchers with new numbers and others with
// old ones.
class Renumbering
{
public:
    explicit Renumbering(const QString &kind)
        : m_type(VoucherTypeName(kind)), m_itemLines(hasItemLines(kind))
    {}

    void automatic()
    {
        // VoucherID settles the order of vouchers with equal dates, so a repeated run gives the
        // same numbers.
        numberInOrder(company().query(
            QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? COLLATE NOCASE "
                           "ORDER BY Date, VoucherID"),
            {m_type}));
    }

    void daily()
    {
        // Only the first ten characters of Date count as the day, so within a day the order is by
        // VoucherID and not by time. Vouchers with a Null or empty Date are left out and keep
        // their number.
        const db::Recordset rs = company().query(
            QStringLiteral("SELECT VoucherID, substr(Date, 1, 10) AS Day FROM Voucher "
                           "WHERE TransactionType = ? COLLATE NOCASE AND Date IS NOT NULL "
                           "AND Date <> '' ORDER BY Day, VoucherID"),
            {m_type});
        QString day;
        qint64 n = 0;
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QString thisDay = db::variantText(rs.at(r, QStringLiteral("Day")));
            // The rows arrive sorted by day, so a change of day restarts the count: days A, A, B,
            // B, B get 1, 2, 1, 2, 3.
            n = thisDay == day ? n + 1 : 1;
            day = thisDay;
            number(qint64(db::variantNumber(rs.at(r, QStringLiteral("VoucherID")))), n);
        }
    }

    void separate()
    {
        // Each pass starts again at 1: three "Y" vouchers and two "N" vouchers get 1, 2, 3 and 1,
        // 2. A voucher whose sale type is in neither group keeps its number.
        for (const QString &credit : {QStringLiteral("Y"), QStringLiteral("N")}) {
            numberInOrder(company().query(
                QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? COLLATE "
                               "NOCASE AND SaleTypeID IN (SELECT SaleTypeID FROM SaleType WHERE "
                               "InputTaxCredit = ? COLLATE NOCASE) ORDER BY Date, VoucherID"),
                {m_type, credit}));
        }
    }

    void notRequired()
    {
        // The single value 0 suits every voucher of the type, so no row-by-row pass is needed. The
        // count of changed rows spares the second update when there are no vouchers.
        const int vouchers = company().execute(
            QStringLiteral("UPDATE Voucher SET VchNo = 0 WHERE TransactionType = ? COLLATE NOCASE"),
            {m_type});
        if (vouchers > 0 && m_itemLines)
            company().execute(QStringLiteral("UPDATE [Transaction] SET VchNo = 0 "
                                             "WHERE TransactionType = ? COLLATE NOCASE"),
                              {m_type});
    }

private:
    void numberInOrder(const db::Recordset &rs)
    {
        for (int r = 0; r < rs.recordCount(); ++r)
            number(qint64(db::variantNumber(rs.at(r, QStringLiteral("VoucherID")))), r + 1);
    }

    void number(qint64 voucherId, qint64 n)
    {
        company().execute(QStringLiteral("UPDATE Voucher SET VchNo = ? WHERE VoucherID = ?"),
                          {n, voucherId});
        // Item lines carry a copy of their voucher's number, so both tables must change together.
        if (m_itemLines)
            company().execute(
                QStringLiteral("UPDATE [Transaction] SET VchNo = ? WHERE VoucherID = ?"),
                {n, voucherId});
    }

    QString m_type;
    bool m_itemLines;
};

} // namespace

const QStringList &voucherKinds()
{
    // Built on the first call and shared afterwards. These texts are used as column names, so each
    // must match a column of VoucherNumbering.
    static const QStringList kinds{QStringLiteral("Purchase"),       QStringLiteral("Sale"),
                                   QStringLiteral("PurchaseReturn"), QStringLiteral("SaleReturn"),
                                   QStringLiteral("Payment"),        QStringLiteral("Receipt"),
                                   QStringLiteral("Journal"),        QStringLiteral("Contra"),
                                   QStringLiteral("DebitNote"),      QStringLiteral("CreditNote"),
                                   QStringLiteral("TDSDeduction"),   QStringLiteral("TDSChallan")};
    return kinds;
}

const QStringList &numberingSchemes()
{
    static const QStringList schemes{QStringLiteral("Automatic"), QStringLiteral("Manual"),
                                     QStringLiteral("Not Required"), QStringLiteral("Separate"),
                                     QStringLiteral("Daily")};
    return schemes;
}

QString VoucherTypeName(const QString &kind)
{
    if (kind == QLatin1String("PurchaseReturn"))
        return QStringLiteral("Purchase Return");
    if (kind == QLatin1String("SaleReturn"))
        return QStringLiteral("Sale Return");
    if (kind == QLatin1String("DebitNote"))
        return QStringLiteral("Debit Note");
    if (kind == QLatin1String("CreditNote"))
        return QStringLiteral("Credit Note");
    if (kind == QLatin1String("TDSDeduction"))
        return QStringLiteral("TDS Deduction");
    // The stored type uses another word than the kind, so splitting the kind at its capitals would
    // not find these vouchers.
    if (kind == QLatin1String("TDSChallan"))
        return QStringLiteral("TDS Submission");
    // The other six kinds, such as "Payment" and "Contra", are stored under their own name.
    return kind;
}

bool hasItemLines(const QString &kind)
{
    return kind == QLatin1String("Purchase") || kind == QLatin1String("Sale") ||
           kind == QLatin1String("PurchaseReturn") || kind == QLatin1String("SaleReturn");
}

bool acceptsSeparate(const QString &kind)
{
    return kind == QLatin1String("Sale") || kind == QLatin1String("SaleReturn");
}

QString storedScheme(const QString &kind)
{
    checkKind(kind);
    // A column name cannot be bound as a parameter, so the checked kind is quoted into the text.
    // The alias gives the value one fixed name to be read by, whatever the kind.
    const db::Recordset rs =
        company().query(QStringLiteral("SELECT %1 AS Scheme FROM VoucherNumbering LIMIT 1")
                            .arg(db::quoteName(kind)));
    return db::variantText(rs.value(QStringLiteral("Scheme"))); // no row: 3021
}

void changeVoucherNumbering(const QString &kind, const QString &scheme, bool renumber)
{
    checkKind(kind);
    if (!numberingSchemes().contains(scheme))
        throw db::DbError(db::err::InvalidArgument,
                          QStringLiteral("Unknown voucher numbering: ") + scheme);
    if (scheme == QLatin1String("Separate") && !acceptsSeparate(kind))
        throw Refusal(QStringLiteral("Seperate Invoice Series are not available in ") + kind,
                      QString(), platform::Severity::None);
    db::Transaction tx(company());
    if (renumber) {
        Renumbering r(kind);
        if (scheme == QLatin1String("Automatic"))
            r.automatic();
        else if (scheme == QLatin1String("Daily"))
            r.daily();
        else if (scheme == QLatin1String("Separate"))
            r.separate();
        else if (scheme == QLatin1String("Not Required"))
            r.notRequired();
    }
    // A false result throws before the commit, so the renumbering done above is not kept without
    // its scheme.
    if (!db::updateFirstRow(company(), QStringLiteral("VoucherNumbering"), {{kind, scheme}}))
        throw db::noCurrentRecord();
    tx.commit();
}

} // namespace admin
