/*
 * Lists orders that can be moved between shop and store, lets the clerk tick them, and moves the
 * ticked ones in one go. One class serves both directions: m_move picks the captions and is handed
 * to OrderTransferStore for the search and the transfer. Each search rebuilds the list from what
 * the date pickers, the search boxes and the heading show at that moment, so the widgets
 * themselves are the window's state. The heading's text also records which book is in use, and F9
 * swaps it. Searching, transferring, loading and book switching run inside movement::runGuarded.
 */
#include "movement/frmSendToStore.h"

#include "movement/MovementHooks.h"
#include "movement/OrderList.h"
#include "movement/WindowGuard.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/PeriodDefaults.h"
#include "data/ShopOptions.h"
#include "data/TextHelpers.h"
#include "data/VoucherDispatch.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/Grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using data::Money;
using movement::OrderMove;

namespace {

// The wording that differs between the two directions. header and secondHeader must differ from
// each other, because the window tells its two books apart by comparing the label with them.
struct OrderTransferTexts
{
    QString name;
    QString header;
    QString secondHeader;
    QColor headerColour;
    QString button;
    QString moved; // after the number of orders moved
    QString title; // after the number of orders moved, as the box's title
};

// Any move other than ToStore gets the shop wording. The texts are built afresh at each call, so
// secondBook and switchBook compare against the same strings that the constructor put on the
// label.
OrderTransferTexts orderTransferTexts(OrderMove move)
{
    if (move == OrderMove::ToStore)
        return {QStringLiteral("frmSendToStore"),
                QStringLiteral("Send To Store"),
                QStringLiteral("Send To My Store"),
                QColor(128, 0, 0),
                QStringLiteral("&Send to Store"),
                QStringLiteral(" Orders Successfully Transfered to Store"),
                QStringLiteral(" Orders ")};
    return {QStringLiteral("frmSendToShop"),
            QStringLiteral("Bring to Shop"),
            QStringLiteral("Bring to My Shop"),
            QColor(64, 64, 64),
            QStringLiteral("Bring to Shop"),
            QStringLiteral(" Orders Successfully Transfered to shop"),
            QStringLiteral(" Orders")};
}

// These positions must follow the order of the header labels and of the strings in showOrders.
// ColVoucherID is 0, the column that carries both the tick and the order's id.
enum TransferColumn { ColVoucherID, ColDate, ColVch, ColCustomer, ColArea, ColCity };
// The first right-aligned column: from here to the last, 6 to 12, headings and cells are aligned
// right.
constexpr int TransferMobile1Column = 6;
// Must equal the number of header labels and the number of texts in each row, since the width and
// alignment loops run up to it.
constexpr int TransferColumns = 13;

// A total is shown but never typed: the box is read-only and takes no focus, so neither Tab nor a
// click lands in it.
QLineEdit *totalBox(QWidget *parent, const char *name)
{
    QLineEdit *box = ui::textBox(parent, name, 0);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setFocusPolicy(Qt::NoFocus);
    box->setText(QStringLiteral("0.00"));
    return box;
}

} // namespace

frmSendToStore::frmSendToStore(QWidget *parent) : frmSendToStore(OrderMove::ToStore, parent) {}

// Builds the widgets, then the layouts, then the connections, and loads last. m_move is set before
// the body runs, because the texts here and the first search both depend on it.
frmSendToStore::frmSendToStore(OrderMove move, QWidget *parent) : QWidget(parent), m_move(move)
{
    const OrderTransferTexts texts = orderTransferTexts(move);
    setObjectName(texts.name);
    setWindowTitle(texts.header);
    // Closing destroys the window, so a pointer to it must not be used after cmdClose_Click has
    // closed it.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::setWindowShape(this,
                       {ui::Placement::TopLeft, ui::Frame::Untitled, false, false, QPoint(0, 1)});
    // Sizes are in twips, 1440 to the inch, so 15165 is about 10.5 inches wide before the
    // conversion to pixels.
    resize(widgets::twipsToPixels(15165), widgets::twipsToPixels(8475));

    lblHeader = new QLabel(texts.header, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont headerFont = lblHeader->font();
    headerFont.setPointSizeF(18);
    headerFont.setBold(true);
    lblHeader->setFont(headerFont);
    QPalette headerColours = lblHeader->palette();
    headerColours.setColor(QPalette::WindowText, texts.headerColour);
    lblHeader->setPalette(headerColours);
    dtpFromDate = new QDateEdit(this);
    dtpToDate = new QDateEdit(this);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    for (QDateEdit *picker : {dtpFromDate, dtpToDate}) {
        picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        picker->setCalendarPopup(true);
        picker->setToolTip(QStringLiteral("Click to Choose End Date"));
    }
    cmdOK = ui::button(this, QStringLiteral("&OK"), "cmdOK");
    cmdPrint = ui::button(this, texts.button, "cmdPrint");
    cmdClose = ui::button(this, QStringLiteral("&Close"), "cmdClose");

    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setAllColumnsShowFocus(true);
    LV1->setUniformRowHeights(true);
    // "No. of Items" and "Advance" are what those columns hold; the last three stay empty.
    LV1->setHeaderLabels({QStringLiteral("VoucherID"), QStringLiteral("Date"),
                          QStringLiteral("Vch"), QStringLiteral("Customer"), QStringLiteral("Area"),
                          QStringLiteral("City"), QStringLiteral("Mobile1"),
                          QStringLiteral("Mobile2"), QStringLiteral("No. of Items"),
                          QStringLiteral("Advance"), QStringLiteral("Net Amt"),
                          QStringLiteral("Cash Rec."), QStringLiteral("Balance ")});
    // The tick column is wide enough for its heading and the order's id beside the tick.
    const int widths[TransferColumns] = {1100, 2117, 1235, 3528, 2646, 2117, 2117,
                                         2118, 2646, 2647, 2647, 2647, 2646};
    for (int c = 0; c < TransferColumns; ++c) {
        LV1->setColumnWidth(c, widgets::twipsToPixels(widths[c]));
        if (c >= TransferMobile1Column)
            LV1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    LV1->headerItem()->setTextAlignment(ColDate, Qt::AlignCenter);
    data::StripeListView(LV1);
    chkSelectAll = new QCheckBox(QStringLiteral("Select All"), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    cmdSearch = ui::button(this, QStringLiteral("&Search / Filter"), "cmdSearch");
    txtV1 = totalBox(this, "txtV1");
    txtV6 = totalBox(this, "txtV6");

    // The search panel is a child of the window but is put in none of its layouts, so it can float
    // over the list. It starts hidden, and cmdSearch_Click gives it its place.
    fraSearch = new QFrame(this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    lblClose = new QLabel(QStringLiteral("          Search / Filter                            "
                                         "                X   "),
                          fraSearch);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setCursor(Qt::PointingHandCursor);
    lblClose->setAutoFillBackground(true);
    QPalette strip = lblClose->palette();
    strip.setColor(QPalette::Window, QColor(0, 64, 128));
    strip.setColor(QPalette::WindowText, Qt::white);
    lblClose->setPalette(strip);
    cboSearch = ui::dropDownList(fraSearch, "cboSearch", movement::transferCustomerFields());
    txtSearch = ui::textBox(fraSearch, "txtSearch");
    cboSearch1 = ui::dropDownList(fraSearch, "cboSearch1", movement::transferOrderFields());
    txtSearch1 = ui::textBox(fraSearch, "txtSearch1");
    txtSearch2 = ui::textBox(fraSearch, "txtSearch2");
    cmdSearch1 = ui::button(fraSearch, QStringLiteral("&Search"), "cmdSearch1");
    auto *panel = new QGridLayout(fraSearch);
    panel->setContentsMargins(0, 0, 8, 8);
    panel->addWidget(lblClose, 0, 0, 1, 2);
    panel->addWidget(cboSearch, 1, 0);
    panel->addWidget(txtSearch, 1, 1);
    panel->addWidget(cboSearch1, 2, 0);
    panel->addWidget(txtSearch1, 2, 1);
    panel->addWidget(new QLabel(QStringLiteral("Order No."), fraSearch), 3, 0);
    panel->addWidget(txtSearch2, 3, 1);
    panel->addWidget(cmdSearch1, 4, 1, Qt::AlignRight);
    fraSearch->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(lblHeader);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(dtpToDate);
    top->addWidget(cmdOK);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);
    auto *bottom = new QGridLayout;
    bottom->addWidget(chkSelectAll, 1, 0);
    bottom->addWidget(cmdSearch, 1, 1);
    bottom->setColumnStretch(2, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Qty"), this), 0, 3);
    bottom->addWidget(txtV1, 1, 3);
    bottom->addWidget(new QLabel(QStringLiteral("Total Amount"), this), 0, 4);
    bottom->addWidget(txtV6, 1, 4);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(LV1, 1);
    main->addLayout(bottom);

    // The panel's fields come last in the order, after the buttons of the main window.
    movement::setTabOrder({dtpFromDate, dtpToDate, cmdOK, LV1, chkSelectAll, cmdSearch, cmdPrint,
                           cmdClose, cboSearch, txtSearch, cboSearch1, txtSearch1, txtSearch2,
                           cmdSearch1});
    m_form = new ui::EntryForm(this);
    m_form->addField(dtpFromDate);
    m_form->addField(dtpToDate);
    for (QLineEdit *box : {txtSearch, txtSearch1, txtSearch2})
        m_form->addTextBox(box);
    m_form->addField(cboSearch);
    m_form->addField(cboSearch1);
    m_form->setCancelButton(cmdClose);

    connect(cmdOK, &QPushButton::clicked, this, [this] { SearchTransferOrders(); });
    // Every change of text searches again at once, so typing "123" runs three searches. Changing a
    // date or a field list triggers none here; it counts from the next search on.
    for (QLineEdit *box : {txtSearch, txtSearch1, txtSearch2})
        connect(box, &QLineEdit::textChanged, this, [this] { SearchTransferOrders(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdSearch1, &QPushButton::clicked, this, [this] { cmdSearch1_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { LV1_DblClick(); });
    // Uses clicked, which Qt sends for the user's action and not for setChecked. The box is not
    // updated when single rows are ticked or unticked by hand.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < LV1->topLevelItemCount(); ++i)
            LV1->topLevelItem(i)->setCheckState(ColVoucherID, on ? Qt::Checked : Qt::Unchecked);
    });
    // A QLabel has no clicked signal, so the strip's closing click is caught in eventFilter, as is
    // Enter in the list.
    lblClose->installEventFilter(this);
    LV1->installEventFilter(this);

    // Must stay last: it runs the first search, which reads the pickers, the heading and the
    // search fields and fills the list and totals.
    Form_Load();
}

frmSendToStore::~frmSendToStore()
{
    // Done here, while the window and its fields still exist; m_form itself is a child and is
    // deleted later, by the base class destructor.
    m_form->release();
}

bool frmSendToStore::secondBook() const
{
    // Anything but an exact match with the second heading counts as the first book, so code that
    // changes the label's text also changes which orders are searched.
    return lblHeader->text() == orderTransferTexts(m_move).secondHeader;
}

void frmSendToStore::Form_Load()
{
    movement::runGuarded([&] {
        // Both pickers end on the same day, so the window opens on a range of one day. With an
        // invalid date they keep what DefaultToDate left in them.
        const QDate day = data::DefaultToDate(dtpFromDate);
        data::DefaultToDate(dtpToDate);
        if (day.isValid()) {
            dtpFromDate->setDate(day);
            dtpToDate->setDate(day);
        }
        for (QDateEdit *picker : {dtpFromDate, dtpToDate})
            picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        const QSignalBlocker quietCustomer(cboSearch);
        const QSignalBlocker quietOrder(cboSearch1);
        cboSearch->setCurrentIndex(0);
        cboSearch1->setCurrentIndex(0);
        SearchTransferOrders();
    });
}

// Replaces the whole list, so ticks set by hand are lost at each search. An empty vector clears
// the rows and recomputes the totals from no orders.
void frmSendToStore::showOrders(const QVector<movement::TransferOrder> &orders)
{
    LV1->clear();
    QList<QTreeWidgetItem *> items;
    for (const movement::TransferOrder &o : orders) {
        auto *item = new QTreeWidgetItem(QStringList{
            QString::number(o.voucherId), o.date.toString(QStringLiteral("dd-MM-yyyy")), o.vchNo,
            o.accountName, o.area, o.city, o.mobile1, o.mobile2, movement::countText(o.noOfItems),
            movement::amountText(o.advance), QString(), QString(), QString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // New rows follow the Select All box: if it is on when a search runs, every order found
        // arrives already ticked.
        item->setCheckState(ColVoucherID, chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked);
        item->setTextAlignment(ColDate, Qt::AlignCenter);
        for (int c = TransferMobile1Column; c < TransferColumns; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    LV1->addTopLevelItems(items);
    // The totals are worked out from all the orders listed, not from the ticked ones, so ticking
    // leaves them unchanged.
    const movement::TransferTotals totals = movement::transferTotals(orders);
    txtV1->setText(totals.items.toFixed());
    txtV6->setText(totals.advance.toFixed());
}

// Collects the criteria from the widgets and asks the store for this window's direction. The list
// is replaced only once the search has returned, so a search that ends in an exception leaves the
// previous rows standing.
void frmSendToStore::SearchTransferOrders()
{
    movement::runGuarded([&] {
        movement::TransferSearch search;
        search.secondBook = secondBook();
        search.from = dtpFromDate->date();
        search.to = dtpToDate->date();
        search.customerField = cboSearch->currentText();
        search.customerText = txtSearch->text();
        search.orderField = cboSearch1->currentText();
        search.orderText = txtSearch1->text();
        search.orderNo = txtSearch2->text();
        showOrders(movement::OrderTransferStore(data::CompanyDb(), m_move).search(search));
    });
}

QVector<qint64> frmSendToStore::tickedOrders() const
{
    QVector<qint64> ids;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV1->topLevelItem(i);
        // The id is read back from the cell's text, so that column must hold the plain number
        // written by showOrders.
        if (item->checkState(ColVoucherID) == Qt::Checked)
            ids << qint64(data::NumOrZero(item->text(ColVoucherID)));
    }
    return ids;
}

// Moves the ticked orders, then reports and empties the list. The ticked ids are taken before the
// transfer, and moved is declared outside the guarded block because the message needs both.
void frmSendToStore::cmdPrint_Click()
{
    QVector<qint64> moved;
    const QVector<qint64> ticked = tickedOrders();
    if (!movement::runGuarded([&] {
            moved = movement::OrderTransferStore(data::CompanyDb(), m_move).transfer(ticked);
        })) {
        // Orders another counter moved are not waiting any more.
        showOrders({});
        return;
    }
    // Nothing was moved, so there is no message, and the list and its ticks stay as they are.
    if (moved.isEmpty())
        return;
    QString smsText;
    // The hook is optional. When one is set, it gets only the orders really moved, and the text it
    // returns ends the message.
    if (movement::transferSmsHook())
        smsText = movement::transferSmsHook()(this, moved, m_move);
    const OrderTransferTexts texts = orderTransferTexts(m_move);
    const QString count = QString::number(moved.size());
    // With 5 orders ticked and 3 moved, the message and its title start with "3", and
    // movedElsewhereNote is given the difference, 2.
    ui::message(count + texts.moved +
                    movement::OrderTransferStore::movedElsewhereNote(ticked.size() - moved.size()) +
                    smsText,
                ui::Buttons::Ok, ui::Icon::Information, count + texts.title);
    // The orders still waiting come back at the next search.
    showOrders({});
}

// Also called for Enter, which can arrive with an empty list or no current row; hence the check.
void frmSendToStore::LV1_DblClick()
{
    if (LV1->topLevelItemCount() == 0 || !LV1->currentItem())
        return;
    data::OpenVoucherForModify(qint64(data::NumOrZero(LV1->currentItem()->text(ColVoucherID))));
}

void frmSendToStore::cmdSearch_Click()
{
    // Over the right half of the list.
    const QRect list = LV1->geometry();
    // For a list 1000 pixels wide at x = 10, the panel starts at 510 and is 490 wide, ending 10
    // pixels short of the list's right edge. It is worked out at each opening, so it follows a
    // resized window.
    fraSearch->setGeometry(list.x() + list.width() / 2, list.y() + 20, list.width() / 2 - 10,
                           fraSearch->sizeHint().height());
    fraSearch->show();
    // The list is a sibling widget, so the panel is raised to be drawn above it.
    fraSearch->raise();
    txtSearch->setFocus();
}

void frmSendToStore::cmdSearch1_Click()
{
    // Typing has already searched, but this run also picks up a field list or date changed since.
    SearchTransferOrders();
    fraSearch->hide();
}

void frmSendToStore::lblClose_Click()
{
    fraSearch->hide();
}

void frmSendToStore::cmdClose_Click()
{
    // With the panel open, the first press only hides it; the next one closes the window.
    if (fraSearch->isVisible()) {
        fraSearch->hide();
        return;
    }
    ui::closeWindow(this);
}

// Changes only the heading. The rows on screen stay until the next search, which reads the new
// book through secondBook.
void frmSendToStore::switchBook()
{
    movement::runGuarded([&] {
        // Leaves the guarded block with the heading unchanged, so a shop with personal accounts
        // disabled cannot switch books.
        if (data::loadShopOptions().PersonalAccountsDisabled)
            return;
        const OrderTransferTexts texts = orderTransferTexts(m_move);
        lblHeader->setText(lblHeader->text() == texts.header ? texts.secondHeader : texts.header);
    });
}

// Returning true ends the event here. For Enter, that keeps the list from handling the same key
// after the order was opened and the focus moved on.
bool frmSendToStore::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == lblClose) {
        lblClose_Click();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == LV1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter opens the order and moves on, as everywhere in the window.
            LV1_DblClick();
            ui::EntryForm::moveToNext(LV1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Key presses reach the window only when the focused child has not accepted them, so F9 works from
// any field that ignores it.
void frmSendToStore::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F9) {
        switchBook();
        return;
    }
    QWidget::keyPressEvent(event);
}
