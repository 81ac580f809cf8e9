#include "receipts/CombinedReceiptStore.h"

#include "data/DocumentDigest.h"
#include "data/Lookups.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/db/Transaction.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace receipts {

using data::Money;

namespace {

// The Vch No. the voucher is saved under, as it is written: a stored voucher keeps its own as
// stored; any other is a whole one from 1 up, free among the vouchers of the book. An empty
// one is drawn, refused under "Manual" and kept empty under "Not Required"; a taken one is
// refused, but the window's proposal, drawn again unless the numbering is "Manual".
QString checkedCombinedVchNo(db::Database &database, CombinedReceipt &receipt,
                             const QString &numbering)
{
    if (receipt.voucherId != 0) {
        const db::Recordset stored = database.query(
            QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"),
            {receipt.voucherId, receiptType(receipt.book)});
        if (!stored.isEmpty() &&
            keepsStoredNumber(receipt.vchNo, stored.text(QStringLiteral("VchNo"))))
            return stored.text(QStringLiteral("VchNo"));
    }
    const EmptyReceiptNo empty = emptyReceiptNo(numbering);
    const auto drawn = [&] {
        return QString::number(
            drawnReceiptNo(nextCombinedVoucherNo(database, receipt.book), VchNoCaption));
    };
    if (!receipt.vchNo.isEmpty() || empty == EmptyReceiptNo::Refused)
        checkedReceiptNo(receipt.vchNo, VchNoCaption);
    else if (empty == EmptyReceiptNo::Drawn)
        receipt.vchNo = drawn();
    if (!receipt.vchNo.isEmpty() && voucherNoUsed(database, receipt.book, receipt.vchNo)) {
        if (numbering == QLatin1String("Manual") ||
            !isProposedNumber(receipt.vchNo, receipt.proposedVchNo))
            refuseTakenReceiptNo(VchNoTakenText);
        receipt.vchNo = drawn();
    }
    return numberText(receipt.vchNo);
}

// The receipt numbers the stored voucher's lines hold in the book it is saved to, as its lines
// show them ("0" for none), with each as its row stores it.
struct StoredLineNo
{
    QString shown;
    QVariant on1;
};
QVector<StoredLineNo> storedLineNumbers(db::Database &database, const CombinedReceipt &receipt)
{
    QVector<StoredLineNo> numbers;
    if (receipt.voucherId == 0)
        return numbers;
    const db::Recordset stored = database.query(
        QStringLiteral("SELECT ON1 FROM Tran WHERE VoucherID = ? AND DC = 'C' AND TranType = ? "
                       "ORDER BY rowid"),
        {receipt.voucherId, receiptType(receipt.book)});
    for (int i = 0; i < stored.recordCount(); ++i) {
        const QVariant on1 = stored.at(i, QStringLiteral("ON1"));
        numbers.append({Money::fromVariant(on1).toText(), on1});
    }
    return numbers;
}

// What each line relies on, read inside the save: its customer still in the master, and its
// receipt number; returned, the number each kept line's row stored, as it stored it. A line keeping
// a number one of the stored voucher's lines held keeps it as stored. Any other is a whole one from
// 1 up, free among the receipts of the book it is saved to (the voucher's own stored lines aside)
// and among the voucher's other lines, however the window came to hold it; a taken one is refused,
// but the window's proposal, which under any numbering other than "Manual" is drawn again. Under
// "Manual" numbering an empty number is refused; under "Not Required" it stays empty; under any
// other it is drawn, the next above the book's and the voucher's numbers.
QVector<std::optional<QVariant>>
checkCombinedLinesInside(db::Database &database, CombinedReceipt &receipt, const QString &numbering)
{
    const bool manual = numbering == QLatin1String("Manual");
    const EmptyReceiptNo empty = emptyReceiptNo(numbering);
    QVector<StoredLineNo> stored = storedLineNumbers(database, receipt);
    QVector<std::optional<QVariant>> keptAs(receipt.lines.size());
    QVector<bool> kept(receipt.lines.size(), false);
    QSet<qint64> used;
    // Every number typed, before any is drawn above them.
    qint64 highest = 0;
    for (int i = 0; i < receipt.lines.size(); ++i) {
        CombinedLine &line = receipt.lines[i];
        data::checkCustomerStillExists(database, line.accountId,
                                       line.accountName.section(QStringLiteral(" : "), 0, 0));
        const auto match = std::find_if(stored.begin(), stored.end(), [&](const StoredLineNo &no) {
            return keepsStoredNumber(line.receiptNo, no.shown);
        });
        if (match != stored.end()) {
            kept[i] = true;
            keptAs[i] = match->on1;
            line.receiptNo = match->shown;
            if (isReceiptNumber(match->shown))
                used.insert(qint64(Money::fromText(match->shown).toDouble()));
            stored.erase(match);
        } else if (!line.receiptNo.isEmpty() || empty == EmptyReceiptNo::Refused) {
            highest = std::max(highest, checkedReceiptNo(line.receiptNo, ReceiptNoCaption, i));
        }
    }
    qint64 next = 0; // the number drawn last, 0 before the first
    for (int i = 0; i < receipt.lines.size(); ++i) {
        CombinedLine &line = receipt.lines[i];
        if (kept[i])
            continue;
        if (line.receiptNo.isEmpty()) {
            if (empty != EmptyReceiptNo::Drawn)
                continue;
        } else {
            const qint64 number = line.receiptNo.toLongLong();
            const auto use =
                receiptNumberUse(database, line.receiptNo, receipt.book, receipt.voucherId);
            if (!use && !used.contains(number)) {
                used.insert(number);
                continue;
            }
            if (manual || !isProposedNumber(line.receiptNo, receipt.proposedReceiptNos)) {
                if (use)
                    refuseTakenReceiptNo(receiptNumberUsedText(line.receiptNo, *use), i);
                refuseTakenReceiptNo(CombinedNumberRepeatedText, i,
                                     QStringLiteral("Receipt No. already entered"),
                                     platform::Severity::Information);
            }
        }
        if (next == 0)
            next = std::max(nextReceiptNo(database, receipt.book) - 1, highest);
        next = drawnReceiptNo(next + 1, ReceiptNoCaption, i);
        line.receiptNo = QString::number(next);
        used.insert(next);
    }
    return keptAs;
}

// Whether the stored voucher saved again gets a receipt it does not hold: a line whose receipt
// number none of its stored lines has (each stored line matched once, as the save keeps them;
// lines without a number match those without one).
bool addsCombinedLine(db::Database &database, const CombinedReceipt &receipt)
{
    const db::Recordset stored =
        database.query(QStringLiteral("SELECT ON1 FROM Tran WHERE VoucherID = ? AND DC = 'C'"),
                       {receipt.voucherId});
    QStringList numbers;
    for (int i = 0; i < stored.recordCount(); ++i)
        numbers << Money::fromVariant(stored.at(i, QStringLiteral("ON1"))).toText();
    for (const CombinedLine &line : receipt.lines) {
        const auto match = std::find_if(numbers.begin(), numbers.end(), [&](const QString &no) {
            return keepsStoredNumber(line.receiptNo, no);
        });
        if (match == numbers.end())
            return true;
        numbers.erase(match);
    }
    return false;
}

} // namespace

qint64 saveCombinedReceipt(db::Database &database, const QString &position,
                           const CombinedReceipt &typed, QByteArray *digest)
{
    // Each line is kept rounded to the paisa, halves away from zero; one of 0.00 would post
    // nothing and still take a receipt number.
    CombinedReceipt receipt = typed;
    receipt.vchNo = receipt.vchNo.trimmed();
    for (CombinedLine &line : receipt.lines) {
        line.receiptNo = line.receiptNo.trimmed();
        data::checkAmount(line.amount, QStringLiteral("Receipt Amt"), true);
        line.amount = line.amount.roundedAway(2);
        if (line.amount.isZero())
            throw platform::Refusal(CombinedZeroLineText, QString(),
                                    platform::Severity::Exclamation);
    }
    const QString type = receiptType(receipt.book);
    db::Transaction tx(database);
    data::checkRight(database, position, data::rights::AccountVouchers,
                     receipt.voucherId == 0 ? data::rights::Add : data::rights::Modify);
    // A voucher saved again is still stored as it was opened, its rows as the window read them.
    if (receipt.voucherId != 0) {
        data::checkDocumentStillStored(database, receipt.voucherId, receipt.opened,
                                       QStringLiteral("Receipt"));
        data::checkDocumentUnchanged(database, data::DocumentKind::Receipt, receipt.voucherId,
                                     receipt.opened, QStringLiteral("Receipt"));
    }
    if (receipt.voucherId != 0 && addsCombinedLine(database, receipt))
        data::checkRight(database, position, data::rights::AccountVouchers, data::rights::Add);
    // Dated within the company's year, and stored within it when saved again.
    if (const QString outside =
            data::savedFinancialYearMessage(database, receipt.voucherId, receipt.date);
        !outside.isEmpty())
        throw platform::Refusal(outside);
    const QString numbering = receiptNumbering(database);
    const QString vchNo = checkedCombinedVchNo(database, receipt, numbering);
    const QVector<std::optional<QVariant>> keptAs =
        checkCombinedLinesInside(database, receipt, numbering);
    qint64 id = receipt.voucherId;
    if (id == 0) {
        id = data::NextId(database, QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
        database.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                        "Date, LongNarration) VALUES (?, ?, ?, ?, ?)"),
                         {id, type, vchNo, receipt.date, receipt.longNarration});
    } else {
        const int changed = database.execute(
            QStringLiteral("UPDATE Voucher SET TransactionType = ?, VchNo = ?, Date = ?, "
                           "LongNarration = ? WHERE VoucherID = ?"),
            {type, vchNo, receipt.date, receipt.longNarration, id});
        if (changed == 0)
            throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
        database.execute(QStringLiteral("DELETE FROM Tran WHERE VoucherID = ?"), {id});
    }
    for (int i = 0; i < receipt.lines.size(); ++i) {
        const CombinedLine &line = receipt.lines[i];
        // A kept number is written back as its row stored it, whatever its value.
        const QVariant on1 =
            keptAs[i] ? *keptAs[i] : QVariant(Money::fromText(line.receiptNo).toDouble());
        database.execute(
            QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, ON1, AccountID, DC, "
                           "AccountName, Amount, ShortNarration) "
                           "VALUES (?, ?, ?, ?, ?, 'C', ?, ?, ?)"),
            {id, receipt.date, type, on1, line.accountId, line.accountName, line.amount.toDouble(),
             line.narration});
    }
    if (digest)
        *digest = data::documentDigest(database, data::DocumentKind::Receipt, id);
    tx.commit();
    return id;
}

CombinedReceipt loadCombinedReceipt(db::Database &database, qint64 voucherId)
{
    // The rows shown and their digest, at one moment.
    const db::ReadSnapshot reading(database);
    const db::Recordset v =
        database.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (v.isEmpty())
        throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
    CombinedReceipt r;
    r.voucherId = voucherId;
    r.book = bookOfType(v.text(QStringLiteral("TransactionType")));
    r.opened = {v.text(QStringLiteral("TransactionType")), v.text(QStringLiteral("VchNo"))};
    // A voucher or line stored without a number holds 0: it shows none.
    r.vchNo = r.opened.number == QLatin1String("0") ? QString() : r.opened.number;
    r.date = v.date(QStringLiteral("Date"));
    r.longNarration = v.text(QStringLiteral("LongNarration"));
    const db::Recordset t = database.query(
        QStringLiteral("SELECT ON1, AccountID, AccountName, Amount, ShortNarration FROM Tran "
                       "WHERE VoucherID = ? AND DC = 'C' ORDER BY rowid"),
        {voucherId});
    for (int i = 0; i < t.recordCount(); ++i) {
        CombinedLine line;
        const QVariant no = t.at(i, QStringLiteral("ON1"));
        line.receiptNo = no.isNull() || Money::fromVariant(no).isZero()
                             ? QString()
                             : Money::fromVariant(no).toText();
        line.accountId = t.at(i, QStringLiteral("AccountID")).toLongLong();
        line.accountName = db::variantText(t.at(i, QStringLiteral("AccountName")));
        line.amount = Money::fromVariant(t.at(i, QStringLiteral("Amount")));
        line.narration = db::variantText(t.at(i, QStringLiteral("ShortNarration")));
        r.lines.append(line);
    }
    r.opened.digest = data::documentDigest(database, data::DocumentKind::Receipt, voucherId);
    return r;
}

void deleteCombinedReceipt(db::Database &database, const QString &position, qint64 voucherId,
                           const data::OpenedDocument &opened)
{
    db::Transaction tx(database);
    data::checkRight(database, position, data::rights::AccountVouchers, data::rights::Delete);
    if (!opened.book.isEmpty()) {
        data::checkDocumentStillStored(database, voucherId, opened, QStringLiteral("Receipt"));
        data::checkDocumentUnchanged(database, data::DocumentKind::Receipt, voucherId, opened,
                                     QStringLiteral("Receipt"));
    }
    data::checkStoredInFinancialYear(database, {voucherId});
    for (const char *table : {"Tran", "Voucher", "Ref", "Ref1"})
        database.execute(
            QStringLiteral("DELETE FROM %1 WHERE VoucherID = ?").arg(QLatin1String(table)),
            {voucherId});
    tx.commit();
}

std::optional<qint64> stepCombinedReceipt(db::Database &database, Book book, CombinedStep step,
                                          qint64 shownVoucherId)
{
    QString range;
    if (shownVoucherId != 0)
        range = (step == CombinedStep::First || step == CombinedStep::Previous)
                    ? QStringLiteral(" AND VoucherID < ?2")
                    : QStringLiteral(" AND VoucherID > ?2");
    const bool earliest = step == CombinedStep::First || step == CombinedStep::Next;
    const QString order = earliest ? QStringLiteral("Date, VchNo, VoucherID")
                                   : QStringLiteral("Date DESC, VchNo DESC, VoucherID DESC");
    db::Params params{receiptType(book)};
    if (shownVoucherId != 0)
        params << shownVoucherId;
    // Only the vouchers that name no customer are in ix_Voucher_UnsplitReceipts (none after
    // the repair at every open, a few saved since): the few of the book are read from it and
    // sorted, whatever the length of the book's history of receipts.
    const QVariant id =
        database.scalar(QStringLiteral("SELECT VoucherID FROM Voucher INDEXED BY "
                                       "ix_Voucher_UnsplitReceipts WHERE TransactionType = ?1 "
                                       "AND AccountName IS NULL%1 ORDER BY %2 LIMIT 1")
                            .arg(range, order),
                        params);
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

qint64 nextCombinedVoucherNo(db::Database &database, Book book)
{
    // VchNo is text: the numbers are compared as numbers, read from the highest down in the
    // index of the vouchers' numbers (ix_Voucher_Type_VchNoValue), nulls last as max() skips
    // them; a number past the bound, which an older program may have stored, is passed over.
    const QVariant max = database.scalar(
        QStringLiteral("SELECT CAST(VchNo AS REAL) FROM Voucher WHERE TransactionType = ? "
                       "AND CAST(VchNo AS REAL) <= ? ORDER BY CAST(VchNo AS REAL) DESC LIMIT 1"),
        {receiptType(book), MaxReceiptNo});
    if (max.isNull())
        return 1;
    const qint64 next = qint64(std::floor(max.toDouble())) + 1;
    return next < 1 ? 1 : next;
}

bool voucherNoUsed(db::Database &database, Book book, const QString &vchNo)
{
    return !database
                .scalar(QStringLiteral("SELECT 1 FROM Voucher INDEXED BY "
                                       "ix_Voucher_Type_VchNoValue WHERE TransactionType = ? "
                                       "AND CAST(VchNo AS REAL) = ? LIMIT 1"),
                        {receiptType(book), Money::fromText(vchNo).toDouble()})
                .isNull();
}

bool isReceiptNumber(const QString &typed)
{
    return Money::fromText(typed) > Money();
}

std::optional<NumberUse> receiptNumberUse(db::Database &database, const QString &number,
                                          std::optional<Book> book, qint64 exceptVoucherId)
{
    // Both read the postings of the number alone (ix_Tran_ON1_Type), in the order they were
    // written.
    QString sql = QStringLiteral("SELECT t.AccountName, t.Date FROM Tran t WHERE t.ON1 = ?");
    if (!isReceiptNumber(number))
        return std::nullopt;
    db::Params params{Money::fromText(number).toDouble()};
    if (book) {
        // As the numbering counts them: the postings of the book's receipts, not the money
        // a delivery took (which carries the order's number).
        sql = QStringLiteral("SELECT t.AccountName, t.Date FROM Tran t CROSS JOIN Voucher v ON "
                             "v.VoucherID = t.VoucherID WHERE t.ON1 = ? AND t.TranType = ?2 "
                             "AND v.TransactionType = ?2 AND IFNULL(v.ON2, 0) = 0 AND "
                             "t.VoucherID <> ?3");
        params << receiptType(*book) << exceptVoucherId;
    }
    const db::Recordset rs =
        database.query(sql + QStringLiteral(" ORDER BY t.rowid LIMIT 1"), params);
    if (rs.isEmpty())
        return std::nullopt;
    return NumberUse{rs.text(QStringLiteral("AccountName")), rs.date(QStringLiteral("Date"))};
}

QString receiptNumberUsedText(const QString &number, const NumberUse &use)
{
    return QStringLiteral("Receipt No. : %1 has been entered already\rAccount: %2\rDated: %3")
        .arg(number, use.accountName, use.date.toString(QStringLiteral("dd-MM-yyyy")));
}

void refuseTakenReceiptNo(const QString &text, int line, const QString &title,
                          platform::Severity severity)
{
    ReceiptNoRefusal refusal(text, line);
    refusal.title = title;
    refusal.severity = severity;
    throw refusal;
}

bool isProposedNumber(const QString &typed, const QString &proposed)
{
    return isReceiptNumber(proposed) && isReceiptNumber(typed) &&
           Money::fromText(typed.trimmed()) == Money::fromText(proposed.trimmed());
}

bool isProposedNumber(const QString &typed, const QStringList &proposals)
{
    return std::any_of(proposals.cbegin(), proposals.cend(),
                       [&](const QString &p) { return isProposedNumber(typed, p); });
}

bool keepsStoredNumber(const QString &typed, const QString &stored)
{
    // Whatever an older program stored (0, 10.5, -3, twelve digits) passes as it is shown; a
    // receipt stored without a number (0, or nothing) shows none.
    const QString t = typed.trimmed();
    const QString s = stored.trimmed();
    if (t.isEmpty())
        return s.isEmpty() || Money::fromText(s).isZero();
    if (t == s)
        return true;
    const bool digits = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); });
    return digits && !s.isEmpty() && Money::fromText(t) == Money::fromText(s);
}

QString savedAsText(const QString &saved, const QVector<RedrawnNumber> &redrawn)
{
    if (redrawn.isEmpty())
        return saved;
    QStringList stored, proposed;
    for (const RedrawnNumber &r : redrawn) {
        stored << r.caption + u' ' + r.stored;
        proposed << r.caption + u' ' + r.proposed;
    }
    return QStringLiteral("%1 as %2: %3 %4 taken at another counter meanwhile.")
        .arg(saved, stored.join(QStringLiteral(", ")), proposed.join(QStringLiteral(", ")),
             redrawn.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

} // namespace receipts
