/*
 * Builds the rows and footer of the GST summary, for all regions or for local lines only. The two
 * build functions drive a Builder, which appends rows in the order it is called: for each side,
 * rate rows first, then the summary rows, which also hand back the side's net taxable value and
 * net tax. finish comes last and turns those four figures into the footer. Amounts are summed
 * exactly in groupedSums, rounded to whole paise once, and from there added and subtracted as
 * integers.
 */
#include "gstreturns/GstSummary.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/ExactSums.h"
#include "gstreturns/FormatValue.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace gstreturns {

namespace {

// The five amounts of one document type, in paise, each rounded as it was read.
struct Amounts
{
    qint64 taxable = 0, igst = 0, cgst = 0, sgst = 0, cess = 0;
};

// Receives a finished sum, not a single line, so each total is rounded once however many lines it
// covers. A sum over no lines is Null and counts as 0.
qint64 working(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? 0 : toPaise(v.toDouble(), Rounding::HalfEven);
}

// A working value as its "0.00" text, and a sum or difference of them as a plain number.
QString text(qint64 paise)
{
    return paiseText(paise);
}

QString number(qint64 paise)
{
    return data::Money::ratio(paise, 100).toText();
}

// Reads the row the recordset stands on without moving it, so it serves both a one-row result and
// the loops that walk the rate groups. The names must be those sumNames gives.
Amounts readAmounts(const db::Recordset &rs)
{
    if (rs.isEmpty())
        return {};
    Amounts a;
    a.taxable = working(rs.value(QStringLiteral("a")));
    a.igst = working(rs.value(QStringLiteral("b")));
    a.cgst = working(rs.value(QStringLiteral("c")));
    a.sgst = working(rs.value(QStringLiteral("d")));
    a.cess = working(rs.value(QStringLiteral("e")));
    return a;
}

// The five amounts of a line, summed exactly under the names a to e.
const QString SummaryAmountColumns =
    QStringLiteral("TaxableAmt, IGSTAmount, CGSTAmount, SGSTAmount, AdditionalTaxAmount");

// Keys come first, as groupedSums expects, and a to e follow the order of SummaryAmountColumns: a
// is the taxable value and e the cess. Changing one order without the other would swap amounts
// silently.
QStringList sumNames(const QStringList &keys)
{
    return keys + QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e")};
}

// The two TransactionType values that make up one side of the summary; the net columns are the
// documents less the returns.
struct Side
{
    QString documents; // "Purchase" or "Sale"
    QString returns;   // "Purchase Return" or "Sale Return"
};

// Collects the rows of one summary. It holds the database by reference, so the company must
// outlive it, and rows are only ever appended, so a second summary needs a new Builder.
class Builder
{
public:
    Builder(db::Database &company, const Period &period, bool localOnly)
        : m_company(company), m_period(period), m_local(localOnly)
    {}

    // The sums of one document type's GST lines of the period under `condition`.
    Amounts sums(const QString &type, const QString &condition, const db::Params &values = {})
    {
        // The upper bound is the day after the period, compared with "<", so an entry carrying a
        // time on the last day still counts: a period to 30 April takes all before 1 May.
        // `condition` is appended to the WHERE clause, so it must be empty or start with " AND",
        // and its marks are bound after these three.
        db::Params params{m_period.from, m_period.to.addDays(1), type};
        params += values;
        return readAmounts(groupedSums(
            m_company,
            QStringLiteral("SELECT %1 FROM VAT WHERE EntryDate >= ? AND EntryDate < ? AND "
                           "TransactionType = ? AND TaxSystem = 'GST'%2")
                .arg(SummaryAmountColumns, condition),
            params, 0, sumNames({})));
    }

    // One rate row per SGST and CGST pair of the side's local lines; an empty rate counts
    // as 0.
    void localRateRows(const Side &side)
    {
        // The rates listed are those found on the side's documents. The returns are looked up
        // afterwards for each pair, while the "Total" row counts returns whatever their rate.
        db::Recordset rs = groupedSums(
            m_company,
            QStringLiteral("SELECT Coalesce(SGSTPercentage, 0), Coalesce(CGSTPercentage, 0), %1 "
                           "FROM VAT WHERE EntryDate >= ? AND EntryDate < ? AND "
                           "TransactionType = ? AND TaxSystem = 'GST' AND Region = 'Local'")
                .arg(SummaryAmountColumns),
            {m_period.from, m_period.to.addDays(1), side.documents}, 2,
            sumNames({QStringLiteral("s"), QStringLiteral("r")}));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QVariant s = rs.value(QStringLiteral("s")), c = rs.value(QStringLiteral("r"));
            const Amounts own = readAmounts(rs);
            // Uses the same Coalesce as the grouping, so returns with an empty rate match the row
            // for 0. The values are bound in the order of the marks, SGST before CGST.
            const Amounts ret =
                sums(side.returns,
                     QStringLiteral(" AND Region = 'Local' AND Coalesce(SGSTPercentage, 0) = ? "
                                    "AND Coalesce(CGSTPercentage, 0) = ?"),
                     {s, c});
            // Rates that print as 9 and 9 make "@ 9 + 9 %", or "@ 9 + 9" in the local summary.
            QString label =
                QStringLiteral("@ ") + plainText(s) + QStringLiteral(" + ") + plainText(c);
            if (!m_local)
                label += QStringLiteral(" %");
            // Thirteen cells in the order of gstSummaryColumns: the label, then four each for
            // documents, returns and net. IGST and CGST share one cell, so they are added before
            // formatting.
            m_rows << QStringList{label,
                                  text(own.taxable),
                                  number(own.igst + own.cgst),
                                  text(own.sgst),
                                  cess(text(own.cess)),
                                  text(ret.taxable),
                                  number(ret.igst + ret.cgst),
                                  text(ret.sgst),
                                  cess(text(ret.cess)),
                                  number(own.taxable - ret.taxable),
                                  number(own.igst + own.cgst - ret.igst - ret.cgst),
                                  number(own.sgst - ret.sgst),
                                  cess(number(own.cess - ret.cess))};
        }
    }

    // One rate row per IGST rate of the side's interstate lines.
    void interstateRateRows(const Side &side)
    {
        // Works as localRateRows does, but with a single rate as the key and lines of Region
        // 'Central'. Only the full summary calls it, so cess is written without the local check.
        db::Recordset rs = groupedSums(
            m_company,
            QStringLiteral("SELECT Coalesce(IGSTPercentage, 0), %1 FROM VAT WHERE "
                           "EntryDate >= ? AND EntryDate < ? AND TransactionType = ? AND "
                           "TaxSystem = 'GST' AND Region = 'Central'")
                .arg(SummaryAmountColumns),
            {m_period.from, m_period.to.addDays(1), side.documents}, 1,
            sumNames({QStringLiteral("i")}));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QVariant i = rs.value(QStringLiteral("i"));
            const Amounts own = readAmounts(rs);
            const Amounts ret = sums(side.returns,
                                     QStringLiteral(" AND Region = 'Central' AND "
                                                    "Coalesce(IGSTPercentage, 0) = ?"),
                                     {i});
            // The empty cells hold the SGST places, so that cess stays under its own heading.
            m_rows << QStringList{QStringLiteral("@ ") + plainText(i) + QStringLiteral(" %"),
                                  text(own.taxable),
                                  text(own.igst),
                                  QString(),
                                  text(own.cess),
                                  text(ret.taxable),
                                  text(ret.igst),
                                  QString(),
                                  text(ret.cess),
                                  number(own.taxable - ret.taxable),
                                  number(own.igst - ret.igst),
                                  QString(),
                                  number(own.cess - ret.cess)};
        }
    }

    // The separator, "Taxable", "Non Taxable", "Total" and separator rows of a side; the
    // side's net taxable value and net tax come from its "Total" row.
    void summaryRows(const Side &side, qint64 *netTaxable, qint64 *netTax)
    {
        separator();
        // The full summary puts no limit on the region, so its summary rows cover local and
        // interstate lines together.
        const QString region = m_local ? QStringLiteral(" AND Region = 'Local'") : QString();
        // "Total" has no flag and is queried by itself, not added up from the two rows above it: a
        // line whose InputTaxCredit is neither Y nor N counts in "Total" alone.
        const struct
        {
            const char *label;
            const char *flag;
        } rows[] = {{"Taxable", "Y"}, {"Non Taxable", "N"}, {"Total", nullptr}};
        for (const auto &r : rows) {
            QString condition = region;
            db::Params values;
            if (r.flag) {
                condition += QStringLiteral(" AND InputTaxCredit = ?");
                values << QString::fromLatin1(r.flag);
            }
            const Amounts own = sums(side.documents, condition, values);
            const Amounts ret = sums(side.returns, condition, values);
            const qint64 netIgstCgst = own.igst + own.cgst - ret.igst - ret.cgst;
            m_rows << QStringList{QString::fromLatin1(r.label),
                                  text(own.taxable),
                                  number(own.igst + own.cgst),
                                  text(own.sgst),
                                  cess(text(own.cess)),
                                  text(ret.taxable),
                                  number(ret.igst + ret.cgst),
                                  text(ret.sgst),
                                  cess(text(ret.cess)),
                                  number(own.taxable - ret.taxable),
                                  m_local ? number(netIgstCgst) : text(netIgstCgst),
                                  number(own.sgst - ret.sgst),
                                  cess(number(own.cess - ret.cess))};
            // Only the "Total" row sets the outputs. With documents of 900 IGST/CGST, 900 SGST and
            // 100 cess against returns of 90, 90 and 10, the net tax is 810 + 810 + 90 = 1710 in
            // the full summary and 1620 in the local one, which leaves cess out.
            if (!r.flag) {
                *netTaxable = own.taxable - ret.taxable;
                *netTax = netIgstCgst + own.sgst - ret.sgst;
                if (!m_local)
                    *netTax += own.cess - ret.cess;
            }
        }
        separator();
    }

    // A heading or, with a single space, a blank row; it has one cell only, so code reading the
    // rows cannot count on thirteen.
    void line(const QString &text) { m_rows << QStringList{text}; }

    void separator()
    {
        QStringList cells{QStringLiteral("-----------")};
        for (int i = 0; i < 9; ++i)
            cells << QStringLiteral("------------");
        m_rows << cells;
    }

    // The positions in the footer match gstSummaryFooterCaptions and must change together with it.
    GstSummary finish(qint64 inTaxable, qint64 inTax, qint64 outTaxable, qint64 outTax)
    {
        GstSummary s;
        s.rows = m_rows;
        auto grouped = [](qint64 paise) { return paiseText(paise, true); };
        s.footer[0] = grouped(inTaxable);
        s.footer[1] = grouped(inTax);
        s.footer[2] = grouped(outTaxable);
        s.footer[3] = grouped(outTax);
        // Output tax of 180.00 against input tax of 250.00 gives -70.00, shown as a credit of
        // 70.00 in the last cell. A difference of zero goes to the deposit cell; only one of the
        // two is filled.
        const qint64 difference = outTax - inTax;
        if (difference >= 0)
            s.footer[4] = grouped(difference);
        else
            s.footer[5] = grouped(-difference);
        return s;
    }

private:
    // The local summary reads no cess: its cells stay empty.
    QString cess(const QString &value) const { return m_local ? QString() : value; }

    db::Database &m_company;
    Period m_period;
    // Set for the local summary: it limits the summary rows to local lines, blanks the cess cells,
    // keeps cess out of the net tax and drops the percent sign from the labels.
    bool m_local;
    QVector<QStringList> m_rows;
};

// These texts are compared with the TransactionType column, so they must match the stored spelling
// exactly.
const Side Input{QStringLiteral("Purchase"), QStringLiteral("Purchase Return")};
const Side Output{QStringLiteral("Sale"), QStringLiteral("Sale Return")};

} // namespace

QVector<GridColumn> gstSummaryColumns()
{
    QVector<GridColumn> columns;
    GridColumn details;
    details.caption = QStringLiteral("Details");
    details.width = 2000;
    details.wrap = false;
    columns << details;
    // Three groups of four, for documents, returns and net. The repeated captions are told apart
    // only by position, so this order must follow the cells the Builder writes.
    const char *const captions[] = {"Sale/Prch Amt", "IGST/CGST", "SGST", "Cess",
                                    "Ret. Amt",      "IGST/CGST", "SGST", "Cess",
                                    "Net Amt.",      "IGST/CGST", "SGST", "Cess"};
    for (const char *caption : captions) {
        GridColumn c;
        c.caption = QString::fromLatin1(caption);
        c.width = 1200;
        c.align = Align::Right;
        c.numeric = true;
        columns << c;
    }
    return columns;
}

// The order is that of the footer cells finish fills; the last two are alternatives, depending on
// which tax is larger.
QStringList gstSummaryFooterCaptions()
{
    return {QStringLiteral("Total Purchase Amount"),
            QStringLiteral("Total Input GST"),
            QStringLiteral("Total Sale Amount"),
            QStringLiteral("Total Output GST"),
            QStringLiteral("GST to be deposited (if Any)"),
            QStringLiteral("Input Tax Credit (if any)")};
}

GstSummary buildGstSummary(db::Database &company, const Period &period)
{
    // The calls below set the order of the rows on the grid. Each side's summaryRows must run
    // before finish, which would otherwise get zeros for that side.
    Builder b(company, period, false);
    qint64 inTaxable = 0, inTax = 0, outTaxable = 0, outTax = 0;
    b.line(QStringLiteral("Input GST (Local)"));
    b.localRateRows(Input);
    b.line(QStringLiteral(" "));
    b.line(QStringLiteral("Input GST (Interstate)"));
    b.interstateRateRows(Input);
    b.summaryRows(Input, &inTaxable, &inTax);
    b.line(QStringLiteral(" "));
    b.line(QStringLiteral("Output GST (Local)"));
    b.localRateRows(Output);
    b.line(QStringLiteral(" "));
    b.line(QStringLiteral("Output GST (Interstate)"));
    b.interstateRateRows(Output);
    b.summaryRows(Output, &outTaxable, &outTax);
    b.line(QStringLiteral(" "));
    return b.finish(inTaxable, inTax, outTaxable, outTax);
}

GstSummary buildLocalGstSummary(db::Database &company, const Period &period)
{
    // No interstate rows are asked for, and the flag limits the summary rows to local lines too,
    // so the footer is drawn from the same lines as the rate rows and their returns.
    Builder b(company, period, true);
    qint64 inTaxable = 0, inTax = 0, outTaxable = 0, outTax = 0;
    b.line(QStringLiteral("Input Local"));
    b.localRateRows(Input);
    b.summaryRows(Input, &inTaxable, &inTax);
    b.line(QStringLiteral(" "));
    b.line(QStringLiteral("Output GST (Local)"));
    b.localRateRows(Output);
    b.summaryRows(Output, &outTaxable, &outTax);
    b.line(QStringLiteral(" "));
    return b.finish(inTaxable, inTax, outTaxable, outTax);
}

} // namespace gstreturns
