/*
 * Supplies the purchase-side panel with its table of buttons, which ReturnPanel receives through
 * the constructor. Windows are named as text, so a wrong name is not caught when compiling.
 */
#include "gstreturns/frmGSTReport2.h"

namespace gstreturns {

namespace {

const QVector<PanelButton> &gstr2Buttons()
{
    // The rows are not in screen order; the static list lives on after the call, as the returned
    // reference requires.
    static const QVector<PanelButton> list = {
        {0, "GST Register", 5040, 5160, 5055, 735, 34, 98, 155, "frmGSTRegisterPurchase"},
        {1, "Purchases Invoice Details (Inc. URD)", 5040, 960, 5055, 855, 64, 0, 0, "frmGSTR2"},
        {2, "Import of Goods / Capital Goods", 5040, 3720, 5055, 735, 128, 0, 128, "frmGSTR2a"},
        {3, "GST Register Date Wise Purchase", 5040, 6480, 5055, 735, 0, 128, 0,
         "frmGSTRegisterDateWisePurchase"},
        {4, "GST Self Audit Tool (Purchase)", 5040, 7920, 5055, 735, 128, 0, 0,
         "frmGSTSelfAuditPurchase"},
        {5, "Dr. Notes/ Cr. Notes/ P. Return Vouchers", 5040, 2280, 5055, 855, 0, 0, 128,
         "frmGSTR2_DrNote"},
    };
    return list;
}

} // namespace

frmGSTReport2::frmGSTReport2(QWidget *parent)
    : ReturnPanel(QStringLiteral("GSTR- 2"), gstr2Buttons(), parent)
{}

} // namespace gstreturns
