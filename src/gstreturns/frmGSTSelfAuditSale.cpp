/*
 * Sets the shared register form to the sale side and lists its vouchers for checking. After each
 * fill, afterFill works out the marks from the grid's rows and colours them.
 */
#include "gstreturns/frmGSTSelfAuditSale.h"

#include "data/Databases.h"
#include "gstreturns/SelfAuditColours.h"

namespace gstreturns {

frmGSTSelfAuditSale::frmGSTSelfAuditSale(QWidget *parent)
    : RegisterReportForm(ReturnSide::Sale, QStringLiteral("GST SELF AUDIT (SALE)"),
                         QStringLiteral("Locate Mismatch entries in GST"),
                         QStringLiteral("gst register"), parent)
{}

SectionGrid frmGSTSelfAuditSale::build() const
{
    return selfAuditList(data::CompanyDb(), period(), classBoxes());
}

void frmGSTSelfAuditSale::MarkMismatches()
{
    colourMismatches(Grid, selfAuditMarks(m_side, gridRows()));
}

} // namespace gstreturns
