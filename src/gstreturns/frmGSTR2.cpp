/*
 * Lists purchase invoices filtered by four check boxes in the header. A search first classifies
 * the purchases in the company database, then passes the period and the state of the boxes to the
 * query.
 */
#include "gstreturns/frmGSTR2.h"

#include "data/Databases.h"
#include "gstreturns/ReturnsWindowsSupport.h"

#include <QCheckBox>
#include <QLabel>

namespace gstreturns {

frmGSTR2::frmGSTR2(QWidget *parent)
    : Gstr2ReportForm(QStringLiteral("GSTR-2"),
                      QStringLiteral("Purchase Invoices From Taxable Person"), "Label1",
                      QStringLiteral("gstr2"), parent)
{
    auto *header = lblHeader->parentWidget();
    auto box = [header](const char *name, const char *caption) {
        return headerBox(header, name, caption);
    };
    chkB2BLocal = box("chkB2BLocal", "B2B Local");
    chkB2BCentral = box("chkB2BCentral", "B2B Interstate");
    chkRCMITC = box("chkRCMITC", "RCM ITC = Yes");
    chkRCMNonITC = box("chkRCMNonITC", "RCM ITC = No");
    layOutBoxColumns({{chkB2BLocal, chkB2BCentral}, {chkRCMITC, chkRCMNonITC}}, px(7800));
    // Comes after the boxes are made, as invoiceClasses() dereferences all four pointers.
    open();
}

PurchaseInvoiceClasses frmGSTR2::invoiceClasses() const
{
    // Matched by position: the order must follow the fields of PurchaseInvoiceClasses.
    return {chkB2BLocal->isChecked(), chkB2BCentral->isChecked(), chkRCMITC->isChecked(),
            chkRCMNonITC->isChecked()};
}

SectionResult frmGSTR2::query()
{
    db::Database &company = data::CompanyDb();
    // Must precede the query, which selects by the classes stamped here; reversed, it would select
    // by the classes of an earlier run.
    classifyBeforeSearch(company);
    return gstr2Invoices(company, period(), invoiceClasses());
}

} // namespace gstreturns
