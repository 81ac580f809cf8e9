/*
 * Sets the shared register form to the purchase side and lists its vouchers for checking. Once the
 * grid is filled, afterFill works out the marks from the grid's own rows and colours them.
 */
#include "gstreturns/frmGSTSelfAuditPurchase.h"

#include "data/Databases.h"
#include "gstreturns/SelfAuditColours.h"

namespace gstreturns {

frmGSTSelfAuditPurchase::frmGSTSelfAuditPurchase(QWidget *parent)
    : RegisterReportForm(ReturnSide::Purchase, QStringLiteral("GST Self Audit (Purchase)"),
                         QStringLiteral("Track Mismatch Entries in Purchase"),
                         QStringLiteral("gstr3"), parent)
{}

SectionGrid frmGSTSelfAuditPurchase::build() const
{
    return selfAuditList(data::CompanyDb(), period(), classBoxes());
}

void frmGSTSelfAuditPurchase::MarkMismatches()
{
    colourMismatches(Grid, selfAuditMarks(m_side, gridRows()));
}

} // namespace gstreturns
