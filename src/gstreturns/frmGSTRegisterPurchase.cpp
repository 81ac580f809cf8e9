/*
 * Sets the shared register form to the purchase side and fills it with bill-wise rows read from
 * the company database for the form's period and class boxes.
 */
#include "gstreturns/frmGSTRegisterPurchase.h"

#include "data/Databases.h"

namespace gstreturns {

frmGSTRegisterPurchase::frmGSTRegisterPurchase(QWidget *parent)
    : RegisterReportForm(ReturnSide::Purchase, QStringLiteral("GST REGISTER (PURCHASE)"),
                         QStringLiteral("Bill Wise Tax % Wise GST Regsiter"),
                         QStringLiteral("gstr3"), parent)
{}

SectionGrid frmGSTRegisterPurchase::build() const
{
    return billWiseRegister(data::CompanyDb(), period(), classBoxes());
}

} // namespace gstreturns
