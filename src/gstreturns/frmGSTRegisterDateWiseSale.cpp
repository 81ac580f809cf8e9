/*
 * Sets the shared register form to the sale side and fills it with day-wise rows read from the
 * company database for the form's period and class boxes.
 */
#include "gstreturns/frmGSTRegisterDateWiseSale.h"

#include "data/Databases.h"

namespace gstreturns {

frmGSTRegisterDateWiseSale::frmGSTRegisterDateWiseSale(QWidget *parent)
    : RegisterReportForm(ReturnSide::Sale, QStringLiteral("GST Regsiter - Date Wise"),
                         QStringLiteral("Date Wise Tax % Wise GST Regsiter"),
                         QStringLiteral("gstr3"), parent)
{}

SectionGrid frmGSTRegisterDateWiseSale::build() const
{
    return dayWiseRegister(data::CompanyDb(), period(), classBoxes());
}

} // namespace gstreturns
