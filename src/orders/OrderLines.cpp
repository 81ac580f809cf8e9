/*
 * Turns an order's lines between cell texts and typed records, checks their figures and keeps the
 * working list. Entry texts and grid rows go through checkLineEntry, then garmentLineOf and
 * addLine make them a GarmentLine; the list rows and takeBackGarmentLine turn that record back
 * into text. The checks throw platform::Refusal at the first figure that fails and change nothing.
 * OrderLines itself checks no figures, so a caller runs the checks before addLine. Its row indexes
 * are positions in m_lines, and a job row's index is resolved by counting jobs line by line.
 */
#include "orders/OrderLines.h"

#include "data/Money.h"
#include "data/TextHelpers.h"
#include "platform/core/Refusal.h"

namespace orders {

using data::Money;

namespace {

// Ids travel through the lists and entry fields as text, so they are read by way of Money, rounded
// to a whole number, then cut to an integer. Text that is no number gives 0, which the panel
// treats as no id.
qint64 idOf(const QString &text)
{
    return qint64(Money::fromText(text).rounded(0).toDouble());
}

} // namespace

QString numberText(const QString &text)
{
    return Money::fromText(text).toText();
}

namespace {

// Pairs a grid column with the caption a refusal shows for it. Both checkJobRow and
// checkGarmentLine walk the one table, so a figure added there is checked for typed rows and for
// stored lines alike.
struct LineAmount
{
    int column;
    const char *caption; // as the job grid heads it
};

// The figures of a job grid row: each 0 or more and within the shared amount cap.
const LineAmount JobRowAmounts[] = {
    {ColQty, "Qty"},
    {ColRate, "Rate"},
    {ColValue, "Value"},
    {ColDiscountPercent, "D.%"},
    {ColDiscount, "Disc."},
    {ColTaxable, "Taxable"},
    {ColTax, "Tax"},
    {ColNetAmount, "Net Amt"},
    {ColSgstAmount, "SGSTAmt"},
    {ColCgstAmount, "CGSTAmt"},
    {ColIgstAmount, "IGSTAmt"},
    {ColAdditionalTaxAmount, "AdditionalTaxAmt"},
};

// Every amount of a line and of its jobs is 0 or more: no line, job or bill goes below 0.
void checkLineAmount(const QString &text, const char *caption, const QString &item)
{
    data::checkedAmount(text, QStringLiteral("%1 of %2").arg(QLatin1String(caption), item));
}

// The garment line's own amounts: its amount, discount and amount after the discount.
void checkLineFigures(const QString &item, const QString &basic, const QString &rate,
                      const QString &discount, const QString &subtotal)
{
    checkLineAmount(basic, "Net Amt", item);
    checkLineAmount(rate, "Disc. %", item);
    checkLineAmount(discount, "Disc. Amt", item);
    checkLineAmount(subtotal, "Net Amt", item);
}

// A discount of a line or of a job, past its percentage and its amount checks.
void checkJobDiscount(const JobLine &job)
{
    checkLineDiscount(job.value, job.discountPercent, job.discount);
}

[[noreturn]] void refusePieces(const QString &item)
{
    throw platform::Refusal(QStringLiteral("Qty of %1 must be more than 0.").arg(item), QString(),
                            platform::Severity::Exclamation);
}

} // namespace

void checkLineDiscount(const Money &basic, const Money &percent, const Money &discount)
{
    if (percent > Money(100))
        throw platform::Refusal(QStringLiteral("Disc % cannot be more than 100."), QString(),
                                platform::Severity::Exclamation);
    // Equal is allowed: 500 off 500 leaves 0, while 500.01 is refused. The test for more than 0
    // lets a discount of 0 through even on an amount below 0, which the amount checks then report
    // under its own caption.
    if (discount > Money() && discount > basic)
        throw platform::Refusal(QStringLiteral("Disc. cannot be more than the Basic Amt."),
                                QString(), platform::Severity::Exclamation);
}

void checkJobRow(const JobRow &row, const QString &item)
{
    for (const LineAmount &a : JobRowAmounts)
        checkLineAmount(row[a.column], a.caption, item);
}

void checkLineQuantity(const LineEntry &e)
{
    if (!data::isPlainNumber(e.qty) || Money::fromText(e.qty) <= Money())
        refusePieces(e.itemName);
}

void checkLineQuantity(const GarmentLine &g)
{
    if (g.qty <= Money())
        refusePieces(g.itemName);
}

void checkItemTags(const QString &item, const Money &tagsPerPiece)
{
    // Comparing the figure with itself rounded finds fractions: 2.5 differs from its whole-number
    // rounding and is refused, while 0, 2 and 99 pass.
    if (tagsPerPiece < Money() || tagsPerPiece > Money(99) ||
        tagsPerPiece != tagsPerPiece.rounded(0))
        throw platform::Refusal(
            QStringLiteral("No. of Tags of %1 must be a whole number from 0 to 99.").arg(item),
            QString(), platform::Severity::Exclamation);
}

void checkLineEntry(const LineEntry &e, const QList<JobRow> &grid)
{
    // The pieces and tags go first, so an empty quantity is refused in its own words and not by
    // the general amount check. The first refusal ends the whole check, which makes this order the
    // order in which the user hears of them.
    checkLineQuantity(e);
    checkItemTags(e.itemName, Money::fromText(e.noOfTags));
    checkLineAmount(e.qty, "Qty", e.itemName);
    // The discounts first: one past its bound would otherwise be reported as the amounts
    // below 0 it works out to. Only the jobs the line keeps: a row of no pieces is dropped
    // when the line is added.
    for (const JobRow &row : grid)
        if (!Money::fromText(row[ColQty]).isZero())
            checkJobDiscount(jobLineOf(row));
    // The discount is rounded as garmentLineOf rounds it, so the figure compared here is the one
    // the line will store.
    checkLineDiscount(Money::fromText(e.basicAmount), Money::fromText(e.discountRate),
                      Money::fromText(e.discountAmt).roundedAway(2));
    checkLineFigures(e.itemName, e.basicAmount, e.discountRate, e.discountAmt, e.subtotal);
    for (const JobRow &row : grid)
        checkJobRow(row, e.itemName);
}

void checkGarmentLine(const GarmentLine &g, const LineCaptions &captions)
{
    const auto check = [&](const Money &amount, const char *caption) {
        data::checkAmount(amount,
                          QStringLiteral("%1 of %2").arg(QLatin1String(caption), g.itemName));
    };
    checkLineQuantity(g);
    check(g.qty, "Qty");
    // The discounts first, as at Add.
    for (const JobLine &job : g.jobs)
        checkJobDiscount(job);
    checkLineDiscount(g.basicAmount, g.discountRate, g.discountAmt.roundedAway(2));
    check(g.basicAmount, captions.basicAmount);
    check(g.discountRate, captions.discountRate);
    check(g.discountAmt, captions.discountAmt);
    check(g.subtotal, captions.subtotal);
    for (const JobLine &job : g.jobs) {
        // The job is turned back into a grid row only so that the shared column table can be
        // walked; each cell is then read as Money again.
        const JobRow row = jobRowOf(job);
        for (const LineAmount &a : JobRowAmounts)
            check(Money::fromText(row[a.column]), a.caption);
    }
}

namespace {

// Gives the record member behind a grid column, so that jobLineOf and jobRowOf can copy the
// figures in one loop each and stay mirror images. The id and name columns are no Money and give a
// null member pointer. The loops use the result untested, so each column from ColQty up to
// JobColumnCount needs a case here; a new grid column without one would make them use a null
// pointer.
Money JobLine::*jobAmount(int column)
{
    switch (column) {
    case ColQty:
        return &JobLine::qty;
    case ColRate:
        return &JobLine::rate;
    case ColValue:
        return &JobLine::value;
    case ColDiscountPercent:
        return &JobLine::discountPercent;
    case ColDiscount:
        return &JobLine::discount;
    case ColTaxable:
        return &JobLine::taxable;
    case ColTax:
        return &JobLine::tax;
    case ColNetAmount:
        return &JobLine::netAmount;
    case ColSgstPercent:
        return &JobLine::sgstPercent;
    case ColSgstAmount:
        return &JobLine::sgstAmount;
    case ColCgstPercent:
        return &JobLine::cgstPercent;
    case ColCgstAmount:
        return &JobLine::cgstAmount;
    case ColIgstPercent:
        return &JobLine::igstPercent;
    case ColIgstAmount:
        return &JobLine::igstAmount;
    case ColAdditionalTaxPercent:
        return &JobLine::additionalPercent;
    case ColAdditionalTaxAmount:
        return &JobLine::additionalAmount;
    default:
        return nullptr;
    }
}

} // namespace

JobLine jobLineOf(const JobRow &row)
{
    JobLine job;
    job.jobId = idOf(row[ColId]);
    job.jobName = row[ColJob];
    // An unreadable cell becomes 0 here without a word; it is checkJobRow, working on the texts,
    // that refuses it.
    for (int c = ColQty; c < JobColumnCount; ++c)
        job.*jobAmount(c) = Money::fromText(row[c]);
    return job;
}

JobRow jobRowOf(const JobLine &job)
{
    JobRow row;
    row[ColId] = QString::number(job.jobId);
    row[ColJob] = job.jobName;
    for (int c = ColQty; c < JobColumnCount; ++c)
        row[c] = (job.*jobAmount(c)).toText();
    return row;
}

QStringList garmentListRow(const GarmentLine &g)
{
    // The order must follow GarmentColumn, because the panel reads the TransactionID back from the
    // row's last cell when a line is deleted.
    return {g.qty.toText(),
            QString::number(g.itemId),
            g.itemName,
            g.colour,
            g.remarks,
            g.basicAmount.toFixed(),
            g.discountRate.toFixed(),
            g.discountAmt.toFixed(),
            g.subtotal.toFixed(),
            g.noOfTags.toText(),
            QString::number(g.transactionId)};
}

QStringList jobListRow(const GarmentLine &g, const JobLine &j)
{
    // The cells are 5 line figures, grid 0-4, 6 line figures, then grid 5-17: 5 + 5 + 6 + 13 makes
    // the 29 of JobLineColumnCount. So grid column 5 lands at 16, JGridFirstTax.
    QStringList row{g.qty.toText(), QString::number(g.itemId), g.itemName, g.colour, g.remarks};
    const JobRow cells = jobRowOf(j);
    for (int c = ColId; c <= ColValue; ++c)
        row << cells[c];
    row << g.basicAmount.toText() << g.discountRate.toText() << g.discountAmt.toText()
        << g.subtotal.toText() << g.noOfTags.toText() << QString::number(g.transactionId);
    for (int c = ColDiscountPercent; c < JobColumnCount; ++c)
        row << cells[c];
    return row;
}

void OrderLines::clear()
{
    m_lines.clear();
}

QList<QStringList> OrderLines::garmentLines() const
{
    QList<QStringList> rows;
    for (const GarmentLine &g : m_lines)
        rows.append(garmentListRow(g));
    return rows;
}

QList<QStringList> OrderLines::jobLines() const
{
    QList<QStringList> rows;
    for (const GarmentLine &g : m_lines)
        for (const JobLine &j : g.jobs)
            rows.append(jobListRow(g, j));
    return rows;
}

GarmentLine garmentLineOf(const LineEntry &e, const QList<JobRow> &grid)
{
    GarmentLine g;
    g.qty = Money::fromText(e.qty);
    g.itemId = idOf(e.itemId);
    g.itemName = e.itemName;
    g.colour = e.colour;
    g.remarks = e.remarks;
    g.basicAmount = Money::fromText(e.basicAmount);
    g.discountRate = Money::fromText(e.discountRate);
    g.discountAmt = Money::fromText(e.discountAmt).roundedAway(2); // money: to the paisa
    g.subtotal = Money::fromText(e.subtotal);
    g.noOfTags = Money::fromText(e.noOfTags);
    g.transactionId = idOf(e.transactionId);
    for (const JobRow &row : grid)
        if (!Money::fromText(row[ColQty]).isZero())
            g.jobs.append(jobLineOf(row));
    return g;
}

void OrderLines::addLine(const LineEntry &e, const QList<JobRow> &grid)
{
    const GarmentLine g = garmentLineOf(e, grid);
    // A line still listed under the same id gives its jobs up to this one.
    for (GarmentLine &other : m_lines)
        if (other.transactionId == g.transactionId)
            other.jobs.clear();
    // Appended after the loop above: the new line has the same id and would otherwise lose its own
    // jobs along with the old one's.
    m_lines.append(g);
}

int OrderLines::lineOfJobRow(int index) const
{
    if (index < 0)
        return -1;
    // The index is counted down by each line's jobs. With lines of 2, 0 and 3 jobs, row 2 passes
    // the first line and becomes 0, passes the empty second, since 0 is not below 0, and falls in
    // the third, so the result is 2.
    for (int i = 0; i < m_lines.size(); ++i) {
        if (index < m_lines.at(i).jobs.size())
            return i;
        index -= int(m_lines.at(i).jobs.size());
    }
    return -1;
}

void OrderLines::removeGarmentLine(int index)
{
    // The -1 of lineOfJobRow ends here without effect, so removeByJobLine needs no check of its
    // own.
    if (index >= 0 && index < m_lines.size())
        m_lines.removeAt(index);
}

void OrderLines::removeByJobLine(int index)
{
    removeGarmentLine(lineOfJobRow(index));
}

QList<JobRow> OrderLines::jobsOfGarmentLine(int index) const
{
    QList<JobRow> rows;
    if (index >= 0 && index < m_lines.size())
        for (const JobLine &j : m_lines.at(index).jobs)
            rows.append(jobRowOf(j));
    return rows;
}

QList<JobRow> OrderLines::jobsOfJobLine(int index) const
{
    return jobsOfGarmentLine(lineOfJobRow(index));
}

TakenLine OrderLines::takeBackGarmentLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return {};
    // takeAt takes the line off the list before its texts are made, so the caller has to keep the
    // returned TakenLine or the line is lost.
    const GarmentLine g = m_lines.takeAt(index);
    TakenLine taken;
    taken.entry = {g.qty.toText(),
                   QString::number(g.itemId),
                   g.itemName,
                   g.colour,
                   g.remarks,
                   g.basicAmount.toFixed(),
                   g.discountRate.toFixed(),
                   g.discountAmt.toFixed(),
                   g.subtotal.toFixed(),
                   g.noOfTags.toText(),
                   QString::number(g.transactionId)};
    for (const JobLine &j : g.jobs)
        taken.jobs.append(jobRowOf(j));
    return taken;
}

TakenLine OrderLines::takeBackJobLine(int index)
{
    return takeBackGarmentLine(lineOfJobRow(index));
}

} // namespace orders
