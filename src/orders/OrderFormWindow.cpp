/*
 * Runs the order entry window that the order forms share, with an OrderFormPolicy supplying what
 * differs between them. It builds its panels, copies their control pointers into its own members,
 * wires their signals together and gathers their contents into one OrderRecord for saving. Part of
 * its state lives in captions: cmdNew reads New when idle, Save for a new order and Update for an
 * opened one, while lblHeader tells which book is in use. m_voucherId stays 0 until an order is
 * stored or opened. Amounts flow from the job frame into a garment line, and from the lines into
 * the foot's totals.
 */
#include "orders/OrderFormWindow.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/PeriodDefaults.h"
#include "orders/OrderCustomerPanel.h"
#include "orders/OrderFootPanel.h"
#include "orders/OrderJobFrame.h"
#include "orders/OrderLinesPanel.h"
#include "orders/OrderPhotoPanel.h"
#include "orders/OrderPopups.h"
#include "orders/OrderPrintPanel.h"
#include "orders/OrderSearchList.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryWidgets.h"
#include "platform/ui/FocusKeeping.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

using data::Money;
using namespace orders;

namespace {

// These captions are compared as well as shown: isSecondBook looks for MyOrderCaption in the
// header and cmdClose_Click looks for CancelCaption on its button. ShowOrder writes the same texts
// as literals, so a change here has to be made there too.
const QString OrderFormCaption = QStringLiteral("ORDER FORM");
const QString MyOrderCaption = QStringLiteral("MY ORDER");
const QString CloseCaption = QStringLiteral("Clos&e");
const QString CancelCaption = QStringLiteral("Canc&el");

// Runs a handler's database work; an error shows the standard box and the form stays open.
template <typename F> void formGuarded(F &&work)
{
    // Only database errors stop here; a platform::Refusal passes through, so work that can be
    // refused catches it itself. Steps done before the error are not undone, and the rest of the
    // work is skipped.
    try {
        work();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

} // namespace

// The policy is abstract and kept by reference, so it must outlive the window. The order of the
// calls in the body matters: buildWindow creates the panels, nameControls copies their pointers,
// wire uses those and creates m_form, and wireSaving registers on m_form. openDispatchedOrder
// comes last because Form_Load locks the entry and would shut an order already shown.
OrderFormWindow::OrderFormWindow(const OrderFormPolicy &policy, const QString &name,
                                 QWidget *parent)
    : QWidget(parent), m_policy(policy), m_documents(documentsOf(policy))
{
    setObjectName(name);
    // Closing the window also deletes it, so whatever must still happen for it belongs in
    // closeEvent or the destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    // No caption and no control box; at the top left of the main window.
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Untitled, false});
    // Without this a child widget does not paint its own background, and the palette's Window
    // colour below would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(237, 243, 243));
    setPalette(p);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    buildWindow();
    nameControls();
    wire();
    wireSaving();
    Form_Load();
    openDispatchedOrder();
}

OrderFormWindow::~OrderFormWindow()
{
    // Deleted without a close (the program ending): what still waits is sent now.
    if (m_printPanel)
        m_printPanel->sendWaitingPrints();
    if (m_form)
        m_form->release();
}

void OrderFormWindow::closeEvent(QCloseEvent *event)
{
    // Sent before the base class takes the event, while the window and its print panel are still
    // whole.
    m_printPanel->sendWaitingPrints();
    QWidget::closeEvent(event);
}

void OrderFormWindow::buildWindow()
{
    fraItem = new QFrame(this);
    fraItem->setObjectName(QStringLiteral("fraItem"));
    auto *grid = new QGridLayout(fraItem);
    // Created before the customer and lines panels because both are handed the same search list;
    // the picked signal later tells by its kind which of them asked.
    m_search = new OrderSearchList(fraItem);
    m_customer = new OrderCustomerPanel(this, fraItem, m_search);
    m_linesPanel = new OrderLinesPanel(this, fraItem, m_search);
    m_foot = new OrderFootPanel(this, fraItem);
    m_customer->layOut(grid);
    m_linesPanel->layOut(grid);
    m_foot->layOut(grid);
    m_jobs = new OrderJobFrame(this, fraItem);

    // button bar
    const auto button = [this](const QString &caption, const char *name) {
        // The bar's buttons are children of the window and not of fraItem, so they stay usable
        // while LockOrderEntry has the entry frame disabled.
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdNew = button(ui::caption::New, "cmdNew");
    chkSendSMS = new QCheckBox(QStringLiteral("Send SMS"), this);
    chkSendSMS->setObjectName(QStringLiteral("chkSendSMS"));
    cmdPrint = button(QStringLiteral("&Print"), "cmdPrint");
    lblHeader = new QLabel(OrderFormCaption, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setAlignment(Qt::AlignCenter);
    lblHeader->setFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    cmdEditDelivery = button(QStringLiteral("Delivery"), "cmdEditDelivery");
    cmdPhoto = button(QStringLiteral("P&hoto"), "cmdPhoto");
    cmdPhoto->setCheckable(true);
    cmdDelete = button(QStringLiteral("De&lete"), "cmdDelete");
    cmdClose = button(QStringLiteral("Close"), "cmdClose");
    auto *bar = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdNew, chkSendSMS, cmdPrint, lblHeader,
                                                       cmdEditDelivery, cmdPhoto, cmdDelete})
        bar->addWidget(w);
    cmdFirst = button(QStringLiteral("<<"), "cmdFirst");
    cmdPrev = button(QStringLiteral("<"), "cmdPrev");
    cmdNext = button(QStringLiteral(">"), "cmdNext");
    cmdLast = button(QStringLiteral(">>"), "cmdLast");
    auto *paging = new QGridLayout;
    paging->addWidget(cmdFirst, 0, 0);
    paging->addWidget(cmdPrev, 0, 1);
    paging->addWidget(cmdNext, 1, 0);
    paging->addWidget(cmdLast, 1, 1);
    for (QPushButton *b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        b->setFocusPolicy(Qt::ClickFocus); // outside the Tab order
    bar->addLayout(paging);
    bar->addStretch();
    bar->addWidget(cmdClose);

    auto *outer = new QHBoxLayout(this);
    outer->addWidget(fraItem, 1);
    outer->addLayout(bar);
    // The designed size, wider where a form's captions need it to stand side by side.
    resize(std::max(1016, outer->minimumSize().width()), 565);

    // Made after the button bar because the photo panel is handed cmdPhoto, which has to exist by
    // then.
    m_photos = new OrderPhotoPanel(fraItem, cmdPhoto);
    m_printPanel = new OrderPrintPanel(this, this);
}

// The panels' controls under the names the form has always given them.
void OrderFormWindow::nameControls()
{
    // These are second pointers to controls the panels made, so this must run after buildWindow
    // and before wire. A panel that replaced one of its controls later would leave the copy here
    // pointing at the old one.
    fraLV = m_search->fraLV;
    cboSearch = m_search->cboSearch;
    LV4 = m_search->LV4;

    OrderCustomerPanel &c = *m_customer;
    dtpDate = c.dtpDate;
    dtpDeliveryDate = c.dtpDeliveryDate;
    cboSeriesName = c.cboSeriesName;
    cboDeliveryModeName = c.cboDeliveryModeName;
    txtVchNo = c.txtVchNo;
    txtAccountName = c.txtAccountName;
    txtMobile = c.txtMobile;
    lblDay = c.lblDay;
    lblOPBal = c.lblOPBal;
    lblRemarks = c.lblRemarks;
    lblMobile = c.lblMobile;
    lblInfo = c.lblInfo;
    fraMobile = c.fraMobile;

    OrderLinesPanel &l = *m_linesPanel;
    txtQty = l.txtQty;
    txtItemName = l.txtItemName;
    txtBasicAmount = l.txtBasicAmount;
    txtDiscountRate = l.txtDiscountRate;
    txtDiscountAmt = l.txtDiscountAmt;
    txtSubtotal = l.txtSubtotal;
    cboColour = l.cboColour;
    cboRemarks = l.cboRemarks;
    cmdAddItem = l.cmdAddItem;
    LV1 = l.LV1;
    LV3 = l.LV3;

    OrderJobFrame &j = *m_jobs;
    fraJob = j.fraJob;
    lblAmount = j.lblAmount;
    cmdContinue = j.cmdContinue;
    cmdBack1 = j.cmdBack1;
    LynxGrid1 = j.LynxGrid1;
    LV5 = j.LV5;

    OrderFootPanel &t = *m_foot;
    txtTotalQty = t.txtTotalQty;
    txtTotalTags = t.txtTotalTags;
    txtTotal1 = t.txtTotal1;
    txtTotalDiscountPercentage = t.txtTotalDiscountPercentage;
    txtDiscount = t.txtDiscount;
    txtServiceTaxAmt = t.txtServiceTaxAmt;
    txtNetAmount = t.txtNetAmount;
    txtAdvance = t.txtAdvance;
    txtTotalAmount = t.txtTotalAmount;
    txtRefNo = t.txtRefNo;
    txtLongNarration = t.txtLongNarration;
    txtCashAmt = t.txtCashAmt;
    txtCardAmt = t.txtCardAmt;
    txtCardTransactionNo = t.txtCardTransactionNo;
    txtWalletAmt = t.txtWalletAmt;
    txtWalletTransactionNo = t.txtWalletTransactionNo;
    txtChequeAmt = t.txtChequeAmt;
    txtChequeNo = t.txtChequeNo;
    dtpChequeDate = t.dtpChequeDate;
    cmdPaymentOptions = t.cmdPaymentOptions;
    cmdOK = t.cmdOK;
    fraPayment = t.fraPayment;

    OrderPhotoPanel &ph = *m_photos;
    fraPhoto = ph.fraPhoto;
    txtPhotoTitle = ph.txtPhotoTitle;
    txtPath = ph.txtPath;
    cmdBrowse = ph.cmdBrowse;
    cmdAddPhoto = ph.cmdAddPhoto;
    LV6 = ph.LV6;
    imgDocument = ph.imgDocument;

    OrderPrintPanel &pr = *m_printPanel;
    fraPrint = pr.fraPrint;
    cmdPrintBill = pr.cmdPrintBill;
    cmdPrintSlip = pr.cmdPrintSlip;
    cmdPrintTags = pr.cmdPrintTags;
    cmdBarcode = pr.cmdBarcode;
    cmdSticker = pr.cmdSticker;
    lblClose = pr.lblClose;
    optPrint = pr.optPrint;
    optPreview = pr.optPreview;
    optEmail = pr.optEmail;
    optWhatsapp = pr.optWhatsapp;
    chkPrintDirectly = pr.chkPrintDirectly;

    // tab order of the entry
    QWidget *order[] = {dtpDate,
                        cboSeriesName,
                        txtVchNo,
                        txtAccountName,
                        txtMobile,
                        dtpDeliveryDate,
                        cboDeliveryModeName,
                        txtQty,
                        txtItemName,
                        cboColour,
                        cboRemarks,
                        cmdContinue,
                        cmdBack1,
                        txtBasicAmount,
                        txtDiscountRate,
                        txtDiscountAmt,
                        txtSubtotal,
                        cmdAddItem,
                        LV1,
                        LV3,
                        txtTotal1,
                        txtTotalDiscountPercentage,
                        txtDiscount,
                        txtServiceTaxAmt,
                        txtNetAmount,
                        txtAdvance,
                        cmdPaymentOptions,
                        txtCashAmt,
                        txtCardAmt,
                        txtCardTransactionNo,
                        txtWalletAmt,
                        txtWalletTransactionNo,
                        txtChequeAmt,
                        txtChequeNo,
                        dtpChequeDate,
                        cmdOK,
                        txtTotalAmount,
                        txtRefNo,
                        txtLongNarration,
                        cmdNew,
                        cmdPrint,
                        cmdEditDelivery,
                        cmdPhoto,
                        cmdDelete,
                        cmdClose};
    // Each call places the second widget right after the first, so the pairs are linked from the
    // front: dtpDate to cboSeriesName, then cboSeriesName to txtVchNo, and so on. A new entry
    // control takes its Tab place by its position in the array.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void OrderFormWindow::wire()
{
    // Has to exist before the handlers below and those of wireSaving are registered on it.
    m_form = new ui::EntryForm(this);
    m_customer->wire();
    m_linesPanel->wire();
    m_foot->wire();
    m_jobs->wire();

    // the focus of an entry field gives the form its keys back
    for (QWidget *field : std::initializer_list<QWidget *>{
             txtVchNo, txtQty, txtBasicAmount, txtDiscountRate, txtDiscountAmt, txtSubtotal,
             dtpDate, cboSeriesName, cboDeliveryModeName, cboColour, cboRemarks, txtAccountName,
             txtItemName})
        m_form->onFocus(field, [this] { FormKeysActive = true; });
    m_form->onFocus(cboDeliveryModeName, [this] {
        FormKeysActive = true;
        HideSearchList();
    });
    // Works while the focus is in the window or on one of its children. Whether the book may
    // really change is decided in switchBook.
    new QShortcut(
        QKeySequence(Qt::Key_F9), this, [this] { switchBook(); }, Qt::WidgetWithChildrenShortcut);
    // The 2 left in PendingRefresh is what the activation handler below tests for, so that a
    // series added in the series window is in the list when the clerk comes back.
    m_form->onKey(cboSeriesName, Qt::Key_F3, [this] {
        PendingRefresh = 2;
        ui::openWindow(QStringLiteral("frmSeries"));
    });

    // The search list stands below the header, so the customer box stays in view, and clear
    // of the item box.
    m_search->setPlacement([this](OrderSearchList::Kind kind) {
        // The list starts 6 pixels under the customer box, at 304 from the left or 6 pixels past
        // the item box if that is further right. In a frame 900 wide, a left of 304 leaves 900 -
        // 304 - 2 = 594, so the designed 545 is used; a left of 400 leaves 498, and the list
        // narrows to that. Below 200 the minimum wins, even if the list then runs past the frame.
        const QSize designed(545, 417);
        const int top = txtAccountName->mapTo(fraItem, QPoint(0, txtAccountName->height())).y() + 6;
        int left = 304;
        if (kind == OrderSearchList::Kind::Item)
            left = std::max(left,
                            txtItemName->mapTo(fraItem, QPoint(txtItemName->width(), 0)).x() + 6);
        const int width = std::min(designed.width(), fraItem->width() - left - 2);
        return QRect(left, top, std::max(width, 200), designed.height());
    });
    // One list serves both boxes, so the kind decides which panel gets the key; a kind other than
    // these two is ignored.
    connect(m_search, &OrderSearchList::picked, this,
            [this](OrderSearchList::Kind kind, const QString &key) {
                if (kind == OrderSearchList::Kind::Customer)
                    m_customer->pick(key);
                else if (kind == OrderSearchList::Kind::Item)
                    m_linesPanel->pick(key);
            });
    connect(m_customer, &OrderCustomerPanel::categoryDiscount, m_foot,
            &OrderFootPanel::setDiscountPercent);
    // A change in the lines reaches the foot through OrderTotals, which has the foot panel work
    // out its figures again.
    connect(m_linesPanel, &OrderLinesPanel::linesChanged, this, &OrderFormWindow::OrderTotals);
    // Two ways lead into the job frame: jobFrameAsked has openJobFrame work out the rows, while
    // jobsShown brings rows that are ready to show.
    connect(m_linesPanel, &OrderLinesPanel::jobFrameAsked, this, &OrderFormWindow::openJobFrame);
    connect(m_linesPanel, &OrderLinesPanel::jobsShown, this,
            [this](const QList<JobRow> &jobs) { m_jobs->open(jobs, true); });
    connect(m_jobs, &OrderJobFrame::continued, this, &OrderFormWindow::jobsContinued);
    // openJobFrame turns the form's keys off, so a frame closed without Continue has to turn them
    // on again here.
    connect(m_jobs, &OrderJobFrame::closed, this, [this] { FormKeysActive = true; });

    // cmdDelete is not among these connections; wireSaving connects it with the rest of the saving
    // side.
    connect(cmdNew, &QPushButton::clicked, this, &OrderFormWindow::cmdNew_Click);
    connect(cmdClose, &QPushButton::clicked, this, &OrderFormWindow::cmdClose_Click);
    connect(cmdFirst, &QPushButton::clicked, this, &OrderFormWindow::cmdFirst_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &OrderFormWindow::cmdPrev_Click);
    connect(cmdNext, &QPushButton::clicked, this, &OrderFormWindow::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &OrderFormWindow::cmdLast_Click);
    connect(cmdEditDelivery, &QPushButton::clicked, this, &OrderFormWindow::cmdEditDelivery_Click);
    connect(cmdPrint, &QPushButton::clicked, m_printPanel, &OrderPrintPanel::cmdPrint_Click);
    // Closed by Ctrl+F4 with an order being entered, it asks as its Cancel does.
    ui::setCloseCheck(this, [this] {
        // An idle window closes without a question, since isIdle is tested first and the message
        // is then not reached.
        return isIdle() ||
               ui::message(QStringLiteral("Do you want to Cancel Transaction?"), ui::Buttons::YesNo,
                           ui::Icon::Question, QStringLiteral(" ")) == ui::Answer::Yes;
    });
    ui::onActivated(this, [this] {
        // Coming back to the window for another reason leaves the series list and the focus alone.
        if (PendingRefresh != 2)
            return;
        formGuarded([this] {
            data::FillComboWithIds(
                cboSeriesName, [] { return seriesChoices(data::CompanyDb()); }, false);
        });
        cboSeriesName->setFocus();
    });
}

void OrderFormWindow::Form_Load()
{
    // One guard covers the whole load, so a database error skips the steps after it. The entry is
    // locked before the options are read, which means that failing to read them still leaves it
    // locked.
    formGuarded([this] {
        showNewByRight();
        showWorkingDay();
        dtpChequeDate->setDate(QDate::currentDate());
        LockOrderEntry();
        cmdDelete->setEnabled(false);
        cmdPrint->setEnabled(false);
        FormKeysActive = true;
        m_printPanel->DirectPrintBySave = false;
        const OrderOptions options = readOrderOptions(data::CompanyDb());
        // A search field the list does not know gives -1 from findText, which leaves nothing
        // selected.
        cboSearch->setCurrentIndex(cboSearch->findText(options.customerSearchField));
        chkSendSMS->setVisible(options.sendSms);
        // Unchecked as well as hidden when the options turn messages off, because save and
        // currentOrder look at the check mark and not at whether the box is visible.
        chkSendSMS->setChecked(options.sendSms);
        // Both must agree: the option asks for the job lines, and the form's policy must allow
        // them in place of the garment lines.
        m_linesPanel->showJobLines(options.showJobLines && policy().formControls().jobLinesOption);
        m_printPanel->startDirect(options.startOnPrint);
        data::StripeListView(LV1);
        data::StripeListView(LV3);
    });
}

void OrderFormWindow::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, then the popups are kept inside the new size. The casts give the
    // braced list a single element type, without which the loop could not deduce it.
    QWidget::resizeEvent(event);
    for (QWidget *popup : {static_cast<QWidget *>(fraLV), static_cast<QWidget *>(fraJob),
                           static_cast<QWidget *>(fraPayment), static_cast<QWidget *>(fraPhoto),
                           static_cast<QWidget *>(fraMobile)})
        keepInside(popup);
}

// ---- states --------------------------------------------------------------------------

const OrderLines &OrderFormWindow::lines() const
{
    return m_linesPanel->lines();
}

qint64 OrderFormWindow::accountId() const
{
    return m_customer->accountId();
}

void OrderFormWindow::LockOrderEntry()
{
    // Unlocking first is deliberate: UnlockOrderEntry also puts the popups away, and only then is
    // the frame disabled. In the other order the entry would end up enabled.
    UnlockOrderEntry();
    fraItem->setEnabled(false);
}

void OrderFormWindow::FillSeriesAndDeliveryModes()
{
    // Database errors are left to the caller: startEntry runs this inside formGuarded, and
    // ModifyFields catches them around ShowOrder.
    data::FillComboWithIds(
        cboSeriesName, [] { return seriesChoices(data::CompanyDb()); }, false);
    data::FillComboWithIds(
        cboDeliveryModeName, [] { return deliveryModeChoices(data::CompanyDb()); }, true);
}

void OrderFormWindow::UnlockOrderEntry()
{
    // Besides enabling the entry, this puts the open popups away and hides the delivery button.
    // ShowOrder therefore calls it first and shows cmdEditDelivery again afterwards for the saved
    // order.
    fraItem->setEnabled(true);
    m_jobs->hide();
    m_photos->close();
    fraMobile->hide();
    cmdEditDelivery->hide();
    m_foot->closePayment();
    fraPrint->hide();
}

void OrderFormWindow::HideSearchList()
{
    m_search->hide();
}

bool OrderFormWindow::isSecondBook() const
{
    // The header label is where the chosen book is kept; there is no separate flag. The
    // transaction type, the tax mode and the number proposed all follow from this comparison.
    return lblHeader->text() == MyOrderCaption;
}

bool OrderFormWindow::isIdle() const
{
    // The caption of cmdNew is the state itself, so code that starts or ends an entry must set it,
    // as startEntry, ShowOrder and backToIdle do.
    return cmdNew->text() == ui::caption::New;
}

QString OrderFormWindow::CurrentTransactionType() const
{
    return isSecondBook() ? QStringLiteral("My Order") : QStringLiteral("Order Form");
}

TaxMode OrderFormWindow::taxMode() const
{
    // The second book has its own mode whatever the options say, so they are not read for it.
    if (isSecondBook())
        return TaxMode::SecondBook;
    // Stays false if the options cannot be read, so after the error box the jobs are worked out
    // with the tax exclusive.
    bool inclusive = false;
    formGuarded([&] { inclusive = readOrderOptions(data::CompanyDb()).gstInclusive; });
    return inclusive ? TaxMode::Inclusive : TaxMode::Exclusive;
}

void OrderFormWindow::switchBook()
{
    // A saved order stays in its book, whatever its number box holds.
    if (!FormKeysActive || m_voucherId != 0 || !txtVchNo->text().isEmpty())
        return;
    // An order number is proposed for one transaction type, which is why a filled number box
    // blocks the switch above. Where the settings propose the number at once on New, F9 does
    // nothing until that number is cleared.
    formGuarded([this] {
        if (readOrderOptions(data::CompanyDb()).mayChangeBook)
            lblHeader->setText(isSecondBook() ? OrderFormCaption : MyOrderCaption);
    });
}

void OrderFormWindow::cmdNew_Click()
{
    // A new order needs the right to add one, however the button came to show.
    if (cmdNew->text() == ui::caption::New || m_voucherId == 0) {
        // Starts as false so that a refusal and a database error both stop the click. The refusal
        // is caught inside because formGuarded handles database errors alone.
        bool allowed = false;
        formGuarded([&] {
            try {
                checkMayAddOrder(data::CurrentUserPosition);
                allowed = true;
            } catch (const platform::Refusal &refusal) {
                ui::showRefusal(refusal, this);
            }
        });
        if (!allowed)
            return;
    }
    // One button does three jobs: New starts an entry, while Save and Update both go on to
    // saveEntry, where m_voucherId tells a new order from a stored one.
    if (cmdNew->text() == ui::caption::New)
        startEntry();
    else if (ui::endDateTyping(this)) // a date being typed is taken first, or nothing saved
        saveEntry();
}

void OrderFormWindow::showNewByRight()
{
    // Only "N" denies; the buttons of an opened order follow its own rights instead.
    data::ApplyNewDocumentRights(data::rights::Purchase, cmdNew, cmdDelete, cmdPrint);
}

void OrderFormWindow::backToIdle()
{
    // Resets the buttons and the lock but not the entry or m_voucherId, so its callers, the cancel
    // and the delete, run ClearOrderForm first. saveEntry repeats some of these steps itself
    // because it leaves the order in the form and does not disable Print and Delete.
    cmdNew->setText(ui::caption::New);
    cmdClose->setText(CloseCaption);
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    LockOrderEntry();
    HideSearchList();
    formGuarded([this] { showNewByRight(); });
    focusNew();
}

void OrderFormWindow::focusNew()
{
    ui::focusOrNext(cmdNew);
}

void OrderFormWindow::startEntry()
{
    formGuarded([this] {
        UnlockOrderEntry();
        // Lifts the hold that ShowOrder may have put on the customer and number of the last order
        // opened.
        m_customer->keepCustomerAndNumber(false);
        // The order opened or paged to last, or the day the window was opened, is no new
        // order's date: it is the working day as it stands now.
        showWorkingDay();
        const OrderOptions options = readOrderOptions(data::CompanyDb());
        // Only a Sunday is moved on, by one day: an order dated Friday with deliveryDays of 2
        // falls on Sunday and is promised for Monday, while one dated Thursday keeps its Saturday.
        QDate delivery = dtpDate->date().addDays(options.deliveryDays);
        if (delivery.dayOfWeek() == Qt::Sunday)
            delivery = delivery.addDays(1);
        dtpDeliveryDate->setDate(delivery);
        cmdNew->setText(ui::caption::Save);
        cmdClose->setText(CancelCaption);
        cmdPrint->setEnabled(false);
        cmdDelete->setEnabled(false);
        HideSearchList();
        FillSeriesAndDeliveryModes();
        // The lists are read again only when a text came or went since they were read (at
        // this counter or another): years of remarks are not listed afresh for every order.
        const qint64 changes = lineTextsChanges(data::CompanyDb());
        // A negative count means a reading every time, since it cannot be compared; otherwise the
        // lists are read again only when the count differs from the one remembered.
        const bool reread = changes < 0 || changes != m_lineTextsRead;
        const auto fillTexts = [reread](QComboBox *combo, LineText which) {
            if (reread) {
                combo->clear();
                combo->addItems(usedLineTexts(data::CompanyDb(), which));
            }
            // Done whether or not the list was read: items added to an empty combo make the first
            // one current, and an old list may still hold the last line's text.
            combo->setEditText(QString());
        };
        fillTexts(cboRemarks, LineText::Remarks);
        fillTexts(cboColour, LineText::Colour);
        // Remembered only after both lists are filled, so an error in between leaves the old count
        // and the next new order tries again.
        m_lineTextsRead = changes;
        // Must be set before NextOrderNo below, which asks for the next number of the selected
        // series. With no series in the list nothing is selected.
        cboSeriesName->setCurrentIndex(cboSeriesName->count() > 0 ? 0 : -1);
        cboDeliveryModeName->setCurrentIndex(0);
        dtpDate->setFocus();
        // The number at once when the settings skip the series.
        if (options.noPiecesDefault)
            NextOrderNo();
    });
}

void OrderFormWindow::showWorkingDay()
{
    const QDate day = data::DefaultToDate(nullptr);
    // Without a valid working day the date box and the day label keep what they show.
    if (!day.isValid())
        return;
    dtpDate->setDate(day);
    // The C locale keeps the day name in English on every machine, as in "(Mon)".
    lblDay->setText(QLatin1Char('(') + QLocale::c().toString(day, u"ddd") + QLatin1Char(')'));
}

void OrderFormWindow::saveEntry()
{
    // A line taken back into the entry goes back into the order before it is stored; one
    // that cannot (its item no longer valid) stops the save, so no line is lost.
    if (m_linesPanel->editingLine() && !m_linesPanel->addItem())
        return;
    // Taken after the line being edited has gone back, so the checks see it too. They run one at a
    // time, each in its own block, so that the clerk is told of the first problem and, where a
    // field is to blame, put into it.
    const OrderRecord order = currentOrder();
    try {
        checkOrderParty(order);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        txtAccountName->setFocus();
        return;
    }
    try {
        checkOrderHasItems(order);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        return;
    }
    try {
        checkOrderDeliveryDate(order);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        dtpDeliveryDate->setFocus();
        return;
    }
    if (!m_foot->amountsAccepted())
        return;
    // The order is gathered anew, so it holds the form as it stands once the foot has accepted its
    // amounts. A function set in m_save takes the place of the window's own save; both answer
    // whether the order was stored, and a false leaves the entry open as it was.
    const bool stored = m_save ? m_save(currentOrder()) : save(currentOrder());
    if (!stored)
        return;
    cmdNew->setText(ui::caption::New);
    cmdClose->setText(CloseCaption);
    LockOrderEntry();
    HideSearchList();
    formGuarded([this] { showNewByRight(); });
    focusNew(); // the print panel, when it opens, takes the keyboard from here
    m_printPanel->AskPrintAfterSave();
}

void OrderFormWindow::cmdClose_Click()
{
    // Each click puts away one thing, the first open popup in this order, and goes no further.
    // Only with no popup left does the button close the window or offer to cancel the entry.
    if (fraPayment->isVisible())
        return m_foot->closePayment();
    if (fraLV->isVisible())
        return HideSearchList();
    // Hiding the frame from here does not hand its total to the line, as continueJobFrame does.
    if (fraJob->isVisible())
        return m_jobs->hide();
    if (fraPhoto->isVisible())
        return m_photos->close();
    if (fraMobile->isVisible())
        return fraMobile->hide();
    if (fraPrint->isVisible())
        return m_printPanel->lblClose_Click();
    // Tested against Cancel and not against Close, because the button starts as "Close" and later
    // reads CloseCaption; both mean there is no entry to lose.
    if (cmdClose->text() != CancelCaption)
        return ui::closeWindow(this);
    if (ui::message(QStringLiteral("Do you want to Cancel Transaction?"), ui::Buttons::YesNo,
                    ui::Icon::Question, QStringLiteral(" ")) != ui::Answer::Yes)
        return;
    ClearOrderForm();
    backToIdle();
}

void OrderFormWindow::ClearOrderForm()
{
    // Combos and date boxes have line edits of their own inside, which this search also finds.
    // They are passed over, since their text belongs to the outer control; startEntry sets the
    // order and delivery dates again.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(box->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox *>(box->parentWidget())) {
            // Keeps the change signals of the emptied boxes from setting off calculations on a
            // half-cleared form.
            const QSignalBlocker quiet(box);
            box->clear();
        }
    // From here the form counts as holding a new order. What was remembered of the old one, its
    // opened state, stored names and proposed number, has to go with the id, or the next order
    // would be compared with it.
    m_voucherId = 0;
    m_opened = {};
    m_storedSeries = m_storedMode = {};
    m_proposedNo.clear();
    m_process = QStringLiteral("Order");
    m_customer->clear();
    m_customer->keepCustomerAndNumber(false);
    m_linesPanel->clear();
    m_jobs->clear();
    m_foot->clear();
    m_photos->clear();
    HideSearchList();
}

void OrderFormWindow::OrderTotals()
{
    m_foot->OrderTotals();
}

bool OrderFormWindow::focusTotalIfLines()
{
    // False tells the caller that the focus has not moved, because there are no lines to total
    // yet.
    if (m_linesPanel->lines().isEmpty())
        return false;
    txtTotal1->setFocus();
    return true;
}

void OrderFormWindow::focusBillDiscount()
{
    txtTotalDiscountPercentage->setFocus();
}

// ---- job frame -----------------------------------------------------------------------

QList<JobRow> OrderFormWindow::jobRows() const
{
    return m_jobs->rows();
}

bool OrderFormWindow::continueJobFrame()
{
    // A frame that is not open leaves nothing to take over, so the caller may go on. False comes
    // back only when settle does not accept the rows, and the frame then stays open.
    if (!m_jobs->isVisible())
        return true;
    if (!m_jobs->settle())
        return false;
    m_jobs->hide();
    m_linesPanel->takeAmount(m_jobs->total());
    return true;
}

void OrderFormWindow::setJobRows(const QList<JobRow> &rows)
{
    m_jobs->setRows(rows);
}

void OrderFormWindow::clearJobFrame()
{
    m_jobs->clear();
}

void OrderFormWindow::openJobFrame(bool withOwnJobs)
{
    formGuarded([&] {
        db::Database &db = data::CompanyDb();
        const qint64 item = m_linesPanel->itemId();
        // Default jobs are worked out only for a picked item (id not 0) whose line has no jobs of
        // its own; otherwise the frame is opened with an empty list and fresh as false.
        const bool fresh = !withOwnJobs && item != 0;
        QList<JobRow> rows;
        if (fresh)
            rows = defaultJobRows(db, item, m_linesPanel->quantity(), taxMode(), m_policy);
        // While the frame is open F9 must not change the book, since the tax mode the jobs are
        // priced by depends on it. Set after the default jobs are read, so a database error there
        // leaves the keys working.
        FormKeysActive = false;
        m_linesPanel->ensureTransactionId();
        m_jobs->open(rows, fresh);
    });
}

void OrderFormWindow::jobsContinued(const Money &amount)
{
    // Undoes what openJobFrame set, before the amount goes to the line and the focus moves on.
    FormKeysActive = true;
    m_linesPanel->takeAmount(amount);
    // The line's amount is its jobs': the clerk goes on to its discount, where the form has one.
    (m_policy.formControls().lineDiscount ? txtDiscountRate : txtBasicAmount)->setFocus();
}

// ---- the order for the save ------------------------------------------------------------

OrderRecord OrderFormWindow::currentOrder() const
{
    OrderRecord o;
    o.voucherId = m_voucherId;
    // Hands back the type, number and digest the order had when it was opened or last saved; empty
    // for a new one.
    o.opened = m_opened;
    o.transactionType = CurrentTransactionType();
    o.date = dtpDate->date();
    o.seriesId = data::ComboSelectedId(cboSeriesName);
    // A stored order whose series is unchanged keeps the name it was stored with, even if the list
    // now shows another. If series 4 was stored as "A" and is now called "B", the order still
    // saves "A"; picking a different series, or entering a new order, takes the combo's text.
    o.seriesName = m_voucherId != 0 && o.seriesId == m_storedSeries.first
                       ? m_storedSeries.second
                       : cboSeriesName->currentText();
    // Blanks at the ends are no part of a number or a name: " " is no number.
    o.vchNo = txtVchNo->text().trimmed();
    o.accountId = m_customer->accountId();
    o.accountName = txtAccountName->text().trimmed();
    o.categoryName = m_customer->categoryName();
    // Carried through as the order was loaded, so an update does not set it back; a cleared form
    // gives "Order".
    o.process = m_process;
    o.deliveryDate = dtpDeliveryDate->date();
    o.deliveryModeId = data::ComboSelectedId(cboDeliveryModeName);
    // The same rule as for the series: the stored name holds for as long as the stored mode is
    // still the one selected.
    o.deliveryModeName = m_voucherId != 0 && o.deliveryModeId == m_storedMode.first
                             ? m_storedMode.second
                             : cboDeliveryModeName->currentText();
    o.lines = m_linesPanel->lines().lines();
    m_foot->fill(o);
    o.sendSms = chkSendSMS->isChecked();
    o.photos = m_photos->photos();
    return o;
}
