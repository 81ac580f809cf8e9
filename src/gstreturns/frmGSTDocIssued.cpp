#include "gstreturns/frmGSTDocIssued.h"

#include "data/Databases.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/ReturnsWindowsSupport.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gstreturns {

namespace {

// This window's header places the dates and buttons further right than the frame does.
void placeHeader(PeriodReportForm *w, int excelX, int excelWidth)
{
    QWidget *header = w->lblHeader->parentWidget();
    for (QLabel *l : header->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (l->text() == QLatin1String("From"))
            l->move(px(4200), l->y());
        else if (l->text() == QLatin1String("To"))
            l->move(px(7065), l->y());
    }
    w->dtpFromDate->move(px(4740), w->dtpFromDate->y());
    w->txtFromDate->move(px(4710), w->txtFromDate->y());
    w->dtpToDate->move(px(7485), w->dtpToDate->y());
    w->txtDate->move(px(7440), w->txtDate->y());
    w->cmdOK->setGeometry(px(9720), w->cmdOK->y(), px(615), w->cmdOK->height());
    w->cmdExcel->setGeometry(px(excelX), w->cmdExcel->y(), px(excelWidth), w->cmdExcel->height());
    w->cmdExport->setGeometry(px(12120), w->cmdExport->y(), px(1575), w->cmdExport->height());
    w->cmdClose->move(px(14280), w->cmdClose->y());
}

} // namespace

frmGSTDocIssued::frmGSTDocIssued(QWidget *parent) : PeriodReportForm(parent)
{
    lblHeader->setText(QStringLiteral("List of Docs Issued"));
    lblHeader->adjustSize();
    placeHeader(this, 10560, 1455);
    lblHeader1->hide();
}

void frmGSTDocIssued::SetGrid_GSTRegister()
{
    showSection(documentsIssued(data::CompanyDb(), period()), true);
}

QString frmGSTDocIssued::templateName(TemplateKind kind) const
{
    return kind == TemplateKind::Csv ? QStringLiteral("docs.csv")
                                     : QStringLiteral("doc_issue.xlsx");
}

QVector<QStringList> frmGSTDocIssued::templateCells(TemplateKind) const
{
    return documentsIssuedCells(gridRows());
}

} // namespace gstreturns
