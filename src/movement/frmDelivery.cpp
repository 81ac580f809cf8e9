/*
 * Drives the window that hands over whole order lines: LV1 offers the due orders, LV2 the lines of
 * the chosen one, and the panel fraDelivery takes the details and the money. An order reaches the
 * panel in two ways: picked in LV1 (FillOrderLinesList, then cmdUpdate_Click), or opened as stored
 * through ModifyFields. Either way its id goes into the hidden txtVoucherID and what was read of
 * it into the m_opened members. DeliverOrderLines and cmdDelete_Click hand these to
 * WholeLineDeliveryStore, which refuses an order changed meanwhile. The receipt's rows are staged
 * right after the save, before the window is cleared, and printed last.
 */
#include "movement/frmDelivery.h"

#include "movement/MovementHooks.h"
#include "movement/OrderSearchBar.h"
#include "movement/WholeLineDelivery.h"
#include "movement/WindowGuard.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/ShopOptions.h"
#include "data/TextHelpers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryWidgets.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/PagedList.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using data::Money;

namespace {

// The header's text is also the window's record of the book: switchBook swaps these two and
// secondBook compares with the second, so any other text would count as the first book.
const QString DeliveryHeader = QStringLiteral("DELIVERY FORM");
const QString MyDeliveryHeader = QStringLiteral("MY DELIVERY FORM");
const QColor DeliveryWindowColour(237, 243, 243);

// Asks for the position signed in at the moment of the call. Nothing is remembered, so the buttons
// must be set again each time an order is opened.
bool deliveryRight(const char *entry, const char *action)
{
    return data::isAllowed(data::CurrentUserPosition, QLatin1String(entry), QLatin1String(action));
}

// The picture shown while a delivery has no photo.
QPixmap noPhotoPicture(const QSize &size)
{
    QPixmap picture(size);
    picture.fill(QColor(230, 230, 230));
    QPainter p(&picture);
    p.setPen(QColor(120, 120, 120));
    // drawRect with a thin pen paints one pixel beyond the rectangle's width and height. Less one
    // each way, a 150 by 112 picture gets its frame on pixels 0 to 149 and 0 to 111, inside the
    // picture.
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("No Photo"));
    return picture;
}

} // namespace

frmDelivery::frmDelivery(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDelivery"));
    setWindowTitle(DeliveryHeader);
    // The window is made with new at each opening, and closing it is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::setWindowShape(this,
                       {ui::Placement::TopLeft, ui::Frame::Untitled, false, false, QPoint(0, 1)});
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, DeliveryWindowColour);
    setPalette(back);
    resize(1010, 560);

    const movement::OrderSearchBar bar =
        movement::makeOrderSearchBar(this, DeliveryHeader, DeliveryWindowColour);
    lblHeader = bar.header;
    cboSearch = bar.search;
    lblSearch = bar.prompt;
    txtSearch = bar.text;
    cmdClose = bar.close;
    LV1 = bar.orders;

    LV2 = new QTreeWidget(this);
    LV2->setObjectName(QStringLiteral("LV2"));
    LV2->setRootIsDecorated(false);
    LV2->setAllColumnsShowFocus(true);
    LV2->setHeaderLabels(
        {QStringLiteral("Item "), QStringLiteral("ID"), QStringLiteral("TransactionID"),
         QStringLiteral("Qty"), QStringLiteral("Remarks"), QStringLiteral("Colour"),
         QStringLiteral("Basic Amt"), QStringLiteral("D. %"), QStringLiteral("Dis. Amt."),
         QStringLiteral("Net Amt."), QStringLiteral("NoOfTags"), QStringLiteral("TransactionID")});
    // Hidden, not dropped: the save and the delete read each line's id back from ColTransactionID.
    for (int c : {ColVoucherID, ColTransactionID, ColNoOfTags, ColTransactionID2})
        LV2->setColumnHidden(c, true);
    // One width per column up to ColNet, 0 for a hidden one, which the loop leaves alone. A column
    // added up to ColNet needs its entry here, or the loop would read past the array.
    const int widths[] = {160, 0, 0, 50, 160, 100, 90, 60, 80, 90};
    for (int c = 0; c <= ColNet; ++c)
        if (widths[c] > 0)
            LV2->setColumnWidth(c, widths[c]);
    data::StripeListView(LV2, DeliveryWindowColour);
    chkSelectAll = new QCheckBox(QStringLiteral("&Select All"), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    cmdUpdate = ui::button(this, QStringLiteral("Final &Delivery"), "cmdUpdate");
    cmdUpdate->setMinimumHeight(40);

    fraDelivery = new QFrame(this);
    fraDelivery->setObjectName(QStringLiteral("fraDelivery"));
    fraDelivery->setFrameShape(QFrame::Box);
    fraDelivery->setAutoFillBackground(true);
    lblClose = new QLabel(QStringLiteral("           Enter Deails of Delivery with Photo        "
                                         "                                X      "),
                          fraDelivery);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setCursor(Qt::PointingHandCursor);
    lblClose->setAutoFillBackground(true);
    QPalette strip = lblClose->palette();
    strip.setColor(QPalette::Window, QColor(0, 64, 128));
    strip.setColor(QPalette::WindowText, Qt::white);
    lblClose->setPalette(strip);
    dtpDate = new QDateEdit(QDate::currentDate(), fraDelivery);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setToolTip(QStringLiteral("Click to Choose Start Date"));
    txtDeliveredTo = ui::textBox(fraDelivery, "txtDeliveredTo", 0);
    txtMobile = ui::textBox(fraDelivery, "txtMobile", 0);
    txtRemarks = ui::textBox(fraDelivery, "txtRemarks", 0);
    txtAmountReceived = ui::textBox(fraDelivery, "txtAmountReceived", 0);
    txtDiscount = ui::textBox(fraDelivery, "txtDiscount", 0);
    for (QLineEdit *amount : {txtAmountReceived, txtDiscount})
        amount->setAlignment(Qt::AlignRight);
    lblLedgerBal = new QLabel(fraDelivery);
    lblLedgerBal->setObjectName(QStringLiteral("lblLedgerBal"));
    lblLedgerBal->setFrameShape(QFrame::StyledPanel);
    lblLedgerBal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkSendSMS = new QCheckBox(QStringLiteral("Send SMS"), fraDelivery);
    chkSendSMS->setObjectName(QStringLiteral("chkSendSMS"));
    imgPhoto = new QLabel(fraDelivery);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    // Fixed, because the placeholder and the scaled photo are both made to the label's present
    // size.
    imgPhoto->setFixedSize(150, 112);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setAlignment(Qt::AlignCenter);
    lblPhotoPath = new QLabel(fraDelivery);
    lblPhotoPath->setObjectName(QStringLiteral("lblPhotoPath"));
    cmdDone = ui::button(fraDelivery, QStringLiteral("Done"), "cmdDone");
    cmdPrint = ui::button(fraDelivery, QStringLiteral("Print"), "cmdPrint");
    cmdDelete = ui::button(fraDelivery, QStringLiteral("Delete"), "cmdDelete");

    // These two hidden boxes hold ids, not typed text: txtVoucherID the order on screen,
    // txtVoucherID1 the receipt of the delivery shown. An empty box reads as 0 through NumOrZero,
    // which stands for none.
    txtVoucherID = ui::textBox(this, "txtVoucherID", 0);
    txtVoucherID1 = ui::textBox(this, "txtVoucherID1", 0);
    txtVoucherID->hide();
    txtVoucherID1->hide();

    auto *panel = new QGridLayout(fraDelivery);
    panel->setContentsMargins(0, 0, 6, 6);
    panel->addWidget(lblClose, 0, 0, 1, 5);
    // Puts a caption and its control side by side: field(1, 2, ...) fills columns 2 and 3 of row
    // 1. The pairs therefore take columns 0 to 3, and column 4 is left to the photo.
    const auto field = [&](int row, int column, const char *caption, QWidget *w) {
        panel->addWidget(new QLabel(QLatin1String(caption), fraDelivery), row, column);
        panel->addWidget(w, row, column + 1);
    };
    field(1, 0, "Date of Delivery", dtpDate);
    field(1, 2, "Amount Received", txtAmountReceived);
    field(2, 0, "Delivered to", txtDeliveredTo);
    field(2, 2, "Discount (If Any)", txtDiscount);
    field(3, 0, "Mobile No.", txtMobile);
    field(3, 2, "Ledger Bal.", lblLedgerBal);
    field(4, 0, "Remarks", txtRemarks);
    panel->addWidget(chkSendSMS, 4, 3);
    panel->addWidget(imgPhoto, 1, 4, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblPhotoPath, 1);
    for (QPushButton *b : {cmdDone, cmdPrint, cmdDelete})
        buttons->addWidget(b);
    panel->addLayout(buttons, 5, 0, 1, 5);
    panel->setColumnStretch(1, 1);
    panel->setColumnStretch(3, 1);

    QVBoxLayout *main = movement::layOutOrderSearch(this, bar, LV2, chkSelectAll, cmdUpdate);
    main->addWidget(fraDelivery);
    fraDelivery->hide();

    movement::setTabOrder({cboSearch, txtSearch, LV1->list(), LV2, chkSelectAll, cmdUpdate, dtpDate,
                           txtDeliveredTo, txtMobile, txtRemarks, txtAmountReceived, txtDiscount,
                           chkSendSMS, cmdDone, cmdPrint, cmdDelete, cmdClose});
    m_form = new ui::EntryForm(this);
    m_form->addField(cboSearch);
    m_form->addTextBox(txtSearch);
    m_form->addField(dtpDate);
    for (QLineEdit *box : {txtDeliveredTo, txtMobile, txtRemarks, txtAmountReceived, txtDiscount})
        m_form->addTextBox(box);
    m_form->addField(chkSendSMS);
    // This filter works key by key; DeliverOrderLines still checks each amount as a whole with
    // MoneyAccepted before it saves.
    for (QLineEdit *amount : {txtAmountReceived, txtDiscount})
        m_form->filterKeys(amount, data::KeyPressDecimal);

    // Dates set by showChosenDate arrive here too, with m_choosingDate raised, and are not kept.
    // Any other change becomes the date that clearDeliveryFields puts back for the next order.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (!m_choosingDate)
            m_keptDate = date;
    });
    connect(cboSearch, &QComboBox::currentIndexChanged, this, [this] { ShowSearchCaption(); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { FillOrderPickList(0); });
    txtSearch->installEventFilter(this);
    LV1->list()->installEventFilter(this);
    // Labels have no click signals, so eventFilter watches the strip and the photo for the mouse.
    lblClose->installEventFilter(this);
    imgPhoto->installEventFilter(this);
    // Needed beside currentItemChanged: clicking the row that is already current changes no
    // current item, yet should list its lines again. A click on another row may run both; the
    // second fill finds the same order on screen and so keeps the details typed.
    connect(LV1->list(), &QTreeWidget::itemClicked, this, [this] {
        if (LV1->rowCount() > 0)
            FillOrderLinesList(qint64(data::NumOrZero(LV1->selectedKey())));
    });
    // Follows the arrow keys as well as the mouse. `now` is null when the list is emptied, and
    // there is then no order to read.
    connect(LV1->list(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *now) {
        if (now && LV1->rowCount() > 0)
            FillOrderLinesList(qint64(data::NumOrZero(now->text(0))));
    });
    connect(LV1->list(), &QTreeWidget::itemDoubleClicked, this, [this] { cmdUpdate_Click(); });
    // Uses clicked, which a check state set from code does not emit. The box acts on the lines
    // listed now, and FillOrderLinesList reads it again for each order picked later.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < LV2->topLevelItemCount(); ++i)
            LV2->topLevelItem(i)->setCheckState(ColItem, on ? Qt::Checked : Qt::Unchecked);
    });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { DeliverOrderLines(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });

    ShowDeliveryPhoto(QString());
    // Comes last, as it works on the controls and signal connections made above.
    Form_Load();
}

frmDelivery::~frmDelivery()
{
    // Released while the controls added to the form still exist: QWidget's destructor deletes the
    // children only after this body has run.
    m_form->release();
}

bool frmDelivery::secondBook() const
{
    return lblHeader->text() == MyDeliveryHeader;
}

// Follows the header, which need not be the book of the order on screen: ModifyFields loads an
// order by its id and leaves the header alone. The order's own type is in m_openedOrder.
QString frmDelivery::CurrentOrderType() const
{
    return secondBook() ? QStringLiteral("My Order") : QStringLiteral("Order Form");
}

QString frmDelivery::CurrentReceiptType() const
{
    return movement::wholeLineReceiptType(secondBook());
}

// Gives 0 when no order is on screen, as after a save. FillOrderLinesList depends on this still
// naming the previous order when it decides whether to clear the details.
qint64 frmDelivery::orderOnScreen() const
{
    return qint64(data::NumOrZero(txtVoucherID->text()));
}

// Puts the window in its starting state. Delete and Print stay hidden here because they concern a
// stored order; ModifyFields shows them according to the user's rights.
void frmDelivery::Form_Load()
{
    movement::runGuarded(
        [&] {
            if (!deliveryRight("Inventory Reports", "View"))
                cmdUpdate->hide();
            dtpDate->setDate(QDate::currentDate());
            cboSearch->setCurrentIndex(0);
            // Called outright, because choosing the index that is already current emits no signal.
            ShowSearchCaption();
            FillOrderPickList(0);
            cmdDelete->hide();
            cmdPrint->hide();
            const bool sms = !data::loadShopOptions().SmsUrlPart1.isEmpty();
            chkSendSMS->setVisible(sms);
            // The tick must follow the visibility: DeliverOrderLines looks at the check state
            // alone, so a hidden box left ticked would still ask for a message.
            chkSendSMS->setChecked(sms);
        },
        true);
}

void frmDelivery::ShowSearchCaption()
{
    lblSearch->setText(QStringLiteral("Enter : ") + cboSearch->currentText());
}

// Lists the due orders of the header's book that match the search, starting at the given page. LV1
// receives a reader instead of rows and calls it as pages are shown, after this method has
// returned; the reader therefore shares ownership of `pages`.
void frmDelivery::FillOrderPickList(int page)
{
    movement::runGuarded([&] {
        db::Database &company = data::CompanyDb();
        const movement::OrderListQuery orders = movement::WholeLineDeliveryStore(company).dueOrders(
            secondBook(), cboSearch->currentText(), txtSearch->text());
        // Read on from the last order read as the pages are shown, and kept.
        auto pages = std::make_shared<movement::OrderListPages>(company, orders);
        // Guards its own work, since the outer guard is no longer on the stack when a later page
        // is read. It also asks for the company database at each read instead of capturing the
        // reference above. After a failed read it returns the rows gathered so far, which may be
        // none.
        LV1->setReadOnResult(pages->count(), [this, pages](int first, int count) {
            QVector<QStringList> rows;
            movement::runGuarded([&] {
                for (const movement::OrderListRow &r : pages->rows(data::CompanyDb(), first, count))
                    rows << movement::orderListTexts(r);
            });
            // Passed on again after the read, so that the list follows if reading the rows has
            // changed the count.
            LV1->setRecordCount(pages->count());
            return rows;
        });
        LV1->fillListPage(page);
    });
}

// Shows a date the window chose without making it the clerk's. setDate emits dateChanged before it
// returns, so the flag need only be up around this one call.
void frmDelivery::showChosenDate(const QDate &date)
{
    m_choosingDate = true;
    dtpDate->setDate(date);
    m_choosingDate = false;
}

// Drops what belongs to one order's delivery, including the receipt's id and digests, so that the
// next save cannot name or be compared with a receipt of the previous order. The order's own id
// and m_openedOrder are left to the callers.
void frmDelivery::clearDeliveryFields()
{
    for (QLineEdit *box :
         {txtDeliveredTo, txtMobile, txtRemarks, txtAmountReceived, txtDiscount, txtVoucherID1})
        box->clear();
    m_openedReceipt = {};
    m_openedDelivery.clear();
    // The date the clerk left stands; one the window chose for the last order does not.
    showChosenDate(m_keptDate);
    lblPhotoPath->clear();
    ShowDeliveryPhoto(QString());
}

namespace {

// Kept as item data beside the check mark, because the clerk may change the mark while the save
// still needs to know what the list showed at first.
constexpr int ListedDeliveredRole = Qt::UserRole + 1;
constexpr int ShownDeliveryRole = Qt::UserRole + 2;

// The tick is passed apart from l.delivered because the callers differ: due lines follow Select
// All, while the lines of a loaded order are ticked when delivered.
void addWholeLine(QTreeWidget *list, const movement::WholeLine &l, bool ticked)
{
    auto *item = new QTreeWidgetItem(list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setText(frmDelivery::ColItem, l.itemName);
    item->setText(frmDelivery::ColVoucherID, QString::number(l.voucherId));
    item->setText(frmDelivery::ColTransactionID, QString::number(l.transactionId));
    item->setText(frmDelivery::ColQty, movement::countText(l.qty));
    item->setText(frmDelivery::ColRemarks, l.remarks);
    item->setText(frmDelivery::ColColour, l.colour);
    item->setText(frmDelivery::ColBasic, movement::amountText(l.basicAmount));
    item->setText(frmDelivery::ColDiscountRate, movement::amountText(l.discountRate));
    item->setText(frmDelivery::ColDiscountAmt, movement::amountText(l.discountAmt));
    item->setText(frmDelivery::ColNet, movement::amountText(l.subtotal));
    for (int c = frmDelivery::ColBasic; c <= frmDelivery::ColNet; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    item->setCheckState(frmDelivery::ColItem, ticked ? Qt::Checked : Qt::Unchecked);
    // What the list showed, for the save to tell the clerk's unticking from a line another
    // counter delivered since.
    item->setData(frmDelivery::ColItem, ListedDeliveredRole, l.delivered);
    // Delivered with the details the panel shows: the panel's save applies to it; a line of
    // another of the order's deliveries keeps its own.
    item->setData(frmDelivery::ColItem, ShownDeliveryRole, l.ofShownDelivery);
}

// The order as the window opens it, which the delivery's save must still find.
data::OpenedDocument openedWholeLineOrder(qint64 orderId)
{
    // Sets book and number but no digest, so by itself it asks only whether the order is still
    // stored under them. The delete adds its digest separately.
    return {data::VoucherField(orderId, QStringLiteral("TransactionType")).toString(),
            data::VoucherField(orderId, QStringLiteral("VchNo")).toString()};
}

} // namespace

// Shows the due lines of the picked order and makes it the order on screen. The lines are read
// before anything is cleared, so a failed read leaves the previous order as it was. Picking the
// same order again refreshes its lines and keeps the details typed.
void frmDelivery::FillOrderLinesList(qint64 orderId)
{
    if (LV1->rowCount() == 0)
        return;
    movement::runGuarded([&] {
        const QVector<movement::WholeLine> lines =
            movement::WholeLineDeliveryStore(data::CompanyDb()).dueLines(orderId);
        // Another order starts a delivery of its own: nothing typed for the last one, nor its
        // receipt, carries over.
        if (orderId != orderOnScreen())
            clearDeliveryFields();
        LV2->clear();
        txtVoucherID->setText(QString::number(orderId));
        m_openedOrder = openedWholeLineOrder(orderId);
        for (const movement::WholeLine &l : lines)
            addWholeLine(LV2, l, chkSelectAll->isChecked());
    });
}

// Shows the customer's ledger balance and returns it; a balance of -250 appears as 250 with "Cr.",
// one that is not negative with "Dr.". The amount left on the order's own bill is a different
// figure: it is not shown but kept for the prefilled amount and the save.
Money frmDelivery::showBalance(qint64 orderId)
{
    const Money balance =
        movement::WholeLineDeliveryStore(data::CompanyDb()).ledgerBalance(orderId);
    m_panelBillBalance = data::CustomerBalances(data::CompanyDb()).billBalance(orderId);
    // Stored together with the bill balance, so that DeliverOrderLines can tell which order the
    // figure belongs to.
    m_panelOrderId = orderId;
    lblLedgerBal->setText(balance.abs().toFixed() +
                          (balance.isNegative() ? QStringLiteral(" Cr.") : QStringLiteral(" Dr.")));
    return balance;
}

// Opens the delivery panel for the order on screen and writes nothing to the database. It is
// reached from the button, from a double click in LV1 and from the scanned-order path in
// eventFilter. When the user may not deliver, it ends before the panel is shown.
void frmDelivery::cmdUpdate_Click()
{
    if (!ui::endDateTyping(this))
        return; // the date being typed is refused: nothing runs on the date shown before
    if (LV2->topLevelItemCount() == 0) {
        ui::message(QStringLiteral("No Items to Save"), ui::Buttons::Ok, ui::Icon::Information);
        LV1->list()->setFocus();
        return;
    }
    movement::runGuarded([&] {
        if (data::DeliveryRefusedToSignedInUser())
            return;
        const qint64 orderId = orderOnScreen();
        const Money balance = showBalance(orderId);
        // An order dated later than the date shown is delivered on its own date at the earliest.
        const std::optional<movement::OrderListRow> order =
            movement::orderListRow(data::CompanyDb(), orderId);
        // With the 3rd shown and an order dated the 5th, the panel shows the 5th, but m_keptDate
        // stays at the 3rd and the next order starts from it again.
        if (order && dtpDate->date() < order->date)
            showChosenDate(order->date);
        cmdDone->setVisible(deliveryRight("Sales", "Add") &&
                            data::mayDeliver(data::CurrentUserPosition));
        fraDelivery->show();
        if (data::loadShopOptions().QuickBarcodeDelivery) {
            // What the save takes: no more than is left to pay on this order.
            const Money left = m_panelBillBalance;
            // The smaller of the two balances is the basis: with 300 left on the bill and a ledger
            // balance of 500 it is 300, with a ledger balance of 200 it is 200.
            txtAmountReceived->setText(
                data::amountToCollect(left < balance ? left : balance).toFixed());
            const qint64 account =
                qint64(data::NumOrZero(data::VoucherField(orderId, QStringLiteral("AccountID"))));
            txtDeliveredTo->setText(
                data::VoucherField(orderId, QStringLiteral("AccountName")).toString());
            txtMobile->setText(data::AccountField(account, QStringLiteral("Mobile1")).toString());
            // Amount, name and mobile have just been filled in, so the clerk starts at the
            // discount.
            txtDiscount->setFocus();
        }
    });
}

// Opens a stored order with its delivered lines ticked and the panel showing the last delivery.
// Returns false when the signed-in user is gone, when that check fails, or when nothing is
// delivered yet and he may not deliver. A missing right to view returns true with nothing loaded,
// and so does a load that failed with its box shown.
bool frmDelivery::ModifyFields(qint64 voucherId)
{
    bool gone = false;
    if (!movement::runGuarded([&] { gone = data::SignedInUserGone(); }) || gone)
        return false; // his rights would read as none: he is told why
    if (!deliveryRight("Sales", "View"))
        return true;
    bool refused = false;
    movement::runGuarded([&] {
        const movement::LoadedWholeLineOrder loaded =
            movement::WholeLineDeliveryStore(data::CompanyDb()).load(voucherId);
        // Nothing handed over yet: Done would make a new delivery, refused here as from the
        // list, before anything of the order shows.
        const bool anyDelivered =
            std::any_of(loaded.lines.cbegin(), loaded.lines.cend(),
                        [](const movement::WholeLine &l) { return l.delivered; });
        // The assignment inside the condition is intended: it carries the refusal out of the
        // lambda to the return value. The question is asked only when no line is delivered, so an
        // existing delivery can be opened without the right to deliver.
        if (!anyDelivered && (refused = data::DeliveryRefusedToSignedInUser()))
            return;
        // Saving now would change a stored delivery, hence "Modify". For an order with nothing
        // delivered this is replaced further down by the rights a new delivery needs.
        cmdDone->setVisible(deliveryRight("Sales", "Modify"));
        cmdDelete->setVisible(deliveryRight("Sales", "Delete"));
        cmdPrint->setVisible(deliveryRight("Sales", "Print"));
        LV1->list()->clear();
        LV2->clear();
        // Must run before the values below are set, since it empties m_openedDelivery,
        // m_openedReceipt and the boxes.
        clearDeliveryFields();
        txtVoucherID->setText(QString::number(voucherId));
        m_openedOrder = openedWholeLineOrder(voucherId);
        m_openedDelivery = loaded.deliveryDigest;
        LV1->list()->addTopLevelItem(new QTreeWidgetItem(movement::orderListTexts(loaded.order)));
        for (const movement::WholeLine &l : loaded.lines) {
            addWholeLine(LV2, l, l.delivered);
            if (!l.delivered)
                continue;
            // With several delivered lines the last one's details stand.
            const movement::WholeLineDetails &d = l.details;
            // A delivered line stored without a date shows today's. Going through showChosenDate
            // keeps either date from becoming the clerk's own for later orders.
            showChosenDate(d.date.isValid() ? d.date : QDate::currentDate());
            txtDeliveredTo->setText(d.deliveredTo);
            txtMobile->setText(d.mobile);
            txtRemarks->setText(d.remarks);
            txtAmountReceived->setText(d.amountReceived);
            txtDiscount->setText(d.discount);
            lblPhotoPath->setText(d.photoPath);
            ShowDeliveryPhoto(d.photoPath);
        }
        showBalance(voucherId);
        // Without a receipt txtVoucherID1 stays empty and reads as 0, so the save has no earlier
        // receipt to compare or replace.
        if (loaded.receiptId != 0) {
            txtVoucherID1->setText(QString::number(loaded.receiptId));
            m_openedReceipt = loaded.openedReceipt;
        }
        if (!anyDelivered) {
            // Nothing handed over yet: Done makes a new delivery.
            cmdDone->setVisible(deliveryRight("Sales", "Add") &&
                                data::mayDeliver(data::CurrentUserPosition));
            for (int i = 0; i < LV2->topLevelItemCount(); ++i)
                LV2->topLevelItem(i)->setCheckState(ColItem, Qt::Checked);
        }
        fraDelivery->show();
    });
    return !refused;
}

// Saves what the panel and LV2 hold. The input is gathered into `delivery` and checked, then
// stored in one call; up to there a refusal returns with the panel and its texts untouched, ready
// to be mended. After the store has returned the delivery stands, and failures in staging or
// printing the receipt do not undo it.
void frmDelivery::DeliverOrderLines()
{
    if (!ui::endDateTyping(this))
        return; // the date being typed is refused: nothing runs on the date shown before
    movement::WholeLineDelivery delivery;
    delivery.orderId = orderOnScreen();
    delivery.openedOrder = m_openedOrder;
    delivery.earlierReceiptId = qint64(data::NumOrZero(txtVoucherID1->text()));
    delivery.openedReceipt = m_openedReceipt;
    // Filled by position: the order must match the members of WholeLineDetails. Six of the seven
    // are strings, so two that were swapped would still compile.
    delivery.details = {dtpDate->date(),     txtDeliveredTo->text(),    txtMobile->text(),
                        txtRemarks->text(),  txtAmountReceived->text(), txtDiscount->text(),
                        lblPhotoPath->text()};
    bool anyTicked = false;
    bool handsOver = false; // a line the list showed due
    // Unticked lines are sent as well: one that was listed as delivered is how the store learns
    // that it should be due again.
    for (int i = 0; i < LV2->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV2->topLevelItem(i);
        const bool ticked = item->checkState(ColItem) == Qt::Checked;
        anyTicked = anyTicked || ticked;
        // A line listed due and now ticked is handed over; one listed as delivered and still
        // ticked is not. Changing just the remarks of an old delivery therefore asks for no right
        // to deliver below.
        handsOver = handsOver || (ticked && !item->data(ColItem, ListedDeliveredRole).toBool());
        delivery.lines << movement::WholeLineTick{
            qint64(data::NumOrZero(item->text(ColTransactionID))), ticked,
            item->data(ColItem, ListedDeliveredRole).toBool(),
            item->data(ColItem, ShownDeliveryRole).toBool()};
    }
    // Nothing is written for a delivery of no line.
    if (!anyTicked) {
        ui::message(QStringLiteral("No Items are selected to deliver"), ui::Buttons::Ok,
                    ui::Icon::Information);
        return;
    }
    bool refused = false;
    if (handsOver &&
        !movement::runGuarded([&] { refused = data::DeliveryRefusedToSignedInUser(); }))
        return;
    if (refused)
        return;
    // An amount that is no number is refused with its box to mend it, as the save would.
    if (!data::MoneyAccepted(txtAmountReceived, QStringLiteral("Amount Received"), false) ||
        !data::MoneyAccepted(txtDiscount, QStringLiteral("Discount"), false))
        return;
    // Left unset when the panel's figure belongs to another order, so that the store does not
    // explain a refusal with the wrong balance.
    if (m_panelOrderId == delivery.orderId)
        delivery.shownBalance = m_panelBillBalance;
    movement::WholeLineResult result;
    if (!movement::runGuarded([&] {
            result = movement::WholeLineDeliveryStore(data::CompanyDb())
                         .deliver(data::CurrentUserPosition, delivery);
        }))
        return;
    // A position that may not print is neither asked nor printed for.
    bool mayPrint = false;
    // If the check itself fails, mayPrint stays false: the delivery is saved but no receipt is
    // staged or offered.
    movement::runGuarded([&] {
        mayPrint = data::isAllowed(data::CompanyDb(), data::CurrentUserPosition,
                                   data::rights::Sales, data::rights::Print);
    });
    // The receipt's rows are read back as they are staged: the print below is of this receipt,
    // whatever another counter stages while the messages go and the box is up.
    const std::optional<db::Recordset> staged = mayPrint && result.receiptId != 0
                                                    ? FillDeliveryReceiptPrint(result.receiptId)
                                                    : std::optional<db::Recordset>();

    // The order's id comes from `delivery`, and the hook's answer is appended to the success
    // message. Without a tick or a hook the message stands alone.
    QString smsStatus;
    if (chkSendSMS->isChecked() && movement::deliverySmsHook())
        smsStatus = movement::deliverySmsHook()(this, delivery.orderId);
    ui::message(QStringLiteral("Orders Delivered Successfully") + smsStatus, ui::Buttons::Ok,
                ui::Icon::Information, QStringLiteral("Delivery Successful"));

    fraDelivery->hide();
    // Does not touch the order's id or m_openedOrder, which is why both are reset separately after
    // it.
    clearDeliveryFields();
    txtVoucherID->clear();
    m_openedOrder = {};
    // Needed although the search box is cleared further down: clearing it refills the list only if
    // it held text, and the delivered lines may have taken the order off the due list.
    FillOrderPickList(0);
    LV2->clear();
    txtSearch->setFocus();

    bool previewed = false;
    // The screen is already empty here, so printing relies on the staged rows alone. `staged` is
    // empty when no receipt was written, when the user may not print or when staging failed.
    if (staged)
        movement::runGuarded([&] {
            switch (data::loadShopOptions().ReceiptPrintMode) {
            case 3:
                runReceiptReport(*staged, true);
                break;
            case 2:
                if (ui::message(QStringLiteral("Do you want to Preview Receipt...?"),
                                ui::Buttons::YesNo, ui::Icon::Question,
                                QStringLiteral("Print Preview Receipt")) == ui::Answer::Yes) {
                    txtSearch->clear();
                    previewed = true;
                    runReceiptReport(*staged, false);
                }
                break;
            case 1:
                if (ui::message(QStringLiteral("Do you want to Print Receipt...?"),
                                ui::Buttons::YesNo, ui::Icon::Question,
                                QStringLiteral("Print Receipt")) == ui::Answer::Yes)
                    runReceiptReport(*staged, true);
                break;
            default:
                break;
            }
        });
    // After a preview the focus is not pulled back to the search box, which was cleared before the
    // viewer opened.
    if (previewed)
        return;
    txtSearch->clear();
    txtSearch->setFocus();
}

// Sends the rows it is given to the viewer or the printer, without reading the receipt again. The
// preview is described through shared variables in data, so they are set anew each time, before
// the viewer is shown; the printer path passes the file name directly.
void frmDelivery::runReceiptReport(const db::Recordset &receipt, bool toPrinter)
{
    if (!toPrinter) {
        data::ReportFileName = QStringLiteral("Tran.rpt");
        data::ReportTableName = QStringLiteral("Printing");
        data::ReportNumber = printing::ReportFileNumber;
        printing::ShowReportViewer(receipt);
        return;
    }
    printing::PrintReport(
        printing::OpenReportFile(QStringLiteral("Tran.rpt"), receipt),
        {QStringLiteral("receipt"), false,
         QStringLiteral("The delivery is saved: print its receipt again from the delivery.")});
}

// Stages the receipt and returns its rows, or nothing when staging fails or the id is 0. For 0 the
// fill still runs, but its result is held back so that callers print nothing. The company list is
// opened first because the fill writes to it.
std::optional<db::Recordset> frmDelivery::FillDeliveryReceiptPrint(qint64 receiptId)
{
    try {
        data::openCompanyList();
        db::Recordset staged = movement::fillDeliveryReceiptPrint(
            data::CompanyDb(), data::CompanyListDb(), data::CurrentUserPosition, receiptId);
        if (receiptId != 0)
            return staged;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
    return std::nullopt;
}

// Previews the stored receipt of the delivery shown, not the amounts now in the boxes. A delivery
// that took no money has no receipt id, and nothing opens.
void frmDelivery::cmdPrint_Click()
{
    const qint64 receipt = qint64(data::NumOrZero(txtVoucherID1->text()));
    if (const std::optional<db::Recordset> staged = FillDeliveryReceiptPrint(receipt))
        movement::runGuarded([&] { runReceiptReport(*staged, false); });
}

void frmDelivery::cmdDelete_Click()
{
    if (ui::message(QStringLiteral("Are you sure to Delete Delivery of This Order..?"),
                    ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // The listed lines are passed whether ticked or not: the undo concerns the order's delivery as
    // a whole, not the clerk's selection.
    QVector<qint64> lines;
    for (int i = 0; i < LV2->topLevelItemCount(); ++i)
        lines << qint64(data::NumOrZero(LV2->topLevelItem(i)->text(ColTransactionID)));
    if (!movement::runGuarded(
            [&] {
                // The digest goes into a copy. m_openedOrder stays without one, so a later save
                // from this window still checks just its book and number.
                data::OpenedDocument opened = m_openedOrder;
                opened.digest = m_openedDelivery;
                movement::WholeLineDeliveryStore(data::CompanyDb())
                    .undo(data::CurrentUserPosition, orderOnScreen(), lines, opened);
            },
            true))
        return;
    ui::message(QStringLiteral("Deleted Successfully"));
    // Closing also deletes the window, so it comes after the last use of its members. A refused
    // undo returns earlier and leaves the window open.
    ui::closeWindow(this);
}

// Changes the picture and its tip but not lblPhotoPath, the text that is saved; callers set that
// themselves.
void frmDelivery::ShowDeliveryPhoto(const QString &path)
{
    if (path.isEmpty()) {
        imgPhoto->setPixmap(noPhotoPicture(imgPhoto->size()));
        imgPhoto->setToolTip(
            QStringLiteral("No Picture has been selected, Double Click here to select"));
        return;
    }
    // A file that cannot be read leaves the picture shown.
    QPixmap picture;
    // Scaled to fit with its proportions kept: a 600 by 300 photo becomes 150 by 75 in the 150 by
    // 112 label.
    if (picture.load(path))
        imgPhoto->setPixmap(picture.scaled(imgPhoto->size(), Qt::KeepAspectRatio));
    imgPhoto->setToolTip(QStringLiteral("Picture located at : ") + path);
}

// Cancelling the dialog returns an empty name and leaves the present path and picture. A chosen
// file is stored with the delivery only when Done is pressed, through the text of lblPhotoPath.
void frmDelivery::imgPhoto_DblClick()
{
    const QString file = ui::openFile(QString(), lblPhotoPath->text(), QString(), this);
    if (file.isEmpty())
        return;
    lblPhotoPath->setText(file);
    ShowDeliveryPhoto(file);
}

// With personal accounts disabled the header, and so the book, stays as it is; the order list is
// read again in either case.
void frmDelivery::switchBook()
{
    movement::runGuarded([&] {
        if (!data::loadShopOptions().PersonalAccountsDisabled)
            lblHeader->setText(lblHeader->text() == DeliveryHeader ? MyDeliveryHeader
                                                                   : DeliveryHeader);
        FillOrderPickList(0);
    });
}

// Hides the panel without clearing it: the details typed for this order are still there when the
// panel is opened again.
void frmDelivery::lblClose_Click()
{
    fraDelivery->hide();
}

// Closes in two steps: the first press puts an open panel away, the next closes the window.
void frmDelivery::cmdClose_Click()
{
    if (fraDelivery->isVisible()) {
        fraDelivery->hide();
        return;
    }
    ui::closeWindow(this);
}

// Handles mouse and key events of the watched controls before they do themselves. Returning true
// ends the event there; what is not handled goes on, so an Enter or Tab that opened no delivery
// still has its usual effect.
bool frmDelivery::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == lblClose) {
        lblClose_Click();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == imgPhoto) {
        imgPhoto_DblClick();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // The Tab that Enter sends on to move the focus is not a second key of its own.
        const bool tab = key == Qt::Key_Tab && event->spontaneous();
        if (watched == txtSearch) {
            if (key == Qt::Key_Down && LV1->rowCount() > 0) {
                LV1->list()->setFocus();
                return true;
            }
            bool opened = false;
            if (enter || tab)
                movement::runGuarded([&] {
                    // The shortcut needs exactly one order found by its number; with several rows
                    // or another search field the clerk has to choose.
                    if (data::loadShopOptions().QuickBarcodeDelivery && LV1->rowCount() == 1 &&
                        cboSearch->currentText() == QLatin1String("Order No.")) {
                        // Has to come first: cmdUpdate_Click works on the lines in LV2 and the id
                        // in txtVoucherID, which this call sets.
                        FillOrderLinesList(
                            qint64(data::NumOrZero(LV1->list()->topLevelItem(0)->text(0))));
                        cmdUpdate_Click();
                        // cmdUpdate_Click returns nothing and may stop at a refusal or an empty
                        // line list, so the visible panel is the sign that it went through.
                        opened = fraDelivery->isVisible();
                    }
                });
            // A scanned order goes straight to its delivery: the panel keeps the focus.
            if (opened)
                return true;
        } else if (watched == LV1->list() && enter) {
            ui::EntryForm::moveToNext(LV1->list());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Receives the keys that the focused control left unhandled. F9 is consumed even while the panel
// is open, when it changes nothing.
void frmDelivery::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F9) {
        // The open panel delivers its order in that order's book: the book stays.
        if (!fraDelivery->isVisible())
            switchBook();
        return;
    }
    QWidget::keyPressEvent(event);
}
