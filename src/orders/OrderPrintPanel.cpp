/*
 * Prints, previews or sends an order's documents from staged rows kept in m_bill and m_tags.
 * cmdPrint_Click fills these and opens the panel, or keepStaged takes them from a save before
 * AskPrintAfterSave runs the same button handlers. Each print button checks the right again, then
 * shows the report, hands it to a sending hook or queues a finished document in
 * PendingDirectPrints. Timer1 starts with the first waiting print, and its tick sends the queue in
 * order until one fails. Barcodes and stickers are staged afresh at each click and shown, not
 * queued.
 */
#include "orders/OrderPrintPanel.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "orders/OrderDocuments.h"
#include "orders/OrderFormWindow.h"
#include "orders/OrderPopups.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/FocusKeeping.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

using namespace orders;

namespace {

const QString TagsFile = QStringLiteral("Tags.rpt");

// A command of the panel reports its own failure; the window stays as it is.
void trapped(const std::function<void()> &work)
{
    // Only db::DbError is caught; any other exception goes on to the caller. After a caught one
    // the function returns normally, so a caller that needs a result must preset the value it
    // wants on failure, as AskPrintAfterSave does.
    try {
        work();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Every print asks the right as it stands when it is asked for, whatever buttons show.
bool orderPrintAllowed(QWidget *parent)
{
    try {
        data::checkRight(data::CompanyDb(), data::CurrentUserPosition, data::rights::Purchase,
                         data::rights::Print);
        return true;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, parent);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    return false;
}

// The close mark is a label: a click on it closes the panel.
class ClickFilter : public QObject
{
public:
    ClickFilter(QObject *parent, std::function<void()> onClick)
        : QObject(parent), m_onClick(std::move(onClick))
    {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_onClick();
        return false;
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

OrderPrintPanel::OrderPrintPanel(OrderFormWindow *form, QWidget *parent) : QObject(form), f(form)
{
    fraPrint = new QFrame(parent);
    fraPrint->setObjectName(QStringLiteral("fraPrint"));
    fraPrint->setFrameShape(QFrame::Box);
    fraPrint->setAutoFillBackground(true);
    auto *grid = new QGridLayout(fraPrint);
    lblClose = new QLabel(QStringLiteral("x"), fraPrint);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setAlignment(Qt::AlignRight);
    grid->addWidget(lblClose, 0, 0, 1, 5);
    const auto option = [this, grid](const QString &caption, const char *name, int column) {
        auto *o = new QRadioButton(caption, fraPrint);
        o->setObjectName(QLatin1String(name));
        grid->addWidget(o, 1, column);
        return o;
    };
    optPrint = option(QStringLiteral("Print"), "optPrint", 0);
    optPreview = option(QStringLiteral("Preview"), "optPreview", 1);
    optEmail = option(QStringLiteral("Email "), "optEmail", 2);
    optWhatsapp = option(QStringLiteral("Whatsapp"), "optWhatsapp", 3);
    const auto button = [this, grid](const QString &caption, const char *name, int column) {
        auto *b = new QPushButton(caption, fraPrint);
        b->setObjectName(QLatin1String(name));
        grid->addWidget(b, 2, column);
        return b;
    };
    cmdPrintBill = button(QStringLiteral("&Bill"), "cmdPrintBill", 0);
    cmdPrintSlip = button(QStringLiteral("&Slip"), "cmdPrintSlip", 1);
    cmdPrintTags = button(QStringLiteral("&Tags"), "cmdPrintTags", 2);
    cmdBarcode = button(QStringLiteral("&Barcodes"), "cmdBarcode", 3);
    cmdSticker = button(QStringLiteral("&Sticker"), "cmdSticker", 4);
    chkPrintDirectly = new QCheckBox(QStringLiteral("Print D&irectly to Printer"), fraPrint);
    chkPrintDirectly->setObjectName(QStringLiteral("chkPrintDirectly"));
    grid->addWidget(chkPrintDirectly, 1, 0, 1, 5);
    // The check box shares grid row 1 with the four option buttons, so just one of the two sets
    // may be visible, as the form's policy decides.
    const bool checkBox = f->policy().formControls().printDirectlyBox;
    chkPrintDirectly->setVisible(checkBox);
    for (QRadioButton *o : {optPrint, optPreview, optEmail, optWhatsapp})
        o->setVisible(!checkBox);
    fraPrint->setGeometry(250, 200, 460, 110);
    fraPrint->hide();

    // A direct print waits two seconds: requests made meanwhile join it and are printed on
    // the one tick in the order made; closing the form meanwhile sends them at once.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);

    connect(cmdPrintBill, &QPushButton::clicked, this, [this] { cmdPrintBill_Click(); });
    connect(cmdPrintSlip, &QPushButton::clicked, this, [this] { cmdPrintSlip_Click(); });
    connect(cmdPrintTags, &QPushButton::clicked, this, [this] { cmdPrintTags_Click(); });
    connect(cmdBarcode, &QPushButton::clicked, this, [this] { cmdBarcode_Click(); });
    connect(cmdSticker, &QPushButton::clicked, this, [this] { cmdSticker_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { PrintReportFileDirect(); });
    lblClose->installEventFilter(new ClickFilter(lblClose, [this] { lblClose_Click(); }));
}

// Sets both the option buttons and the check box, so printsDirectly gives the same answer
// whichever of them the form shows.
void OrderPrintPanel::startDirect(bool direct)
{
    (direct ? optPrint : optPreview)->setChecked(true);
    chkPrintDirectly->setChecked(direct);
}

bool OrderPrintPanel::printsDirectly() const
{
    return f->policy().formControls().printDirectlyBox ? chkPrintDirectly->isChecked()
                                                       : optPrint->isChecked();
}

void OrderPrintPanel::cmdPrint_Click()
{
    if (!orderPrintAllowed(f))
        return;
    trapped([this] {
        // The old rows go first: if a fill below fails, this click does not open the panel, and no
        // rows of an earlier order are left to print.
        forgetStaged();
        const OrderRecord order = f->currentOrder();
        m_bill = f->documents().fillBill(order);
        m_tags = f->documents().fillTags(order);
        // AskPrintAfterSave leaves this true after its clicks; without the reset the buttons would
        // print directly whatever is chosen on the panel.
        DirectPrintBySave = false;
        showPopupInside(fraPrint);
        cmdPrintBill->setFocus();
    });
}

// The bill and the slip are two report files over the same rows, m_bill. A direct print is tested
// first, so DirectPrintBySave overrides the choice on the panel; with neither Email nor Whatsapp
// chosen the report is previewed.
void OrderPrintPanel::billOrSlip(const QString &reportFile)
{
    if (!orderPrintAllowed(f))
        return;
    trapped([this, &reportFile] {
        if (DirectPrintBySave || printsDirectly())
            RequestDirectPrint(reportFile);
        else if (optEmail->isChecked()) {
            if (emailBillHook())
                emailBillHook()(f, reportFile, m_bill);
        } else if (optWhatsapp->isChecked()) {
            if (whatsAppBillHook())
                whatsAppBillHook()(f, reportFile, m_bill);
        } else
            ShowReportFile(reportFile, QStringLiteral("Printing2"), m_bill);
    });
}

void OrderPrintPanel::cmdPrintBill_Click()
{
    billOrSlip(f->documents().billReport);
}

void OrderPrintPanel::cmdPrintSlip_Click()
{
    billOrSlip(f->documents().slipReport);
}

// Tags are not emailed or sent: unless printed directly they are previewed, even with Email or
// Whatsapp chosen.
void OrderPrintPanel::cmdPrintTags_Click()
{
    if (!orderPrintAllowed(f))
        return;
    trapped([this] {
        if (DirectPrintBySave || printsDirectly())
            RequestDirectPrint(TagsFile);
        else
            ShowReportFile(TagsFile, QStringLiteral("Printing"), m_tags);
    });
}

// Works from the order as the form holds it now, not from the rows kept in m_bill and m_tags, so
// the form must still hold the order while the panel is open.
void OrderPrintPanel::cmdBarcode_Click()
{
    if (!orderPrintAllowed(f))
        return;
    trapped([this] { printing::ShowTagReport(f->documents().fillBarcodeTags(f->currentOrder())); });
}

void OrderPrintPanel::cmdSticker_Click()
{
    if (!orderPrintAllowed(f))
        return;
    trapped([this] {
        QString answer = QStringLiteral("1");
        // Cancelling answers nothing, which stages no sticker.
        if (!ui::inputBox(QStringLiteral("Enter No. of Stickers to Print"),
                          QStringLiteral("No. of Stickers"), answer, f))
            answer.clear();
        printing::ShowTagReport(f->documents().fillStickers(f->currentOrder(), answer));
    });
}

void OrderPrintPanel::lblClose_Click()
{
    fraPrint->hide();
    if (f->isIdle()) {
        f->ClearOrderForm();
        f->LockOrderEntry();
        f->focusNew();
    } else {
        ui::focusOrNext(f->cmdPrint); // back to the button that opened the panel
    }
}

// AskPrintAfterSave stages nothing itself, so the rows must be handed over here before it runs;
// otherwise its clicks would use whatever the last staging left.
void OrderPrintPanel::keepStaged(const SavedOrderDocuments &staged)
{
    m_bill = staged.bill;
    m_tags = staged.tags;
}

void OrderPrintPanel::forgetStaged()
{
    m_bill = db::Recordset();
    m_tags = db::Recordset();
}

void OrderPrintPanel::RequestDirectPrint(const QString &reportFile)
{
    // The document is made now, of the rows this panel staged: the tick prints it as it was
    // asked for, whatever the staging tables hold by then.
    const bool tags = reportFile == TagsFile;
    // A report file other than the tags is made from the bill rows. If making it throws, nothing
    // is queued and the timer is not touched.
    const report::Report report = printing::OpenReportFile(reportFile, tags ? m_tags : m_bill);
    PendingDirectPrints.append({reportFile, report.format()});
    // With a first request at 0 s and a second at 1.5 s, both go at 2 s; restarting the timer
    // would delay them to 3.5 s.
    if (!Timer1->isActive()) // a later request does not put the waiting ones off
        Timer1->start();
}

void OrderPrintPanel::ShowReportFile(const QString &reportFile, const QString &table,
                                     const db::Recordset &rows)
{
    data::ReportFileName = reportFile;
    data::ReportTableName = table;
    data::ReportNumber = printing::ReportFileNumber;
    printing::ShowReportViewer(rows);
}

// The second value says whether the document's name is plural, which the caller works into
// behindPlural. A file that is neither the tags nor the slip is called the bill.
report::PrintNotice OrderPrintPanel::printNoticeOf(const QString &reportFile) const
{
    const QString goOn = QStringLiteral("The order is saved: print it again from the order.");
    if (reportFile == TagsFile)
        return {QStringLiteral("tags"), true, goOn};
    if (reportFile == f->documents().slipReport)
        return {QStringLiteral("slip"), false, goOn};
    return {QStringLiteral("bill"), false, goOn};
}

void OrderPrintPanel::PrintReportFileDirect()
{
    // Timer1 repeats until stopped. Once it is inactive, a new request can start a fresh wait of
    // two seconds.
    Timer1->stop();
    // Each waiting print holds the document made when it was asked for. The prints still
    // waiting follow the one before them: sent once it is taken; not sent when it was not, or
    // when whether it printed is not known, and named in its box, so that the clerk is told
    // once and prints again from the order.
    while (!PendingDirectPrints.isEmpty()) {
        const WaitingPrint &waiting = PendingDirectPrints.first();
        report::PrintNotice notice = printNoticeOf(waiting.reportFile);
        QStringList behind;
        // Names each later document once. With bill, tags, bill waiting, the first notice gets
        // "tags and the bill" and is plural; with two bills waiting it gets "bill" and stays
        // singular.
        for (qsizetype i = 1; i < PendingDirectPrints.size(); ++i) {
            const report::PrintNotice next = printNoticeOf(PendingDirectPrints.at(i).reportFile);
            if (!behind.contains(next.document))
                behind << next.document;
            notice.behindPlural = notice.behindPlural || next.plural;
        }
        notice.behind = behind.join(QStringLiteral(" and the "));
        notice.behindPlural = notice.behindPlural || behind.size() > 1;
        // The printer the factory makes is a temporary that lives until printDocument returns, and
        // a new one is made for each document. The factory must not return null.
        const report::PrintOutcome outcome =
            m_directPrinter ? report::printDocument(waiting.document, notice, *m_directPrinter())
                            : report::printDocument(waiting.document, notice);
        if (outcome == report::PrintOutcome::NotPrinted ||
            outcome == report::PrintOutcome::NotKnown) {
            // Clearing also ends the life of `waiting`, a reference into the list, so it must not
            // be used after this or after removeFirst below.
            PendingDirectPrints.clear();
            return;
        }
        PendingDirectPrints.removeFirst();
    }
}

void OrderPrintPanel::sendWaitingPrints()
{
    if (!PendingDirectPrints.isEmpty())
        PrintReportFileDirect();
}

void OrderPrintPanel::AskPrintAfterSave()
{
    // A position that may not print is not asked.
    bool mayPrint = false;
    trapped([&mayPrint] {
        mayPrint = data::isAllowed(data::CompanyDb(), data::CurrentUserPosition,
                                   data::rights::Purchase, data::rights::Print);
    });
    if (!mayPrint) {
        f->ClearOrderForm();
        return;
    }
    if (ui::message(QStringLiteral("Do you want to Print ...?"), ui::Buttons::YesNo,
                    ui::Icon::Question, QStringLiteral("Bill Print")) != ui::Answer::Yes) {
        f->ClearOrderForm();
        return;
    }
    DirectPrintBySave = false;
    int mode = 0;
    // A failed read leaves mode 0, which matches no case and so opens the panel for the clerk to
    // choose.
    trapped([&mode] { mode = readOrderOptions(data::CompanyDb()).printAfterSave; });
    using Click = void (OrderPrintPanel::*)();
    QList<Click> clicks;
    // The clicks run in list order, which is also the order of printing: mode 4 queues the bill,
    // then the tags, and one tick sends both. Mode 6 queues the bill twice for two copies.
    switch (mode) {
    case 1:
        clicks = {&OrderPrintPanel::cmdPrintBill_Click};
        break;
    case 2:
        clicks = {&OrderPrintPanel::cmdPrintSlip_Click};
        break;
    case 3:
        clicks = {&OrderPrintPanel::cmdPrintTags_Click};
        break;
    case 4:
        clicks = {&OrderPrintPanel::cmdPrintBill_Click, &OrderPrintPanel::cmdPrintTags_Click};
        break;
    case 5:
        clicks = {&OrderPrintPanel::cmdPrintSlip_Click, &OrderPrintPanel::cmdPrintTags_Click};
        break;
    case 6:
        clicks = {&OrderPrintPanel::cmdPrintBill_Click, &OrderPrintPanel::cmdPrintBill_Click};
        break;
    default:
        break;
    }
    // The form is left filled here, since the panel's barcode and sticker buttons read the order
    // from it.
    if (clicks.isEmpty()) {
        // The panel over the saved order; closing it empties the window.
        showPopupInside(fraPrint);
        cmdPrintBill->setFocus();
        return;
    }
    // Makes the clicks below queue their prints whatever is chosen on the panel.
    DirectPrintBySave = true;
    for (Click click : clicks)
        (this->*click)();
    // The form can be emptied before the tick, because the queue holds documents already made and
    // does not read the order again.
    f->ClearOrderForm();
}
