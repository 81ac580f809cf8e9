/*
 * Looks up state names and single fields of master records, and works out which bill numbers a
 * period used. documentNumber splits a bill number into series and number, and both numberRuns and
 * SeriesRange rest on that split to decide which bills belong together. numberRuns works in steps
 * that depend on their order: it collects rising runs as the documents were made, joins runs that
 * interleave, asks the caller who else carries the numbers still lacking, and splits the runs at
 * those.
 */
#include "gstreturns/ReturnLookups.h"

#include "data/Databases.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace gstreturns {

QString StripSpecialChars(const QString &text)
{
    static const QString removed = QStringLiteral("`~!@#$%^&*()_\\/,;:'[]|{}- ");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!removed.contains(c))
            out += c;
    }
    return out;
}

namespace {

const QHash<QString, QString> &stateNames()
{
    // Built on the first call and kept; the value carries its code, so "07" gives "07-Delhi".
    static const QHash<QString, QString> names = [] {
        const char *const table[][2] = {{"01", "Jammu & Kashmir"},
                                        {"02", "Himachal Pradesh"},
                                        {"03", "Punjab"},
                                        {"04", "Chandigarh"},
                                        {"05", "Uttarakhand"},
                                        {"06", "Haryana"},
                                        {"07", "Delhi"},
                                        {"08", "Rajasthan"},
                                        {"09", "Uttar Pradesh"},
                                        {"10", "Bihar"},
                                        {"11", "Sikkim"},
                                        {"12", "Arunachal Pradesh"},
                                        {"13", "Nagaland"},
                                        {"14", "Manipur"},
                                        {"15", "Mizoram"},
                                        {"16", "Tripura"},
                                        {"17", "Meghalaya"},
                                        {"18", "Assam"},
                                        {"19", "West Bengal"},
                                        {"20", "Jharkhand"},
                                        {"21", "Odisha"},
                                        {"22", "Chhattisgarh"},
                                        {"23", "Madhya Pradesh"},
                                        {"24", "Gujarat"},
                                        {"25", "Daman & Diu"},
                                        {"26", "Dadra & Nagar Haveli"},
                                        {"27", "Maharashtra"},
                                        {"29", "Karnataka"},
                                        {"30", "Goa"},
                                        {"31", "Lakshdweep"},
                                        {"32", "Kerala"},
                                        {"33", "Tamil Nadu"},
                                        {"34", "Pondicherry"},
                                        {"35", "Andaman & Nicobar Islands"},
                                        {"36", "Telengana"},
                                        {"37", "Andhra Pradesh"},
                                        {"97", "Other Territory"}};
        QHash<QString, QString> h;
        for (const auto &row : table)
            h.insert(QLatin1String(row[0]),
                     QLatin1String(row[0]) + QLatin1Char('-') + QLatin1String(row[1]));
        return h;
    }();
    return names;
}

// The table and key are fixed names given by the wrappers below, the column goes through quoteName
// and the id is bound. noValue decides the answer when no record is found: an invalid QVariant for
// items and VAT slabs, an empty text for purchase and sale types. A record that is found but holds
// NULL gives an empty text in both cases.
QVariant fieldOf(const char *table, const char *key, const QVariant &id, const QString &column,
                 bool noValue)
{
    const QVariant empty = noValue ? QVariant() : QVariant(QString());
    if (id.isNull() || !id.isValid() || (noValue && id.toLongLong() == 0))
        return empty;
    const db::Recordset rs = data::CompanyDb().query(
        QStringLiteral("SELECT %1 AS a FROM %2 WHERE %3 = ?")
            .arg(db::quoteName(column), QLatin1String(table), QLatin1String(key)),
        {id});
    if (rs.isEmpty())
        return empty;
    const QVariant v = rs.value(0);
    return v.isNull() ? QVariant(QString()) : v;
}

} // namespace

QString twoDigitStateCode(const QString &code)
{
    // Only a lone 1 to 9 is padded; "0", letters and a code with blanks around it come back
    // unchanged, so trimming is left to the caller.
    if (code.size() == 1 && code.at(0) >= QLatin1Char('1') && code.at(0) <= QLatin1Char('9'))
        return QLatin1Char('0') + code;
    return code;
}

QString StateNameFromCode(const QString &code)
{
    return stateNames().value(twoDigitStateCode(code));
}

QVariant PurchaseTypeField(const QVariant &purchaseTypeId, const QString &column)
{
    return fieldOf("PurchaseType", "PurchaseTypeID", purchaseTypeId, column, false);
}

QVariant SaleTypeField(const QVariant &saleTypeId, const QString &column)
{
    return fieldOf("SaleType", "SaleTypeID", saleTypeId, column, false);
}

QVariant ItemField(const QVariant &itemId, const QString &column)
{
    return fieldOf("Items", "ItemID", itemId, column, true);
}

QVariant VatSlabField(const QVariant &vatSlabId, const QString &column)
{
    return fieldOf("VATSlab", "VATSlabID", vatSlabId, column, true);
}

// The last group of digits is the number: "GST/24-25/0107A" gives prefix "GST/24-25/", number 107
// and suffix "A". The leading zero is lost from the number, but text keeps the bill number as
// written.
DocumentNumber documentNumber(const QString &text)
{
    DocumentNumber n;
    n.text = text;
    // Most numbers are plain digits: read without the copies of their parts, as below.
    if (!text.isEmpty() && text.size() <= 15) {
        qint64 number = 0;
        bool digits = true;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digits = false;
                break;
            }
            number = number * 10 + (c.unicode() - '0');
        }
        if (digits) {
            static const QString plainSeries(QChar(0x1f));
            n.series = plainSeries;
            n.number = number;
            n.numbered = true;
            return n;
        }
    }
    qsizetype end = text.size();
    while (end > 0 && !text.at(end - 1).isDigit())
        --end;
    qsizetype start = end;
    while (start > 0 && text.at(start - 1).isDigit())
        --start;
    if (start == end) {
        n.series = text;
        return n;
    }
    // At most 15 digits are the number; any before them belong to the series.
    start = std::max(start, end - 15);
    bool ok = false;
    const qint64 number = text.mid(start, end - start).toLongLong(&ok);
    if (!ok) {
        n.series = text;
        return n;
    }
    n.prefix = text.left(start);
    n.suffix = text.mid(end);
    // The separator keeps prefix "A" with suffix "B" apart from prefix "AB" without one, and both
    // apart from the digitless text "AB".
    n.series = n.prefix + QChar(0x1f) + n.suffix;
    n.number = number;
    n.numbered = true;
    return n;
}

// Within a series numbers compare by value, so 9 comes before 10. "7" and "007" have the same
// series and number, so the text settles their order.
bool operator<(const DocumentNumber &a, const DocumentNumber &b)
{
    if (a.series != b.series)
        return a.series < b.series;
    if (a.numbered != b.numbered)
        return a.numbered;
    if (a.number != b.number)
        return a.number < b.number;
    return a.text < b.text;
}

QVector<NumberRun> numberRuns(const QVector<QString> &numbersInOrderMade)
{
    QVector<IssuedNumber> documents;
    documents.reserve(numbersInOrderMade.size());
    for (const QString &text : numbersInOrderMade)
        documents.append({text, QDate(), QString()});
    return numberRuns(documents, {});
}

namespace documentRuns {

// The first day of the financial year (1 April to 31 March) a day falls in.
QDate financialYearStart(const QDate &day)
{
    // Undated documents get an empty year in eraKey, so they share an era within a run of
    // numbering.
    if (!day.isValid())
        return QDate();
    // 31 March 2025 gives 1 April 2024; 1 April 2025 gives itself.
    return QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
}

// The stretch of numbering a document belongs to: its financial year and its run of
// numbering, as "yyyyMMdd" + run.
QString eraKey(const QDate &date, const QString &run)
{
    return financialYearStart(date).toString(QStringLiteral("yyyyMMdd")) + QChar(0x1e) + run;
}

// Runs lacking more numbers than a shop issues in years are not looked up.
constexpr qint64 WidestLookedUp = 1000000;

struct Run
{
    DocumentNumber series; // the series' prefix and suffix
    QString run;           // the run of numbering it was numbered in
    bool numbered = false;
    std::map<qint64, QString> numbers; // a numbered run's numbers and their texts
    QString text;                      // an unnumbered run's
    qint64 unnumbered = 0;             // its documents
    qint64 last = 0;                   // the number made last
    // A number carried elsewhere splits the run only when its era is among these.
    QSet<QString> eras;

    // low and high may be called on numbered runs only: an unnumbered run's map is empty.
    qint64 low() const { return numbers.begin()->first; }
    qint64 high() const { return numbers.rbegin()->first; }
};

// Bills made in the order 1, 2, 5, 3, 4 first form the runs 1, 2, 5 and 3, 4, which interleave and
// belong together. A number found in both keeps two runs apart, since a run holds each number
// once; so do ranges that do not overlap, such as 5 to 7 and 1 to 3.
bool overlapApart(const Run &a, const Run &b)
{
    if (!a.numbered || !b.numbered || a.series.series != b.series.series || a.run != b.run ||
        a.high() < b.low() || b.high() < a.low())
        return false;
    for (const auto &[number, text] : b.numbers) {
        if (a.numbers.count(number))
            return false;
    }
    return true;
}

// The numbers inside a run's range that none of its documents carry.
void addLacking(const Run &run, std::set<qint64> &lacking)
{
    if (!run.numbered || run.high() - run.low() > WidestLookedUp)
        return;
    auto carried = run.numbers.begin();
    // Both ends are carried, so only the numbers between them are tried: 1, 2, 5 lacks 3 and 4.
    // carried only moves forward and cannot pass the end, because the highest number stays above
    // n.
    for (qint64 n = run.low() + 1; n < run.high(); ++n) {
        while (carried->first < n)
            ++carried;
        if (carried->first != n)
            lacking.insert(n);
    }
}

} // namespace documentRuns

QVector<NumberRun> numberRuns(const QVector<IssuedNumber> &inOrderMade,
                              const NumbersElsewhere &elsewhere)
{
    using namespace documentRuns;
    QVector<Run> runs;
    QHash<QString, int> open; // the run each series is adding to, in each run of numbering
    for (const IssuedNumber &d : inOrderMade) {
        const DocumentNumber n = documentNumber(d.text);
        const QString era = eraKey(d.date, d.run);
        // The key leaves the year out: numbering that goes on past 31 March stays one run, which
        // then holds both eras.
        const QString side = n.series + QChar(0x1e) + d.run;
        const auto at = open.constFind(side);
        if (at != open.cend()) {
            Run &run = runs[*at];
            if (!n.numbered) {
                ++run.unnumbered;
                run.eras.insert(era);
                continue;
            }
            // Gaps are allowed, but a repeated or lower number starts a new run: 1, 2, 3, 1 gives
            // 1 to 3 and a second run of 1.
            if (n.number > run.last) {
                run.numbers.emplace(n.number, n.text);
                run.last = n.number;
                run.eras.insert(era);
                continue;
            }
        }
        open.insert(side, int(runs.size()));
        Run run;
        run.series = n;
        run.run = d.run;
        run.numbered = n.numbered;
        if (n.numbered)
            run.numbers.emplace(n.number, n.text);
        else
            run.unnumbered = 1;
        run.text = n.text;
        run.last = n.number;
        run.eras.insert(era);
        runs.append(run);
    }
    // Runs that overlap without a number in common are one.
    for (bool merged = true; merged;) {
        // Each join restarts the search: removeAt shifts the later indexes, and the wider range
        // may now overlap a run already passed over.
        merged = false;
        for (int a = 0; a < runs.size() && !merged; ++a) {
            for (int b = a + 1; b < runs.size() && !merged; ++b) {
                if (!overlapApart(runs[a], runs[b]))
                    continue;
                runs[a].numbers.insert(runs[b].numbers.begin(), runs[b].numbers.end());
                runs[a].eras.unite(runs[b].eras);
                runs.removeAt(b);
                merged = true;
            }
        }
    }
    // The numbers the runs lack, looked up once for each series, and the eras of the
    // documents of other periods that carry them.
    QHash<QString, QVector<std::pair<qint64, QString>>> carriedElsewhere;
    if (elsewhere) {
        std::map<QString, std::pair<DocumentNumber, std::set<qint64>>> lacking;
        for (const Run &r : runs) {
            auto &series = lacking[r.series.series];
            series.first = r.series;
            addLacking(r, series.second);
        }
        for (const auto &[name, series] : lacking) {
            if (series.second.empty())
                continue;
            const QVector<qint64> numbers(series.second.begin(), series.second.end());
            for (const IssuedNumber &d :
                 elsewhere(series.first.prefix, series.first.suffix, numbers)) {
                // Parsed again so that only this exact series counts: in a lookup for prefix "A",
                // the bill "A1-5" has prefix "A1-" and is dropped.
                const DocumentNumber n = documentNumber(d.text);
                if (n.numbered && n.series == name)
                    carriedElsewhere[name].append({n.number, eraKey(d.date, d.run)});
            }
        }
    }
    QVector<NumberRun> out;
    out.reserve(runs.size());
    for (const Run &r : runs) {
        if (!r.numbered) {
            out.append({r.text, r.text, r.unnumbered, r.unnumbered});
            continue;
        }
        std::set<qint64> splits;
        for (const auto &[number, era] : carriedElsewhere.value(r.series.series)) {
            // The lookup covered the whole series, so a number may come from another run's gap or
            // another year's numbering. It splits this run only when it lies inside the range, is
            // not the run's own and belongs to one of its eras.
            if (number > r.low() && number < r.high() && !r.numbers.count(number) &&
                r.eras.contains(era))
                splits.insert(number);
        }
        // Pieces between the splitting numbers, each from its lowest to its highest number.
        auto split = splits.begin();
        auto first = r.numbers.begin(), last = first;
        qint64 issued = 0;
        // For 1, 2, 5, 6 with 4 carried elsewhere this gives 1 to 2 and 5 to 6, each spanning 2
        // with 2 issued; without the split it is 1 to 6, spanning 6 with 4 issued. The 3 falls in
        // neither piece.
        for (auto it = r.numbers.begin(); it != r.numbers.end(); ++it) {
            // Several splitting numbers can lie in one gap; the first closes the piece, and issued
            // at 0 keeps the others from adding an empty one.
            while (split != splits.end() && *split < it->first) {
                if (issued > 0)
                    out.append(
                        {first->second, last->second, last->first - first->first + 1, issued});
                issued = 0;
                ++split;
            }
            if (issued == 0)
                first = it;
            last = it;
            ++issued;
        }
        if (issued > 0)
            out.append({first->second, last->second, last->first - first->first + 1, issued});
    }
    return out;
}

QString SeriesRange(db::Database &company, const QDate &from, const QDate &to, const QString &type,
                    SeriesEnd end, const QString &extraCondition, const db::Params &extraParams)
{
    // The end is the day after the last one, exclusive, so entries with a time on the last day are
    // included.
    db::Params params{type, from, to.addDays(1)};
    // extraCondition joins the SQL text as it stands, so it has to start with " AND ", and its
    // values follow the three above in the order of its placeholders.
    params += extraParams;
    const db::Recordset rs = company.query(
        QStringLiteral("SELECT PurchaseBillNo, VchNo FROM Voucher WHERE TransactionType = ? "
                       "AND EntryDate >= ? AND EntryDate < ?") +
            extraCondition + QStringLiteral(" ORDER BY VoucherID"),
        params);
    if (rs.isEmpty())
        return QString();
    std::optional<DocumentNumber> first, last;
    for (int row = 0; row < rs.recordCount(); ++row) {
        const QVariant bill = rs.at(row, QStringLiteral("PurchaseBillNo"));
        const DocumentNumber n = documentNumber(
            db::variantText(bill.isNull() ? rs.at(row, QStringLiteral("VchNo")) : bill));
        // Compared here rather than by the query, so that bill 9 comes before 10. With several
        // series the two ends can differ in series, as in "A1 To B3".
        if (!first || n < *first)
            first = n;
        if (!last || *last < n)
            last = n;
    }
    switch (end) {
    case SeriesEnd::First:
        return first->text;
    case SeriesEnd::Last:
        return last->text;
    case SeriesEnd::Range:
        break;
    }
    return first->text + QStringLiteral(" To ") + last->text;
}

void ShowVoucher(qint64) {}

double exportedRate(double igst, double cgst, double sgst)
{
    // Integrated tax alone is the rate when there is any; otherwise the other two add up, 9 and 9
    // giving 18.
    return igst != 0 ? igst : cgst + sgst;
}

} // namespace gstreturns
