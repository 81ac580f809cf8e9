/*
 * Turns the common period form into a single-purpose window that writes a complete GSTR-1 workbook
 * for the chosen dates. The constructor hides the grid, footer and export buttons it inherits and
 * moves the rest onto one panel. okClicked then writes the workbook, reports the outcome and opens
 * the file, while the event filter makes a plain label act as a link.
 */
#include "gstreturns/frmGSTExcelWorkbook.h"

#include "data/Databases.h"
#include "gstreturns/Gstr1Workbook.h"
#include "gstreturns/ReturnsWindowsSupport.h"
#include "platform/db/DbError.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/Grid.h"

#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace gstreturns {

namespace {

// The label is sized to its text on one line; a caller that wants it wrapped has to set the
// geometry again afterwards, as Label2 does.
QLabel *whiteLabel(QWidget *parent, const QString &text, int x, int y, bool underline = false)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("Calibri"));
    f.setPointSizeF(15.75);
    f.setBold(true);
    f.setUnderline(underline);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    l->move(px(x), px(y));
    l->adjustSize();
    return l;
}

} // namespace

frmGSTExcelWorkbook::frmGSTExcelWorkbook(QWidget *parent) : PeriodReportForm(parent)
{
    // The header band becomes the blue panel over the whole window.
    QWidget *panel = lblHeader->parentWidget();
    panel->setGeometry(0, 0, px(15300), px(9780));
    Grid->hide();
    footer->hide();
    cmdExcel->hide();
    cmdExport->hide();
    lblHeader1->hide();

    Shape1 = new QFrame(panel);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // Measured once from the window's size at this moment: the grey area runs from its left and
    // top offsets to the right and bottom edges.
    Shape1->setGeometry(px(7200), px(120), width() - px(7200), height() - px(120));
    Shape1->setStyleSheet(QStringLiteral("background: #808080; border: 1px solid #3EB3DF;"));
    // A new child is stacked over its older siblings, so without this the frame would cover the
    // panel's existing controls.
    Shape1->lower();

    lblHeader->setText(QStringLiteral("CREATE GSTR-1 IN EXCEL WORKBOOK"));
    lblHeader->adjustSize();
    // Centres the heading on 4800, which needs the width that adjustSize has just set for the new
    // text.
    lblHeader->move(px(4800) - lblHeader->width() / 2, px(2040));
    // The two captions are found by their text, among the panel's direct children; a changed
    // caption would leave its label where it was.
    for (QLabel *l : panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (l->text() == QLatin1String("From"))
            l->move(px(3998), px(3360));
        else if (l->text() == QLatin1String("To"))
            l->move(px(4118), px(4440));
    }
    txtFromDate->setGeometry(px(3015), px(3705), px(2430), px(480));
    dtpFromDate->setGeometry(px(3022), px(3705), px(2790), px(495));
    txtDate->setGeometry(px(3015), px(4785), px(2430), px(480));
    dtpToDate->setGeometry(px(3022), px(4785), px(2790), px(495));
    // Each text box lies over its picker and has to be on top. The box ends at 3015 + 2430 = 5445
    // and the picker at 3022 + 2790 = 5812, so a strip of 367 at the picker's right stays in
    // reach.
    txtFromDate->raise();
    txtDate->raise();
    for (QDateEdit *picker : {dtpFromDate, dtpToDate})
        picker->setToolTip(QStringLiteral("Click to Choose End Date"));

    // Alt+C is Close's: Create takes Alt+E.
    cmdOK->setText(QStringLiteral("Create &Excel Workbook Now"));
    QFont okFont = cmdOK->font();
    okFont.setPointSizeF(11.25);
    cmdOK->setFont(okFont);
    cmdOK->setGeometry(px(7680), px(4800), px(3615), px(495));
    cmdClose->setGeometry(px(11640), px(4800), px(1575), px(495));

    Label2 = whiteLabel(panel,
                        QStringLiteral("Step of rewrite books to be taken only under guidance of "
                                       "technical engineer. if you are not sure about the outcome "
                                       "of this step, then do not proceed with this."),
                        7680, 5640);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Wrapping has to be on before the height is asked for below, or the text would be measured as
    // a single line.
    Label2->setWordWrap(true);
    // Tall enough for the whole warning in the fonts at hand.
    Label2->setGeometry(px(7680), px(5640), px(6855),
                        std::max(px(1560), Label2->heightForWidth(px(6855))));
    Label1 = whiteLabel(panel, QStringLiteral("Excel File Download From"), 240, 7680);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblLink = whiteLabel(panel, downloadAddress(), 240, 8160, true);
    lblLink->setObjectName(QStringLiteral("lblLink"));
    lblLink->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so its mouse events are watched through eventFilter.
    lblLink->installEventFilter(this);
    Label3 = whiteLabel(panel, QStringLiteral("Copy at \"your application folder\\gst returns\""),
                        240, 8760);
    Label3->setObjectName(QStringLiteral("Label3"));
}

QString frmGSTExcelWorkbook::downloadAddress()
{
    return QStringLiteral("https://www.gst.gov.in/download/returns");
}

void frmGSTExcelWorkbook::lblLink_Click()
{
    shell::openWebAddress(QUrl(downloadAddress()));
}

void frmGSTExcelWorkbook::okClicked()
{
    const ExportResult r = writeCompleteGstr1(data::CompanyDb(), period());
    if (!r.written) {
        // A failed write is shown as critical; other reasons for writing nothing are shown as
        // information. Either way m_lastWorkbook keeps its earlier path.
        ui::message(r.message, ui::Buttons::Ok,
                    r.writeFailed ? ui::Icon::Critical : ui::Icon::Information);
        return;
    }
    m_lastWorkbook = r.path;
    ui::message(exportWrittenMessage(r.path, r.note), ui::Buttons::Ok, ui::Icon::Information);
    shell::openDocument(r.path);
}

bool frmGSTExcelWorkbook::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of any mouse button and ends the event there; everything else goes on to
    // the base form's filter.
    if (watched == lblLink && event->type() == QEvent::MouseButtonRelease) {
        lblLink_Click();
        return true;
    }
    return PeriodReportForm::eventFilter(watched, event);
}

} // namespace gstreturns
