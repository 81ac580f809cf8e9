#include "orders/OrderNumbering.h"

#include "data/Money.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderLookups.h"
#include "orders/OrderRecord.h"
#include "orders/OrderStore.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"

#include <QRegularExpression>

using data::Money;

namespace orders {

namespace {

constexpr int TypeMismatch = 13;

QString plusOne(const Money &number)
{
    return (number + Money(1)).rounded(0).toText();
}

} // namespace

QString nextOrderNo(db::Database &db, const QString &type, qint64 seriesId)
{
    // Whether any garment line of the book and series exists, found through the orders of the
    // series (indexed) and each one's lines, not by reading the lines of every other series.
    const QVariant any = db.scalar(
        QStringLiteral("SELECT 1 FROM Voucher v WHERE v.TransactionType = ? AND v.SeriesID = ? "
                       "AND EXISTS (SELECT 1 FROM \"Transaction\" t WHERE t.VoucherID = "
                       "v.VoucherID AND t.TransactionType = v.TransactionType AND t.SeriesID = "
                       "v.SeriesID) LIMIT 1"),
        {type, seriesId});
    if (any.isNull())
        return QStringLiteral("1");

    // The latest order decides, not the highest number: its number is read from its lines.
    const db::Recordset latest = db.query(
        QStringLiteral("SELECT VchNo FROM \"Transaction\" WHERE VoucherID = (SELECT "
                       "MAX(VoucherID) FROM Voucher WHERE TransactionType = ? AND SeriesID = ?) "
                       "ORDER BY rowid LIMIT 1"),
        {type, seriesId});
    if (latest.isEmpty())
        throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
    const QVariant stored = latest.value(0);
    if (stored.isNull())
        throw db::DbError(db::err::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    // A number of blanks alone (older versions stored one) is no number.
    const QString v = stored.toString().trimmed();

    if (v.isEmpty()) {
        const db::Recordset all = db.query(
            QStringLiteral("SELECT VchNo FROM Voucher WHERE TransactionType = ? AND SeriesID = ?"),
            {type, seriesId});
        Money highest;
        bool first = true;
        for (int r = 0; r < all.recordCount(); ++r) {
            const Money n = Money::fromVariant(all.row(r).value(0));
            if (first || n > highest)
                highest = n;
            first = false;
        }
        return plusOne(highest);
    }

    int firstDigit = -1;
    for (int i = 0; i < v.size(); ++i)
        if (v.at(i).isDigit() && v.at(i).unicode() < 128) {
            firstDigit = i;
            break;
        }
    if (firstDigit == 0)
        return plusOne(Money::fromText(v));
    if (firstDigit < 0)
        throw db::DbError(TypeMismatch, QStringLiteral("Type mismatch"));
    const QString prefix = v.left(firstDigit);
    const QString rest = v.mid(firstDigit);
    static const QRegularExpression number(QStringLiteral("^\\s*[0-9]+(\\.[0-9]*)?\\s*$"));
    if (!number.match(rest).hasMatch())
        throw db::DbError(TypeMismatch, QStringLiteral("Type mismatch"));
    return prefix + plusOne(Money::fromText(rest));
}

std::optional<QString> proposedOrderNo(db::Database &db, const QString &type, qint64 seriesId)
{
    // The latest number's own shape decides; a number that gives no counter leaves the box for
    // the clerk rather than stopping the entry.
    try {
        return nextOrderNo(db, type, seriesId);
    } catch (const db::DbError &e) {
        if (e.number() == TypeMismatch || e.number() == db::err::InvalidUseOfNull ||
            e.number() == db::err::NoCurrentRecord)
            return std::nullopt;
        throw;
    }
}

OrderNumberTaken::OrderNumberTaken()
    : platform::Refusal(QStringLiteral("Order No. Already exists."), QStringLiteral(" "))
{}

OrderNumberTooLong::OrderNumberTooLong()
    : platform::Refusal(QStringLiteral("Order No. can be at most %1 characters long: its barcode "
                                       "would not print whole.")
                            .arg(MaxOrderNoLength),
                        QString(), platform::Severity::Exclamation)
{}

void checkOrderNumberIsFree(db::Database &db, const OrderRecord &o)
{
    const QString number = o.vchNo.trimmed();
    if (number.isEmpty())
        return;
    if (o.voucherId != 0) {
        // A stored order keeps its own number where it stands; a new one, or its number in
        // another series, must be free as a new order's is.
        const db::Recordset stored =
            db.query(QStringLiteral("SELECT VchNo, SeriesID FROM Voucher WHERE VoucherID = ?"),
                     {o.voucherId});
        if (!stored.isEmpty() && stored.text(QStringLiteral("VchNo")).trimmed() == number &&
            stored.id(QStringLiteral("SeriesID")) == o.seriesId)
            return;
    }
    if (number.size() > MaxOrderNoLength)
        throw OrderNumberTooLong();
    if (orderNumberExists(db, o.transactionType, o.seriesId, number, o.voucherId))
        throw OrderNumberTaken();
}

void checkOrderNumberGiven(db::Database &db, const OrderFormPolicy &policy, const OrderRecord &o)
{
    if (policy.requiresOrderNumber() ||
        (o.voucherId == 0 && orderNumberingScheme(db) != QLatin1String("Not Required")))
        checkOrderNumber(o);
}

void checkOrderBookKept(db::Database &db, const OrderRecord &o)
{
    if (o.voucherId == 0)
        return;
    const QString stored =
        db.scalar(QStringLiteral("SELECT TransactionType FROM Voucher WHERE VoucherID = ?"),
                  {o.voucherId})
            .toString();
    if (!stored.isEmpty() && stored != o.transactionType)
        throw platform::Refusal(QStringLiteral("Order No. %1 is saved in %2: it cannot be moved "
                                               "to %3.")
                                    .arg(o.vchNo, stored, o.transactionType),
                                QString(), platform::Severity::Information);
}

bool orderNumberExists(db::Database &db, const QString &type, qint64 seriesId, const QString &vchNo,
                       qint64 exceptVoucherId)
{
    // Numbers stored with blanks at their ends by older versions are the same numbers. Two
    // ranges of the book's number index hold every such number: those beginning with the number
    // (blanks sort below "!"), and those beginning with a blank; so the check reads no more than
    // the index entries it may match, however many orders the series holds.
    return !db.scalar(QStringLiteral(
                          "SELECT 1 FROM Voucher WHERE TransactionType = ?1 AND SeriesID = ?2 AND "
                          "VchNo COLLATE NOCASE >= ?3 AND VchNo COLLATE NOCASE < ?3 || '!' AND "
                          "TRIM(VchNo) = ?3 COLLATE NOCASE AND VoucherID <> ?4 UNION ALL "
                          "SELECT 1 FROM Voucher WHERE TransactionType = ?1 AND SeriesID = ?2 AND "
                          "VchNo COLLATE NOCASE >= ' ' AND VchNo COLLATE NOCASE < '!' AND "
                          "TRIM(VchNo) = ?3 COLLATE NOCASE AND VoucherID <> ?4 LIMIT 1"),
                      {type, seriesId, vchNo.trimmed(), exceptVoucherId})
                .isNull();
}

} // namespace orders
