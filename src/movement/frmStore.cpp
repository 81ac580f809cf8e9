/*
 * Moves pieces of open orders between shop and store, the direction being fixed when the window is
 * built. The search text fills the order list LV1, the chosen order fills its lines into LV2, and
 * the ticked lines go to PieceTransferStore with the pieces each is to move. After a move, done or
 * refused, both lists are read again from the database. m_linesOrder names the order whose lines
 * LV2 holds, and the caption of lblHeader decides which book is searched.
 */
#include "movement/frmStore.h"

#include "movement/OrderSearchBar.h"
#include "movement/WindowGuard.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/ShopOptions.h"
#include "data/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/FocusKeeping.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/PagedList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

using data::Money;
using movement::Direction;

namespace {

// What tells the two windows apart.
struct StoreWindowTexts
{
    // storeWindowTexts fills these by position, so a new field needs its text at the same place in
    // both lists.
    QString name;
    QString header;
    QString secondHeader;
    QString button;
    QString discountHeading;
    QString movedHeading;
    QString moved; // after the number of lines moved
};

StoreWindowTexts storeWindowTexts(Direction direction)
{
    // Any direction but ToStore gets the shop texts. The two headers must differ, because
    // secondBook tells the books apart by comparing the caption with secondHeader.
    if (direction == Direction::ToStore)
        return {QStringLiteral("frmStore"),
                QStringLiteral("SEND TO STORE"),
                QStringLiteral("SEND TO MY STORE"),
                QStringLiteral("Send To Store"),
                QStringLiteral("D. %"),
                QStringLiteral("Sent"),
                QStringLiteral(" Items Transfered to Store")};
    return {QStringLiteral("frmShop"),
            QStringLiteral("BRING TO SHOP"),
            QStringLiteral("BRING TO MY SHOP"),
            QStringLiteral("Bring to Shop"),
            QStringLiteral("D.%"),
            QStringLiteral("Bring"),
            QStringLiteral(" Items Bring to Shop")};
}

const QColor StoreWindowColour(237, 243, 243);

} // namespace

// The plain window sends to the store; frmShop passes ToShop to the constructor below instead.
frmStore::frmStore(QWidget *parent) : frmStore(Direction::ToStore, parent) {}

frmStore::frmStore(Direction direction, QWidget *parent) : QWidget(parent), m_direction(direction)
{
    const StoreWindowTexts texts = storeWindowTexts(direction);
    setObjectName(texts.name);
    setWindowTitle(texts.header);
    // Closing deletes the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::setWindowShape(this,
                       {ui::Placement::TopLeft, ui::Frame::Untitled, false, false, QPoint(0, 1)});
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, StoreWindowColour);
    setPalette(back);
    resize(1010, 560);

    // The bar carries pointers to the widgets just made. They are kept in members for the
    // handlers, and the bar itself is needed once more for the layout.
    const movement::OrderSearchBar bar =
        movement::makeOrderSearchBar(this, texts.header, StoreWindowColour);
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
    LV2->setHeaderLabels({QStringLiteral("Item "), QStringLiteral("ID"),
                          QStringLiteral("TransactionID"), QStringLiteral("Qty"),
                          QStringLiteral("Remarks"), QStringLiteral("Colour"),
                          QStringLiteral("Job"), QStringLiteral("Basic Amt"), texts.discountHeading,
                          QStringLiteral("Dis. Amt."), QStringLiteral("Net Amt."),
                          texts.movedHeading, QStringLiteral("Balance"), QStringLiteral("To Be")});
    // Both hidden columns carry the ids that moveTickedLines reads back to name a line, so they
    // must stay filled though nobody sees them.
    LV2->setColumnHidden(ColVoucherID, true);
    LV2->setColumnHidden(ColTransactionID, true);
    // One width for each of the 14 headings. The zeros belong to the two hidden columns and are
    // skipped.
    const int widths[] = {110, 0, 0, 45, 100, 70, 140, 70, 50, 65, 70, 45, 55, 50};
    for (int c = 0; c <= ColToBe; ++c)
        if (widths[c] > 0)
            LV2->setColumnWidth(c, widths[c]);
    data::StripeListView(LV2, StoreWindowColour);
    chkSelectAll = new QCheckBox(QStringLiteral("&Select All"), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    // On from the start, so fillLines ticks the lines of the first order shown.
    chkSelectAll->setChecked(true);
    cmdUpdate = ui::button(this, texts.button, "cmdUpdate");
    cmdUpdate->setMinimumHeight(40);

    movement::layOutOrderSearch(this, bar, LV2, chkSelectAll, cmdUpdate);

    // Enter walks the search row, then the lists: a scanner's Enter never lands on a button.
    movement::setTabOrder(
        {cboSearch, txtSearch, LV1->list(), LV2, chkSelectAll, cmdUpdate, cmdClose});
    m_form = new ui::EntryForm(this);
    m_form->addField(cboSearch);
    m_form->addTextBox(txtSearch);
    m_form->addField(chkSelectAll);
    // The window opens on the search box, where the order's number is typed or scanned.
    ui::setOpeningFocus(this, txtSearch);

    // A new search field changes only the prompt; the orders are searched again when the text next
    // changes. This is connected before Form_Load, which sets the field.
    connect(cboSearch, &QComboBox::currentIndexChanged, this, [this] { ShowSearchCaption(); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { FillOrderPickList(0); });
    // Qt runs the filter installed last first, so eventFilter sees a key in these two widgets
    // before any filter installed on them earlier.
    txtSearch->installEventFilter(this);
    LV1->list()->installEventFilter(this);
    // A click on the row that is already current raises no change of current item, so the click
    // itself must reload the lines.
    connect(LV1->list(), &QTreeWidget::itemClicked, this, [this] {
        if (LV1->rowCount() > 0)
            FillOrderLinesList(qint64(data::NumOrZero(LV1->selectedKey())));
    });
    // Covers moving through the list with the keys. The item is null when the list loses its
    // current row, for instance on clearing.
    connect(LV1->list(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *now) {
        if (now && LV1->rowCount() > 0)
            FillOrderLinesList(qint64(data::NumOrZero(now->text(0))));
    });
    // A double-click on an order moves its ticked lines, while one on a line only asks for its
    // number of pieces.
    connect(LV1->list(), &QTreeWidget::itemDoubleClicked, this, [this] { moveTickedLines(); });
    connect(LV2, &QTreeWidget::itemDoubleClicked, this, [this] { LV2_DblClick(); });
    // Listens to clicked, not toggled, so only the clerk's own press resets the lines. It
    // overrides ticks set one by one.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < LV2->topLevelItemCount(); ++i)
            LV2->topLevelItem(i)->setCheckState(ColItem, on ? Qt::Checked : Qt::Unchecked);
    });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { moveTickedLines(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    Form_Load();
}

frmStore::~frmStore()
{
    // Runs while the child widgets still exist; the QWidget destructor deletes them afterwards.
    m_form->release();
}

bool frmStore::secondBook() const
{
    // The caption is the only record of the book in use, so changing its wording elsewhere would
    // change what is searched.
    return lblHeader->text() == storeWindowTexts(m_direction).secondHeader;
}

QString frmStore::CurrentOrderType() const
{
    return secondBook() ? QStringLiteral("My Order") : QStringLiteral("Order Form");
}

void frmStore::Form_Load()
{
    movement::runGuarded(
        [&] {
            if (!data::isAllowed(data::CurrentUserPosition, QStringLiteral("Inventory Reports"),
                                 QStringLiteral("View")))
                cmdUpdate->hide();
            // Valid values are 0 to count - 1, and -1 stands for no field chosen. With seven
            // fields a stored 7 is out of range: the box is set to -1, the caption is written, and
            // then the throw skips the first search.
            const int field = data::loadShopOptions().DeliverySearchField;
            const bool known = field >= 0 && field < cboSearch->count();
            // With no field chosen the search has no condition until one is.
            cboSearch->setCurrentIndex(known ? field : -1);
            ShowSearchCaption();
            if (!known && field != -1)
                throw db::DbError(db::err::InvalidArgument,
                                  QStringLiteral("The search field of the options is not one of "
                                                 "the seven search fields."));
            FillOrderPickList(0);
        },
        true);
}

void frmStore::ShowSearchCaption()
{
    // Without a chosen field currentText is empty, and the prompt reads just "Enter : ".
    lblSearch->setText(QStringLiteral("Enter : ") + cboSearch->currentText());
}

void frmStore::FillOrderPickList(int page)
{
    movement::runGuarded([&] {
        // Every call builds a new query from the book, the search field and the text. It runs at
        // each change of the text, so the list is up to date by the time Enter arrives.
        db::Database &company = data::CompanyDb();
        const movement::OrderListQuery orders =
            movement::PieceTransferStore(company, m_direction)
                .openOrders(secondBook(), cboSearch->currentText(), txtSearch->text());
        // Read on from the last order read as the pages are shown, and kept.
        auto pages = std::make_shared<movement::OrderListPages>(company, orders);
        // The callback outlives this function, so it shares ownership of pages and asks for the
        // database anew on each call. It has its own guard because it runs whenever the list wants
        // rows; after a failure it returns those gathered so far.
        LV1->setReadOnResult(pages->count(), [this, pages](int first, int count) {
            QVector<QStringList> rows;
            movement::runGuarded([&] {
                for (const movement::OrderListRow &r : pages->rows(data::CompanyDb(), first, count))
                    rows << movement::orderListTexts(r);
            });
            // Set again after each read, since reading on may have changed the count.
            LV1->setRecordCount(pages->count());
            return rows;
        });
        LV1->fillListPage(page);
    });
}

void frmStore::FillOrderLinesList(qint64 orderId)
{
    // With no orders listed there is nothing to show. moveTickedLines calls fillLines directly, so
    // an order's lines can be reread even when the search finds no order any more.
    if (LV1->rowCount() == 0)
        return;
    fillLines(orderId);
}

void frmStore::fillLines(qint64 orderId, const QSet<qint64> &leftUnticked)
{
    movement::runGuarded([&] {
        // Read before the list is cleared: if the read fails, the old lines stay and m_linesOrder
        // still matches them.
        const QVector<movement::TransferLine> lines =
            movement::PieceTransferStore(data::CompanyDb(), m_direction).openLines(orderId);
        LV2->clear();
        m_linesOrder = orderId;
        for (const movement::TransferLine &l : lines) {
            // Created with LV2 as parent, the item is added at the end and belongs to the list;
            // clear deletes it.
            auto *item = new QTreeWidgetItem(LV2);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setText(ColItem, l.itemName);
            item->setText(ColVoucherID, QString::number(l.voucherId));
            item->setText(ColTransactionID, QString::number(l.transactionId));
            item->setText(ColQty, l.qty.toText());
            item->setText(ColRemarks, l.remarks);
            item->setText(ColColour, l.colour);
            item->setText(ColJob, l.jobs);
            item->setText(ColBasic, movement::amountText(l.basicAmount));
            item->setText(ColDiscountRate, movement::amountText(l.discountRate));
            item->setText(ColDiscountAmt, movement::amountText(l.discountAmt));
            item->setText(ColNet, movement::amountText(l.subtotal));
            item->setText(ColMoved, l.moved.toText());
            item->setText(ColBalance, l.balance.toText());
            // The proposal is to move all that is left: a balance of 5 starts with 5 to be moved,
            // and LV2_DblClick can lower that to 2.
            item->setText(ColToBe, l.balance.toText());
            for (int c = ColBasic; c <= ColNet; ++c)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            // A line is ticked when Select All is on and the caller did not name it as left out.
            // On an ordinary fill the set is empty and the box alone decides.
            const bool ticked =
                chkSelectAll->isChecked() && !leftUnticked.contains(l.transactionId);
            item->setCheckState(ColItem, ticked ? Qt::Checked : Qt::Unchecked);
        }
    });
}

void frmStore::LV2_DblClick()
{
    QTreeWidgetItem *item = LV2->currentItem();
    if (!item)
        return;
    // The balance is passed along with the item's name. The answer goes into the To Be cell, from
    // which moveTickedLines takes it, and the tick stays as it was, so an unticked line still does
    // not move.
    const std::optional<Money> pieces =
        data::AskPieces(item->text(ColItem), Money::fromText(item->text(ColBalance)), this);
    // Cancelled: the clerk did not say how many move, so none do.
    if (!pieces)
        item->setCheckState(ColItem, Qt::Unchecked);
    else
        item->setText(ColToBe, pieces->toText());
}

void frmStore::MoveLinesToStore()
{
    moveTickedLines();
}

void frmStore::moveTickedLines()
{
    if (LV2->topLevelItemCount() == 0) {
        ui::message(QStringLiteral("No Items to Save"), ui::Buttons::Ok, ui::Icon::Information);
        LV1->list()->setFocus();
        return;
    }
    // Sorts the lines into those to move and those to leave. The transaction id identifies a line
    // in both, because it still fits after the list has been read again, unlike a row number.
    QVector<movement::LineMove> moves;
    QSet<qint64> leftUnticked;
    for (int i = 0; i < LV2->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV2->topLevelItem(i);
        const qint64 line = qint64(data::NumOrZero(item->text(ColTransactionID)));
        if (item->checkState(ColItem) == Qt::Checked)
            moves << movement::LineMove{qint64(data::NumOrZero(item->text(ColVoucherID))), line,
                                        Money::fromText(item->text(ColToBe))};
        else
            leftUnticked.insert(line);
    }
    // Copied now because refilling the order list can change its current row, which loads other
    // lines and overwrites m_linesOrder.
    const qint64 order = m_linesOrder;
    movement::PieceMove moved;
    // Caught here and not by a guard around the whole method, so the lists are read again after a
    // refusal or database error too. moved then keeps its initial value.
    try {
        moved = movement::PieceTransferStore(data::CompanyDb(), m_direction)
                    .move(data::CurrentUserPosition, moves);
    } catch (const platform::Refusal &r) {
        ui::showRefusal(r);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    // Three moved lines give "3 Items Transfered to Store", followed by the note on pieces moved
    // elsewhere.
    if (moved.lines > 0)
        ui::message(QString::number(moved.lines) + storeWindowTexts(m_direction).moved +
                        movement::movedElsewhereNote(moved.movedElsewhere),
                    ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Delivery Successful"));
    // What the database holds now, so a second press cannot move the same pieces again; the
    // lines the clerk left unticked stay so.
    FillOrderPickList(0);
    if (order != 0)
        fillLines(order, leftUnticked);
}

void frmStore::quickScan()
{
    movement::runGuarded([&] {
        // Moves without a further press only if the option is on, the search is by order number
        // and exactly one order is listed. A part of a number that fits three orders does nothing.
        if (!data::loadShopOptions().QuickBarcodeDelivery || LV1->rowCount() != 1 ||
            cboSearch->currentText() != QLatin1String("Order No."))
            return;
        // The lines are loaded first because moveTickedLines works on what LV2 holds. With Select
        // All off they arrive unticked, and no line is passed on to move.
        fillLines(qint64(data::NumOrZero(LV1->list()->topLevelItem(0)->text(0))));
        moveTickedLines();
    });
}

void frmStore::switchBook()
{
    movement::runGuarded([&] {
        // The caption flips between the two headers, and with it the result of secondBook, before
        // the search below uses it. With personal accounts disabled the same book is simply
        // searched again.
        if (!data::loadShopOptions().PersonalAccountsDisabled) {
            const StoreWindowTexts texts = storeWindowTexts(m_direction);
            lblHeader->setText(lblHeader->text() == texts.header ? texts.secondHeader
                                                                 : texts.header);
        }
        FillOrderPickList(0);
    });
}

void frmStore::cmdClose_Click()
{
    ui::closeWindow(this);
}

bool frmStore::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // The main key sends Key_Return and the number pad Key_Enter, so both count as Enter.
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // The Tab that Enter sends on to move the focus is not a second key of its own.
        const bool tab = key == Qt::Key_Tab && event->spontaneous();
        if (watched == txtSearch) {
            // Down enters the order list, but only if it has rows; the key is used up here.
            if (key == Qt::Key_Down && LV1->rowCount() > 0) {
                LV1->list()->setFocus();
                return true;
            }
            // The key is not used up: after the quick move it goes on to its usual handling, so
            // the focus still moves.
            if (enter || tab)
                quickScan();
        } else if (watched == LV1->list() && enter) {
            // Enter moves on, as everywhere in the window; only a double-click moves pieces.
            ui::EntryForm::moveToNext(LV1->list());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmStore::keyPressEvent(QKeyEvent *event)
{
    // F9 is used up here; other keys keep QWidget's handling.
    if (event->key() == Qt::Key_F9) {
        switchBook();
        return;
    }
    QWidget::keyPressEvent(event);
}
