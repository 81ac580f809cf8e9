/*
 * Ties the name of each returns window to a small factory that builds it, so a caller can open a
 * window knowing its name alone and not its class. Registering builds no window here: each factory
 * holds a new expression that runs when the registry calls it. The order of the calls matters
 * towards the end, where the panels depend on what was registered before them.
 */
#include "gstreturns/Windows.h"

#include "gstreturns/frmCRViewer.h"
#include "gstreturns/frmGSTCDNR.h"
#include "gstreturns/frmGSTCDNUR.h"
#include "gstreturns/frmGSTDocIssued.h"
#include "gstreturns/frmGSTExcelWorkbook.h"
#include "gstreturns/frmGSTExports.h"
#include "gstreturns/frmGSTHSNReport.h"
#include "gstreturns/frmGSTR1.h"
#include "gstreturns/frmGSTR1A.h"
#include "gstreturns/frmGSTR1b.h"
#include "gstreturns/frmGSTR2.h"
#include "gstreturns/frmGSTR2_DrNote.h"
#include "gstreturns/frmGSTR2a.h"
#include "gstreturns/frmGSTRegister.h"
#include "gstreturns/frmGSTRegisterDateWisePurchase.h"
#include "gstreturns/frmGSTRegisterDateWiseSale.h"
#include "gstreturns/frmGSTRegisterPurchase.h"
#include "gstreturns/frmGSTR3.h"
#include "gstreturns/frmGSTR3B.h"
#include "gstreturns/frmGSTR1c.h"
#include "gstreturns/frmGSTReport1.h"
#include "gstreturns/frmGSTReport2.h"
#include "gstreturns/frmGSTReport3.h"
#include "gstreturns/frmGSTSelfAuditPurchase.h"
#include "gstreturns/frmGSTSelfAuditSale.h"
#include "gstreturns/frmGSTSummary.h"
#include "platform/ui/WindowRegistry.h"

namespace gstreturns {

namespace {
// The name is passed apart from the type, so the compiler can't catch a mismatch: a new line needs
// the same spelling in both places. W must be constructible without arguments, and each run of the
// factory gives a new window without a parent.
template <typename W> void add(const char *name)
{
    ui::registerWindow(QString::fromLatin1(name), [] { return new W; });
}
} // namespace

void registerReturnsWindows()
{
    add<frmGSTR1>("frmGSTR1");
    add<frmGSTR1A>("frmGSTR1A");
    add<frmGSTR1b>("frmGSTR1b");
    add<frmGSTCDNR>("frmGSTCDNR");
    add<frmGSTCDNUR>("frmGSTCDNUR");
    add<frmGSTExports>("frmGSTExports");
    // Registered directly because it passes true as a third argument, which add leaves at its
    // default.
    ui::registerWindow(
        QStringLiteral("frmCRViewer"), [] { return new frmCRViewer; }, true);
    add<frmGSTRegister>("frmGSTRegister");
    add<frmGSTRegisterPurchase>("frmGSTRegisterPurchase");
    add<frmGSTRegisterDateWiseSale>("frmGSTRegisterDateWiseSale");
    add<frmGSTRegisterDateWisePurchase>("frmGSTRegisterDateWisePurchase");
    add<frmGSTSelfAuditSale>("frmGSTSelfAuditSale");
    add<frmGSTSelfAuditPurchase>("frmGSTSelfAuditPurchase");
    add<frmGSTR2>("frmGSTR2");
    add<frmGSTR2_DrNote>("frmGSTR2_DrNote");
    add<frmGSTR2a>("frmGSTR2a");
    add<frmGSTSummary>("frmGSTSummary");
    add<frmGSTR3>("frmGSTR3");
    add<frmGSTR3B>("frmGSTR3B");
    add<frmGSTHSNReport>("frmGSTHSNReport");
    add<frmGSTDocIssued>("frmGSTDocIssued");
    add<frmGSTR1c>("frmGSTR1c");
    add<frmGSTExcelWorkbook>("frmGSTExcelWorkbook");
    // The panels last: they enable the buttons of the windows registered so far.
    add<frmGSTReport2>("frmGSTReport2");
    add<frmGSTReport3>("frmGSTReport3");
    add<frmGSTReport1>("frmGSTReport1");
}

} // namespace gstreturns
