/*
 * Supplies a panel whose buttons share one target window, then adds two coloured title bars that
 * split the buttons into sales and purchases. The button table goes to ReturnPanel first; the bars
 * are added in the constructor body, because they need the widgets the base has made by then.
 */
#include "gstreturns/frmGSTReport3.h"

#include "gstreturns/ReturnsWindowsSupport.h"

#include <QLabel>

namespace gstreturns {

namespace {

const QVector<PanelButton> &gstr3Buttons()
{
    // The window name is the same in each row, so the last string alone tells the buttons apart.
    // It is not always the caption: button 13 shows "Central Services Recd." but passes "Central
    // Services Received", so changing a caption must not change the string after it.
    static const QVector<PanelButton> list = {
        {0, "Export Sales", 4200, 3576, 2895, 1095, 0, 0, 128, "frmGSTR3", "Export Sales"},
        {1, "Turnover Details", 600, 3576, 2415, 1095, 64, 0, 0, "frmGSTR3", "Turnover Details"},
        {2, "Central Goods to Regd. Taxpayers", 600, 840, 2415, 1095, 128, 0, 128, "frmGSTR3",
         "Central Goods To Regd. Taxpayers"},
        {3, "Central Services to Regd. Taxpayers", 4200, 840, 2895, 1095, 0, 128, 0, "frmGSTR3",
         "Central Services To Regd. Taxpayers"},
        {4, "Local Goods To Regd. Taxpayers", 8280, 840, 2895, 1095, 149, 89, 202, "frmGSTR3",
         "Local Goods To Regd. Taxpayers"},
        {5, "Local Services To Regd. Taxpayers", 12360, 840, 2415, 1095, 0, 128, 128, "frmGSTR3",
         "Local Services To Regd. Taxpayers"},
        {6, "Local Goods To Consumers", 8280, 2208, 2895, 1095, 192, 0, 0, "frmGSTR3",
         "Local Goods To Consumers"},
        {7, "Local Services To Consumers", 12360, 2208, 2415, 1095, 128, 64, 64, "frmGSTR3",
         "Local Services To Consumers"},
        {8, "Central Goods To Consumers", 600, 2208, 2415, 1095, 0, 0, 192, "frmGSTR3",
         "Central Goods To Consumers"},
        {9, "Central Services To Consumers", 4200, 2208, 2895, 1095, 64, 0, 64, "frmGSTR3",
         "Central Services To Consumers"},
        {10, "Total Tax Liability on Sale", 8280, 3576, 2895, 1095, 0, 128, 128, "frmGSTR3",
         "Total Tax Liability on Sale"},
        {11, "Central Goods / Inputs Recd.", 600, 5310, 2415, 1095, 0, 0, 128, "frmGSTR3",
         "Central Goods/Inputs Recd."},
        {12, "Central Capital Goods Recd.", 4200, 5310, 2895, 1095, 0, 128, 0, "frmGSTR3",
         "Central Capital/Goods Recd."},
        {13, "Central Services Recd.", 8280, 5310, 2895, 1095, 128, 128, 0, "frmGSTR3",
         "Central Services Received"},
        {14, "Imports", 600, 8040, 2415, 1095, 0, 128, 128, "frmGSTR3", "Imports"},
        {15, "Local Services Recd.", 8280, 6675, 2895, 1095, 0, 0, 192, "frmGSTR3",
         "Local Services Received"},
        {16, "Total Input Tax Credit", 4200, 8040, 2895, 1095, 128, 64, 64, "frmGSTR3",
         "Total Input Tax Credit"},
        {17, "Local Goods / Inputs Recd.", 600, 6675, 2415, 1095, 221, 80, 38, "frmGSTR3",
         "Local Goods/Inputs Recd."},
        {18, "Local Capital Goods Recd.", 4200, 6675, 2895, 1095, 64, 0, 64, "frmGSTR3",
         "Local Capital/Goods Recd."},
        {19, "ITC Received During this month", 8280, 8040, 2895, 1095, 113, 113, 113, "frmGSTR3",
         "ITC Received During this month"},
        {20, "ITC Ledger", 12480, 8040, 2415, 1095, 205, 56, 98, "frmGSTR3", "ITC Ledger"},
    };
    return list;
}

} // namespace

frmGSTReport3::frmGSTReport3(QWidget *parent)
    : ReturnPanel(QStringLiteral("GSTR- 3"), gstr3Buttons(), parent)
{
    const QString bar = QStringLiteral("background: rgb(39, 135, 182); color: white; "
                                       "font: bold 14pt 'Calibri';");
    // Both pairs deduce to const char* and int although the two texts differ in length, which lets
    // them share one list.
    for (const auto &[text, y] : {std::pair{"SALES", 480}, std::pair{"PURCHASES", 4920}}) {
        // Sharing the parent of lblClose1 puts the bars in that widget's coordinates, and the
        // parent deletes them.
        auto *title = new QLabel(QString::fromLatin1(text), lblClose1->parentWidget());
        // Both bars run from 4200 to 4200 + 6975 = 11175, which is also where the buttons at 8280
        // end (8280 + 2895). The SALES bar ends at 480 + 345 = 825, just above the first buttons
        // at 840.
        title->setGeometry(px(4200), px(y), px(6975), px(345));
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(bar);
    }
}

} // namespace gstreturns
