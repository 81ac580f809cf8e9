/*
 * Shows one section of the return at a time, picked by the text of lblHeader1. The nil-rated
 * section is the special case: it exports through the base form's templates, while other sections
 * save the grid to a folder. Both export buttons pass through one readiness check before the paths
 * part.
 */
#include "gstreturns/frmGSTR3.h"

#include "data/Databases.h"
#include "gstreturns/Gstr3Sections.h"
#include "gstreturns/ReturnsWindowsSupport.h"
#include "platform/widgets/Grid.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gstreturns {

frmGSTR3::frmGSTR3(QWidget *parent) : PeriodReportForm(parent)
{
    setTitle(QStringLiteral("GSTR-3"));
    lblHeader1->setText(QStringLiteral("Import of Goods/Capital Goods"));
    lblHeader1->adjustSize();
    placePeriodBoxes(5190, 7920);
    Grid->setGeometry(0, px(840), width(), px(8535));
    // The footer starts where the grid ends: 840 + 8535 = 9375.
    footer->setGeometry(0, px(9375), width(), px(240));
    // Enter walks the period boxes, then OK; the pickers come after.
    setTabOrder(Grid, txtFromDate);
    setTabOrder(txtFromDate, txtDate);
    setTabOrder(txtDate, cmdOK);
    setTabOrder(cmdOK, dtpFromDate);
    setTabOrder(dtpFromDate, dtpToDate);
    setTabOrder(dtpToDate, cmdExcel);
}

bool frmGSTR3::isNilRated() const
{
    return lblHeader1->text() == QLatin1String(gstr3::NilRated);
}

void frmGSTR3::setTitle(const QString &title)
{
    lblHeader->setText(title);
    lblHeader->adjustSize();
}

void frmGSTR3::DoSearch()
{
    auto section = gstr3Section(data::CompanyDb(), lblHeader1->text(), period());
    // An unknown caption yields no section; returning here keeps the old rows and title.
    if (!section)
        return;
    showSection(section->grid, false);
    if (section->gstr1)
        setTitle(QStringLiteral("GSTR-1"));
}

void frmGSTR3::SetGrid_NilRated()
{
    showSection(nilRatedSupplies(data::CompanyDb(), period()), false);
}

void frmGSTR3::exportClicked(TemplateKind kind)
{
    bool ready = false;
    // ready starts as false, so a check that runTrapped() ends early counts as not ready and
    // nothing is exported.
    runTrapped([&] { ready = readyToExport(); });
    if (!ready) {
        // A refused nil-rated export still changes the title, just as a completed one does.
        if (isNilRated())
            setTitle(QStringLiteral("GSTR-1"));
        return;
    }
    if (kind == TemplateKind::Csv)
        cmdExcel_Click();
    else
        cmdExport_Click();
}

void frmGSTR3::cmdExcel_Click()
{
    if (!isNilRated()) {
        Grid->exportToFolder(QStringLiteral("gstr3"));
        return;
    }
    Excel_NilRated();
    setTitle(QStringLiteral("GSTR-1"));
}

void frmGSTR3::cmdExport_Click()
{
    if (isNilRated())
        Excel_NilRated1();
    else
        Grid->exportToFolder(QStringLiteral("gstr3"));
}

void frmGSTR3::Excel_NilRated()
{
    exportNilRated(TemplateKind::Csv);
}

void frmGSTR3::Excel_NilRated1()
{
    exportNilRated(TemplateKind::Xlsx);
}

void frmGSTR3::exportNilRated(TemplateKind kind)
{
    // The qualified call skips this class's override. An unqualified one would run through
    // cmdExcel_Click() or cmdExport_Click() back to this method without end.
    PeriodReportForm::exportClicked(kind);
}

QString frmGSTR3::templateName(TemplateKind kind) const
{
    // These names serve the nil-rated section alone; the other sections do not reach the base
    // export.
    return kind == TemplateKind::Csv ? QStringLiteral("nill.csv") : QStringLiteral("nill.xlsx");
}

QVector<QStringList> frmGSTR3::templateCells(TemplateKind) const
{
    return nilRatedCells(gridRows());
}

} // namespace gstreturns
