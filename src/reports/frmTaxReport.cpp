#include "reports/frmTaxReport.h"

#include "data/Databases.h"
#include "platform/db/DbError.h"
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
    txtV1 = addTotal(QStringLiteral("Basic Amt"));
    txtV2 = addTotal(QStringLiteral("SGST Amt."));
    txtV3 = addTotal(QStringLiteral("CGST Amt."));
    txtV4 = addTotal(QStringLiteral("IGST Amt."));
    txtV5 = addTotal(QStringLiteral("Addl Tax Amt"));
    txtV6 = addTotal(QStringLiteral("Net Amt."));
    finishControls();
    Form_Load();
}

void frmTaxReport::fillList()
{
    TaxReport report;
    try {
        report = taxReport(data::CompanyDb(), jobSearch());
    } catch (const db::DbError &e) {
        setRows({});
        for (QLineEdit *box : {txtV1, txtV2, txtV3, txtV4, txtV5, txtV6})
            box->setText(QStringLiteral("0.00"));
        showError(e);
        return;
    } catch (const platform::Refusal &r) {
        setRows({});
        for (QLineEdit *box : {txtV1, txtV2, txtV3, txtV4, txtV5, txtV6})
            box->setText(QStringLiteral("0.00"));
        showRefusal(r);
        return;
    }
    QVector<QStringList> rows;
    rows.reserve(report.orders.size());
    // The sums as plain numbers, the totals below in "0.00".
    for (const TaxRow &t : std::as_const(report.orders))
        rows << QStringList{QString::number(t.voucherId),
                            dayText(t.date),
                            t.vchNo,
                            t.customer,
                            t.basic.toText(),
                            t.sgst.toText(),
                            t.cgst.toText(),
                            t.igst.toText(),
                            t.addTax.toText(),
                            t.net.toText()};
    setRows(rows);
    txtV1->setText(report.basic.toFixed());
    txtV2->setText(report.sgst.toFixed());
    txtV3->setText(report.cgst.toFixed());
    txtV4->setText(report.igst.toFixed());
    txtV5->setText(report.addTax.toFixed());
    txtV6->setText(report.net.toFixed());
}

QStringList frmTaxReport::stagedColumns() const
{
    QStringList columns;
    for (int t = 1; t <= 9; ++t)
        columns << QStringLiteral("T%1").arg(t);
    return columns;
}

QList<QPair<QString, QLineEdit *>> frmTaxReport::stagedTotals() const
{
    return {{QStringLiteral("T20"), txtV1}, {QStringLiteral("T21"), txtV2},
            {QStringLiteral("T22"), txtV3}, {QStringLiteral("T23"), txtV4},
            {QStringLiteral("T24"), txtV5}, {QStringLiteral("T25"), txtV6}};
}
