#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

// Lookups and export text helpers of the returns.
namespace gstreturns {

// Removes ` ~ ! @ # $ % ^ & * ( ) _ \ / , ; : ' [ ] | { } - and blanks from bill, invoice
// and note numbers ("INV/17-18 005" gives "INV1718005"); the point stays.
QString StripSpecialChars(const QString &text);

// The place-of-supply text of a GST state code ("7" or "07" gives "07-Delhi"); empty for a
// code it does not know (28, " 7", "097", "").
QString StateNameFromCode(const QString &code);
// The two-digit form of a code: "7" gives "07"; any other text comes back unchanged.
QString twoDigitStateCode(const QString &code);

// One column of one row, or the empty text when there is no row, the id is Null or the
// value is Null. Column names come from our own code.
QVariant PurchaseTypeField(const QVariant &purchaseTypeId, const QString &column);
QVariant SaleTypeField(const QVariant &saleTypeId, const QString &column);
// No value (an invalid QVariant) for id 0, a Null id or a missing row.
QVariant ItemField(const QVariant &itemId, const QString &column);
QVariant VatSlabField(const QVariant &vatSlabId, const QString &column);

// A document number as the ranges of the returns take it: the last run of digits in its text
// is its number, the texts before and after that run name its series ("GST/24-25/007" is 7
// of the series "GST/24-25/" + ""). A text without digits is a series of its own, unnumbered.
struct DocumentNumber
{
    QString text;
    QString series;
    QString prefix, suffix; // a numbered text's parts before and after its number
    qint64 number = 0;
    bool numbered = false;
};
DocumentNumber documentNumber(const QString &text);
// Numerical order: by series, then number (unnumbered texts after the numbered ones).
bool operator<(const DocumentNumber &a, const DocumentNumber &b);

// The runs of document numbers of one kind, from the numbers in the order the documents were
// made (their keys' order): a run holds numbers of one series, each above the one before;
// a number not above it (a series started again) starts a new run. `from` and `to` are the
// lowest and highest numbers' texts, `total` the numbers of that range (to - from + 1) and
// `issued` the documents of the run, so total - issued are the numbers no document carries.
// An unnumbered text makes a run of its own documents.
struct NumberRun
{
    QString from, to;
    qint64 total = 0, issued = 0;
};
QVector<NumberRun> numberRuns(const QVector<QString> &numbersInOrderMade);

// The same for a period's documents with their dates and the run of numbering each was
// numbered in (a GST bill's restart date, kept with it: `run`, empty while the numbers run on).
// A run holds the documents of one series and one run of numbering, in the order made: a
// document dated before a restart but numbered on with the numbers before it stays with them.
// Two runs of one series and one run of numbering whose ranges overlap but that share no number
// are one run: runs overlap only where a number repeats. `elsewhere` is asked, once for each
// series, for the documents of other periods that carry numbers inside a run's range that none
// of its documents carry. A run is split at such a number when that document is of the same
// financial year (1 April to 31 March) and the same run of numbering as the run: that number was
// issued in another period, not cancelled in this one. Each piece runs from its lowest to its
// highest number.
struct IssuedNumber
{
    QString text;
    QDate date;
    QString run;
};
using NumbersElsewhere = std::function<QVector<IssuedNumber>(
    const QString &prefix, const QString &suffix, const QVector<qint64> &numbers)>;
QVector<NumberRun> numberRuns(const QVector<IssuedNumber> &inOrderMade,
                              const NumbersElsewhere &elsewhere);

// The first, the last, or "first To last" bill number of the documents of one type in a
// period (both days included), in numerical order of the bill numbers; a bill number is
// PurchaseBillNo, or VchNo where that is Null. `extraCondition` is SQL of our own that starts
// with " AND ", with its values in `extraParams`.
enum class SeriesEnd { First, Last, Range };
QString SeriesRange(db::Database &company, const QDate &from, const QDate &to, const QString &type,
                    SeriesEnd end, const QString &extraCondition = {},
                    const db::Params &extraParams = {});

// Opening a document from a return's grid: nothing opens in the returns program.
void ShowVoucher(qint64 voucherId);

// The exported rate of a tax line: the IGST % when it is not 0, else CGST % + SGST %.
double exportedRate(double igst, double cgst, double sgst);

} // namespace gstreturns
