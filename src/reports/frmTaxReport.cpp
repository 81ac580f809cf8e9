/*
 * Lists the orders of a period with their basic amount, four taxes and net amount. readListing
 * hands JobReportWindow the voucher ids, two functions that give a cell's text and its length, and
 * the totals; the other overrides name the total boxes and the staging columns. The totals, their
 * boxes and their staging columns are three lists in one order, basic first and net last, and have
 * to change together.
 */
#include "reports/frmTaxReport.h"

#include "data/Databases.h"
#include "reports/ReportTexts.h"

#include <QLineEdit>

using namespace reports;

frmTaxReport::frmTaxReport(QWidget *parent)
    : JobReportWindow({QStringLiteral("frmTaxReport"),
                       QStringLiteral("Tax Report"),
                       QStringLiteral("TAX REPORT"),
                       widgets::ReportPeriod::FromTo,
                       true,
                       {},
                       QPoint(0, 1)},
                      {QStringLiteral("VoucherID"), QStringLiteral("Date"),
                       QStringLiteral("O. No."), QStringLiteral("Customer"),
                       QStringLiteral("Basic Amt"), QStringLiteral("SGST"), QStringLiteral("CGST"),
                       QStringLiteral("IGST"), QStringLiteral("Addl. Tax"),
                       QStringLiteral("Net Amt")},
                      {0, 93, 80, 200, 100, 100, 100, 100, 100, 100}, parent)
{
    pagedList->setColumnAlignments({Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                                    Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
                                    Qt::AlignRight, Qt::AlignRight, Qt::AlignRight});
    {
        using K = xlsx::ColumnKind;
        // Nine kinds for ten columns, while the alignments above count the zero-width VoucherID
        // column too.
        pagedList->setColumnKinds({K::Date, K::Code, K::Text, K::Amount, K::Amount, K::Amount,
                                   K::Amount, K::Amount, K::Amount});
    }
    txtV1 = addTotal(QStringLiteral("Basic Amt"));
    txtV2 = addTotal(QStringLiteral("SGST Amt."));
    txtV3 = addTotal(QStringLiteral("CGST Amt."));
    txtV4 = addTotal(QStringLiteral("IGST Amt."));
    txtV5 = addTotal(QStringLiteral("Addl Tax Amt"));
    txtV6 = addTotal(QStringLiteral("Net Amt."));
    finishControls();
    Form_Load();
}

JobReportWindow::Listing frmTaxReport::readListing(db::Database &database,
                                                   const JobSearch &search) const
{
    const TaxReport report = taxReport(database, search);
    Listing l;
    l.ids.reserve(report.orders.size());
    for (const TaxRow &t : std::as_const(report.orders))
        l.ids << t.voucherId;
    // The sums as plain numbers, the totals below in "0.00".
    const auto figure = [](const TaxRow &t, int column) -> const data::Money & {
        // Column 4 gives index 0, the basic amount, and column 9 index 5, the net amount. Another
        // column would run outside the array, so both callers test for 4 to 9 first.
        const data::Money *const figures[] = {&t.basic, &t.sgst,   &t.cgst,
                                              &t.igst,  &t.addTax, &t.net};
        return *figures[column - 4];
    };
    // The function is used after report is gone, so it carries its own copy of the orders; row r
    // here is the order whose id is l.ids[r].
    l.cell = [orders = report.orders, figure](qsizetype r, int column) {
        const TaxRow &t = orders.at(r);
        switch (column) {
        case 0:
            return QString::number(t.voucherId);
        case 1:
            return dayText(t.date);
        case 2:
            return t.vchNo;
        case 3:
            return t.customer;
        default:
            return column >= 4 && column <= 9 ? figure(t, column).toText() : QString();
        }
    };
    // Works out the length without building the cell's text where it can; the id column falls back
    // to the cell itself. A changed format in cell needs the same change here, or the lengths stop
    // matching.
    l.length = [orders = report.orders, figure, cell = l.cell](qsizetype r, int column) {
        const TaxRow &t = orders.at(r);
        if (column == 1)
            return dayTextLength(t.date);
        if (column >= 4 && column <= 9)
            return amountTextLength(figure(t, column), false);
        if (column == 2)
            return t.vchNo.size();
        if (column == 3)
            return t.customer.size();
        return cell(r, column).size();
    };
    l.totals = {report.basic.toFixed(), report.sgst.toFixed(),   report.cgst.toFixed(),
                report.igst.toFixed(),  report.addTax.toFixed(), report.net.toFixed()};
    return l;
}

QList<QLineEdit *> frmTaxReport::totalBoxes() const
{
    return {txtV1, txtV2, txtV3, txtV4, txtV5, txtV6};
}

QStringList frmTaxReport::stagedColumns() const
{
    QStringList columns;
    // Nine names, T1 to T9, for the nine columns after the zero-width id.
    for (int t = 1; t <= 9; ++t)
        columns << QStringLiteral("T%1").arg(t);
    return columns;
}

QStringList frmTaxReport::stagedTotalColumns() const
{
    QStringList columns;
    // Six names for the six totals, from T20 for the basic amount to T25 for the net amount.
    for (int t = 20; t <= 25; ++t)
        columns << QStringLiteral("T%1").arg(t);
    return columns;
}
