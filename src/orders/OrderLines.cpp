#include "orders/OrderLines.h"

#include "data/Money.h"

namespace orders {

using data::Money;

namespace {

qint64 idOf(const QString &text)
{
    return qint64(Money::fromText(text).rounded(0).toDouble());
}

QString fixed(const QString &text)
{
    return Money::fromText(text).toFixed();
}

} // namespace

QString numberText(const QString &text)
{
    return Money::fromText(text).toText();
}

namespace {

struct LineAmount
{
    int column;
    const char *caption; // as the entry or the job grid heads it
    bool mayBeNegative;  // discounts may not be
};

// The amounts of a job grid row.
const LineAmount JobRowAmounts[] = {
    {ColRate, "Rate", true},
    {ColValue, "Value", true},
    {ColDiscountPercent, "D.%", false},
    {ColDiscount, "Disc.", false},
    {ColTaxable, "Taxable", true},
    {ColTax, "Tax", true},
    {ColNetAmount, "Net Amt", true},
    {ColSgstAmount, "SGSTAmt", true},
    {ColCgstAmount, "CGSTAmt", true},
    {ColIgstAmount, "IGSTAmt", true},
    {ColAdditionalTaxAmount, "AdditionalTaxAmt", true},
};

void checkLineAmount(const QString &text, const char *caption, const QString &item,
                     bool mayBeNegative)
{
    data::checkedAmount(text, QStringLiteral("%1 of %2").arg(QLatin1String(caption), item),
                        mayBeNegative);
}

// The garment line's own amounts: its amount, discount and amount after the discount.
void checkLineFigures(const QString &item, const QString &basic, const QString &rate,
                      const QString &discount, const QString &subtotal)
{
    checkLineAmount(basic, "Net Amt", item, true);
    checkLineAmount(rate, "Disc. %", item, false);
    checkLineAmount(discount, "Disc. Amt", item, false);
    checkLineAmount(subtotal, "Net Amt", item, true);
}

void checkJobRow(const JobRow &row, const QString &item)
{
    for (const LineAmount &a : JobRowAmounts)
        checkLineAmount(row[a.column], a.caption, item, a.mayBeNegative);
}

} // namespace

void checkLineEntry(const LineEntry &e, const QList<JobRow> &grid)
{
    checkLineFigures(e.itemName, e.basicAmount, e.discountRate, e.discountAmt, e.subtotal);
    for (const JobRow &row : grid)
        checkJobRow(row, e.itemName);
}

void checkGarmentLine(const QStringList &g)
{
    checkLineFigures(g.value(GItemName), g.value(GBasicAmount), g.value(GDiscountRate),
                     g.value(GDiscountAmt), g.value(GSubtotal));
}

void checkJobLine(const QStringList &j)
{
    checkLineFigures(j.value(JItemName), j.value(JBasicAmount), j.value(JDiscountRate),
                     j.value(JDiscountAmt), j.value(JSubtotal));
    checkJobRow(OrderLines::gridRowOf(j), j.value(JItemName));
}

void OrderLines::clear()
{
    m_garment.clear();
    m_jobs.clear();
}

void OrderLines::addLine(const LineEntry &e, const QList<JobRow> &grid)
{
    m_garment.append({numberText(e.qty), numberText(e.itemId), e.itemName, e.colour, e.remarks,
                      fixed(e.basicAmount), fixed(e.discountRate), fixed(e.discountAmt),
                      fixed(e.subtotal), numberText(e.noOfTags), numberText(e.transactionId)});
    removeJobsOf(idOf(e.transactionId));
    for (const JobRow &row : grid) {
        if (Money::fromText(row[ColQty]).isZero())
            continue;
        QStringList line{numberText(e.qty), numberText(e.itemId), e.itemName, e.colour, e.remarks};
        line << numberText(row[ColId]) << row[ColJob] << numberText(row[ColQty])
             << numberText(row[ColRate]) << numberText(row[ColValue]);
        line << numberText(e.basicAmount) << numberText(e.discountRate) << numberText(e.discountAmt)
             << numberText(e.subtotal) << numberText(e.noOfTags) << numberText(e.transactionId);
        for (int c = ColDiscountPercent; c < JobColumnCount; ++c)
            line << numberText(row[c]);
        m_jobs.append(line);
    }
}

void OrderLines::appendGarmentRow(const QStringList &row)
{
    QStringList r = row;
    while (r.size() < GarmentColumnCount)
        r << QString();
    m_garment.append(r);
}

void OrderLines::appendJobRow(const QStringList &row)
{
    QStringList r = row;
    while (r.size() < JobLineColumnCount)
        r << QString();
    m_jobs.append(r);
}

JobRow OrderLines::gridRowOf(const QStringList &line)
{
    JobRow row;
    for (int c = 0; c <= ColValue; ++c)
        row[c] = line.value(JJobId + c);
    for (int c = ColDiscountPercent; c < JobColumnCount; ++c)
        row[c] = line.value(JGridFirstTax + c - ColDiscountPercent);
    return row;
}

QList<JobRow> OrderLines::jobsOf(qint64 transactionId) const
{
    QList<JobRow> rows;
    for (const QStringList &line : m_jobs)
        if (idOf(line.value(JTransactionId)) == transactionId)
            rows.append(gridRowOf(line));
    return rows;
}

void OrderLines::removeJobsOf(qint64 transactionId)
{
    m_jobs.removeIf(
        [&](const QStringList &line) { return idOf(line.value(JTransactionId)) == transactionId; });
}

void OrderLines::removeFirstGarmentLineOf(qint64 transactionId)
{
    for (int i = 0; i < m_garment.size(); ++i)
        if (idOf(m_garment.at(i).value(GTransactionId)) == transactionId) {
            m_garment.removeAt(i);
            return;
        }
}

void OrderLines::removeGarmentLine(int index)
{
    if (index < 0 || index >= m_garment.size())
        return;
    removeJobsOf(idOf(m_garment.at(index).value(GTransactionId)));
    m_garment.removeAt(index);
}

void OrderLines::removeByJobLine(int index)
{
    if (index < 0 || index >= m_jobs.size())
        return;
    const qint64 t = idOf(m_jobs.at(index).value(JTransactionId));
    removeJobsOf(t);
    removeFirstGarmentLineOf(t);
}

QList<JobRow> OrderLines::jobsOfGarmentLine(int index) const
{
    if (index < 0 || index >= m_garment.size())
        return {};
    return jobsOf(idOf(m_garment.at(index).value(GTransactionId)));
}

QList<JobRow> OrderLines::jobsOfJobLine(int index) const
{
    if (index < 0 || index >= m_jobs.size())
        return {};
    return jobsOf(idOf(m_jobs.at(index).value(JTransactionId)));
}

TakenLine OrderLines::takeBackGarmentLine(int index)
{
    if (index < 0 || index >= m_garment.size())
        return {};
    const QStringList g = m_garment.at(index);
    TakenLine taken;
    taken.entry = {g.value(GQty),          g.value(GItemId),       g.value(GItemName),
                   g.value(GColour),       g.value(GRemarks),      g.value(GBasicAmount),
                   g.value(GDiscountRate), g.value(GDiscountAmt),  g.value(GSubtotal),
                   g.value(GNoOfTags),     g.value(GTransactionId)};
    const qint64 t = idOf(g.value(GTransactionId));
    taken.jobs = jobsOf(t);
    removeJobsOf(t);
    m_garment.removeAt(index);
    return taken;
}

TakenLine OrderLines::takeBackJobLine(int index)
{
    if (index < 0 || index >= m_jobs.size())
        return {};
    const QStringList j = m_jobs.at(index);
    TakenLine taken;
    taken.entry = {j.value(JQty),          j.value(JItemId),       j.value(JItemName),
                   j.value(JColour),       j.value(JRemarks),      j.value(JBasicAmount),
                   j.value(JDiscountRate), j.value(JDiscountAmt),  j.value(JSubtotal),
                   j.value(JNoOfTags),     j.value(JTransactionId)};
    const qint64 t = idOf(j.value(JTransactionId));
    taken.jobs = jobsOf(t);
    removeJobsOf(t);
    removeFirstGarmentLineOf(t);
    return taken;
}

} // namespace orders
