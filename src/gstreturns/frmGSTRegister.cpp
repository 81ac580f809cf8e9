/*
 * Sets the shared register form to the sale side and fills it with bill-wise rows read from the
 * company database for the form's period and class boxes.
 */
#include "gstreturns/frmGSTRegister.h"

#include "data/Databases.h"

namespace gstreturns {

frmGSTRegister::frmGSTRegister(QWidget *parent)
    : RegisterReportForm(ReturnSide::Sale, QStringLiteral("GST REGISTER"),
                         QStringLiteral("Bill Wise Tax % Wise GST Regsiter"),
                         QStringLiteral("gst register"), parent)
{}

SectionGrid frmGSTRegister::build() const
{
    return billWiseRegister(data::CompanyDb(), period(), classBoxes());
}

} // namespace gstreturns
