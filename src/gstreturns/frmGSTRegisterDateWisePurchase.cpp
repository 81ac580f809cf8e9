/*
 * Sets the shared register form to the purchase side and fills it with day-wise rows for the
 * form's period and class boxes.
 */
#include "gstreturns/frmGSTRegisterDateWisePurchase.h"

#include "data/Databases.h"
#include "gstreturns/ReturnsWindowsSupport.h"

#include <QLabel>

namespace gstreturns {

frmGSTRegisterDateWisePurchase::frmGSTRegisterDateWisePurchase(QWidget *parent)
    : RegisterReportForm(ReturnSide::Purchase,
                         QStringLiteral("GST Register:            Date Wise Purchase"),
                         QStringLiteral(""), QStringLiteral("gstr3"), parent)
{
    // The long title wraps onto two lines left of the dates.
    QFont f = lblHeader->font();
    f.setPointSizeF(11.25);
    lblHeader->setFont(f);
    lblHeader->setWordWrap(true);
    // Taking off the label's own x keeps its right edge at px(4080); with the width fixed first,
    // adjustSize can only change the height.
    lblHeader->setFixedWidth(px(4080) - lblHeader->x());
    lblHeader->adjustSize();
}

SectionGrid frmGSTRegisterDateWisePurchase::build() const
{
    return dayWiseRegister(data::CompanyDb(), period(), classBoxes());
}

} // namespace gstreturns
