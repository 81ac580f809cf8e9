/*
 * Supplies the sale-side panel with its table of buttons and marks it as the window whose closing
 * ends the program. The constructor hands the table to ReturnPanel, which does the rest of the
 * work. Each row names the window it belongs to as text, so a renamed window class has to be
 * renamed here too.
 */
#include "gstreturns/frmGSTReport1.h"

namespace gstreturns {

namespace {

const QVector<PanelButton> &gstr1Buttons()
{
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid. Several rows may name one window: buttons 4 to 7 all name frmGSTR1c and differ
    // in the last string, which must therefore stay distinct.
    static const QVector<PanelButton> list = {
        {0, "GST Summary", 10800, 3240, 3735, 735, 0, 0, 128, "frmGSTSummary"},
        {1, "B2B Taxable Invoices", 480, 600, 3855, 1575, 64, 0, 0, "frmGSTR1"},
        {2, "B2C Large Invoices\n(Interstate Invoices of More than 2.5 Lac Value)", 5760, 600, 3735,
         1575, 128, 0, 128, "frmGSTR1A"},
        {3, "B2C Small Invoices (Others)", 10800, 600, 3735, 735, 0, 128, 0, "frmGSTR1b"},
        {4, "Details of Debit Notes", 480, 2400, 3855, 735, 128, 128, 0, "frmGSTR1c",
         "Detail of Debit Notes"},
        {5, "Details of Credit Notes", 5760, 2400, 3735, 735, 0, 128, 128, "frmGSTR1c",
         "Detail of Credit Notes"},
        {6, "Tax Liability on Amount Received In Advance", 480, 4320, 3855, 1695, 192, 0, 0,
         "frmGSTR1c", "Detail of Advance Receipts"},
        {7, "Tax Already Paid on Advance Receipt on Invoices Issued in current Period", 5760, 4320,
         3735, 1575, 128, 64, 64, "frmGSTR1c", "Invoices on which Tax Already Paid"},
        {8, "Nil Rated, Exempted and Non GST Outward Supplies", 480, 7200, 3855, 1215, 0, 0, 192,
         "frmGSTR3", "Nil Rated, Exempted and Non-GST Outward Supplies"},
        {9, "Supplies Exported\n(Incl. Deemeed Exports)", 5760, 7200, 3735, 1215, 64, 0, 64,
         "frmGSTExports"},
        {10, "Complete GST-R1 in Excel Workbook", 10800, 6240, 3735, 1215, 192, 0, 0,
         "frmGSTExcelWorkbook"},
        {11, "GST Register (Bill Wise)", 10800, 4200, 3735, 735, 0, 128, 0, "frmGSTRegister"},
        {12, "GST Register (Date Wise)", 10800, 5160, 3735, 735, 128, 64, 0,
         "frmGSTRegisterDateWiseSale"},
        {13, "GSTR - 3B", 10800, 1560, 3735, 615, 0, 128, 128, "frmGSTR3B"},
        {14, "HSN Codes Report", 10800, 2400, 3735, 615, 128, 64, 0, "frmGSTHSNReport"},
        {15, "Dr./Cr. Notes to Reg. Dealers", 480, 3360, 3855, 735, 128, 0, 128, "frmGSTCDNR"},
        {16, "Dr./Cr. Notes to Unreg. Dealers", 5760, 3360, 3735, 735, 128, 0, 128, "frmGSTCDNUR"},
        {17, "List of Docs Issued", 5760, 6240, 3735, 735, 0, 0, 192, "frmGSTDocIssued"},
        {18, "GST Self Audit Tool (Sale)", 480, 6240, 3855, 735, 0, 128, 0, "frmGSTSelfAuditSale"},
        {19, "GSTR-2", 10800, 7680, 1815, 735, 0, 0, 192, "frmGSTReport2"},
        {20, "GSTR-3", 12720, 7680, 1815, 735, 0, 0, 192, "frmGSTReport3"},
    };
    return list;
}

} // namespace

frmGSTReport1::frmGSTReport1(QWidget *parent)
    : ReturnPanel(QStringLiteral("GSTR- 1"), gstr1Buttons(), parent)
{
    // Set here and not passed to the base constructor; the GSTR-2 and GSTR-3 panels leave the
    // base's value alone.
    m_endsProgram = true;
}

} // namespace gstreturns
