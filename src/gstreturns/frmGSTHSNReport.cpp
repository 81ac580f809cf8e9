/*
 * Shows the HSN summary of a period and exports it. The grid and the template cells come from
 * separate database queries, and making the cells also leaves two counts behind for the export
 * note.
 */
#include "gstreturns/frmGSTHSNReport.h"

#include "data/Databases.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/ReturnsWindowsSupport.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gstreturns {

frmGSTHSNReport::frmGSTHSNReport(QWidget *parent) : PeriodReportForm(parent)
{
    lblHeader->setText(QStringLiteral("HSN Report"));
    lblHeader->adjustSize();
    placeDatesFurtherRight(this, 10440, 1575);
    lblHeader1->setText(QStringLiteral("HSN Code Wise GST Sales Register"));
    lblHeader1->adjustSize();
}

void frmGSTHSNReport::SetGrid_GSTRegister()
{
    showSection(hsnSummary(data::CompanyDb(), period()), true);
}

QString frmGSTHSNReport::GetUQC(const QString &unitName) const
{
    return gstreturns::GetUQC(unitName);
}

QString frmGSTHSNReport::templateName(TemplateKind kind) const
{
    return kind == TemplateKind::Csv ? QStringLiteral("hsn.csv") : QStringLiteral("hsn.xlsx");
}

QVector<QStringList> frmGSTHSNReport::templateCells(TemplateKind) const
{
    // The counters are filled here as a side effect of a const method, hence mutable. exportNote()
    // reads them, so it describes the last cells made.
    return hsnCells(data::CompanyDb(), listedPeriod(), &m_withoutCode, &m_otherLength);
}

QString frmGSTHSNReport::exportNote() const
{
    QStringList notes{linesWithoutHsnCodeNote(m_withoutCode),
                      linesWithOtherHsnLengthNote(m_otherLength)};
    // Empty notes go before the join; otherwise one remaining note would carry a stray blank line.
    notes.removeAll(QString());
    return notes.join(QStringLiteral("\n\n"));
}

} // namespace gstreturns
