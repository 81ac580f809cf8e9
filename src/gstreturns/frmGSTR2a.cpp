#include "gstreturns/frmGSTR2a.h"

#include "data/Databases.h"

#include <QLineEdit>

namespace gstreturns {

frmGSTR2a::frmGSTR2a(QWidget *parent)
    : Gstr2ReportForm(QStringLiteral("GSTR-2"), QStringLiteral("Purchases From Regd. Taxpayers"),
                      "Label9", QStringLiteral("gstr2a"), parent)
{
    open();
    // The fourth box stands where the invoice window's credit box stands.
    totalBoxes().at(3)->setObjectName(QStringLiteral("txtV6"));
}

SectionResult frmGSTR2a::query()
{
    return gstr2Imports(data::CompanyDb(), period());
}

} // namespace gstreturns
