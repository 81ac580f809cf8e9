/*
 * Lists the documents issued in the chosen period and turns the grid's rows into cells for the
 * export templates.
 */
#include "gstreturns/frmGSTDocIssued.h"

#include "data/Databases.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/ReturnsWindowsSupport.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gstreturns {

frmGSTDocIssued::frmGSTDocIssued(QWidget *parent) : PeriodReportForm(parent)
{
    lblHeader->setText(QStringLiteral("List of Docs Issued"));
    lblHeader->adjustSize();
    placeDatesFurtherRight(this, 10560, 1455);
    lblHeader1->hide();
}

void frmGSTDocIssued::SetGrid_GSTRegister()
{
    showSection(documentsIssued(data::CompanyDb(), period()), true);
}

QString frmGSTDocIssued::templateName(TemplateKind kind) const
{
    // The two templates don't share a base name, so one can't be derived from the other by
    // changing the extension.
    return kind == TemplateKind::Csv ? QStringLiteral("docs.csv")
                                     : QStringLiteral("doc_issue.xlsx");
}

QVector<QStringList> frmGSTDocIssued::templateCells(TemplateKind) const
{
    // Built from the grid's rows alone, without another database read.
    return documentsIssuedCells(gridRows());
}

} // namespace gstreturns
