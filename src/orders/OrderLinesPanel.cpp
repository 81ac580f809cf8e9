/*
 * Runs the entry row of an order's garment lines and the two lists under it. An item is looked up
 * by name or picked from the search list, takeAmount receives the line's amount, and addItem
 * checks the boxes and job rows, then moves them into m_lines. Both lists are only views, rebuilt
 * from m_lines by refreshLists, and a row's position is the index handed back to it. m_itemId,
 * m_transactionId and m_taken describe the line in the entry, and clearEntry resets them together.
 * The constructor makes the controls that layOut and wire then use; linesChanged follows an add, a
 * take-back or a delete.
 */
#include "orders/OrderLinesPanel.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/TextHelpers.h"
#include "orders/DeliveredLines.h"
#include "orders/OrderFormWindow.h"
#include "orders/OrderPopups.h"
#include "orders/OrderSearchList.h"
#include "orders/OrderTotals.h"
#include "orders/VariantJobs.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/FocusKeeping.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/PagedList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

using data::Money;
using namespace orders;

namespace {

const QString LinesTip = QStringLiteral("Double Click to edit.  Press <Delete> to Delete.");

// A job row's job and the tax rates it charges.
constexpr int TakenBackJobRateColumns[] = {ColId, ColSgstPercent, ColCgstPercent, ColIgstPercent,
                                           ColAdditionalTaxPercent};

template <typename T> T *lineControl(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

OrderLinesPanel::OrderLinesPanel(OrderFormWindow *form, QWidget *parent, OrderSearchList *search)
    : QObject(form), f(form), m_search(search)
{
    txtQty = lineControl(new QLineEdit(parent), "txtQty");
    txtItemName = lineControl(new QLineEdit(parent), "txtItemName");
    cboColour = lineControl(new QComboBox(parent), "cboColour");
    cboColour->setEditable(true);
    cboRemarks = lineControl(new QComboBox(parent), "cboRemarks");
    cboRemarks->setEditable(true);
    txtBasicAmount = lineControl(new QLineEdit(parent), "txtBasicAmount");
    txtDiscountRate = lineControl(new QLineEdit(parent), "txtDiscountRate");
    txtDiscountAmt = lineControl(new QLineEdit(parent), "txtDiscountAmt");
    txtSubtotal = lineControl(new QLineEdit(parent), "txtSubtotal");
    // Without a line discount in the form's policy the discount and net boxes are hidden but still
    // filled: lineDiscount writes them and addItem reads them for the stored line.
    const bool lineDiscount = f->policy().formControls().lineDiscount;
    for (QLineEdit *box : {txtBasicAmount, txtDiscountRate, txtDiscountAmt, txtSubtotal}) {
        box->setAlignment(Qt::AlignRight);
        box->setVisible(lineDiscount || box == txtBasicAmount);
    }
    // The line's amount is what its jobs make it, and its net amount what its discount leaves
    // of that: what is typed over either would reach only the stored line, never its bill.
    txtBasicAmount->setReadOnly(true);
    txtSubtotal->setReadOnly(true);
    cmdAddItem = lineControl(new QPushButton(QStringLiteral("&Add"), parent), "cmdAddItem");

    LV1 = orderListView({"Qty", "ID", "Item Name", "Colour", "Remarks", "Basic Amt", "D. %",
                         "Dis. Amt.", "Net Amt.", "NoOfTags", "TransactionID"},
                        parent, "LV1");
    for (int c : {GItemId, GNoOfTags, GTransactionId})
        LV1->setColumnHidden(c, true);
    for (int c : {GBasicAmount, GDiscountRate, GDiscountAmt}) {
        LV1->setColumnHidden(c, !lineDiscount);
        LV1->headerItem()->setTextAlignment(c, Qt::AlignRight);
    }
    LV1->headerItem()->setTextAlignment(GSubtotal, Qt::AlignRight);
    LV3 = orderListView({"Qty", "", "Item", "Colour", "Remarks", "", "Job", "", "Rate", "Value"},
                        parent, "LV3");
    LV3->setColumnCount(JobLineColumnCount);
    const QList<int> shown = f->policy().jobLineListColumns();
    for (int c = 0; c < JobLineColumnCount; ++c)
        LV3->setColumnHidden(c, !shown.contains(c));
    for (QTreeWidget *list : {LV1, LV3})
        list->setToolTip(LinesTip);
}

void OrderLinesPanel::layOut(QGridLayout *grid)
{
    QWidget *parent = txtQty->parentWidget();
    auto caption = [&](const QString &text) {
        auto *box = new QHBoxLayout;
        auto *label = new QLabel(text, parent);
        // a caption stands whole over its box, however narrow the box
        label->setMinimumWidth(label->sizeHint().width());
        box->addWidget(label);
        box->addStretch();
        return box;
    };
    grid->addLayout(caption(QStringLiteral("Qty")), 3, 0);
    grid->addWidget(txtQty, 4, 0);
    grid->addLayout(caption(QStringLiteral("Item Name")), 3, 1, 1, 2);
    grid->addWidget(txtItemName, 4, 1, 1, 2);
    grid->addLayout(caption(QStringLiteral("Colour")), 3, 3);
    grid->addWidget(cboColour, 4, 3);
    grid->addLayout(caption(QStringLiteral("Remarks [F4]")), 3, 4, 1, 2);
    grid->addWidget(cboRemarks, 4, 4, 1, 2);
    // The line's amounts side by side in one cell: its amount alone, or with its discount.
    const LineCaptions captions = f->policy().lineCaptions();
    auto *amounts = new QGridLayout;
    int column = 0;
    // isHidden tells a box the constructor hid from one that is merely not on screen yet;
    // isVisible would be false for all of them as long as the window is not shown. The column
    // moves on only for a box laid out, so hidden ones leave no gap.
    for (const auto &[box, text] : {std::pair{txtBasicAmount, captions.basicAmount},
                                    std::pair{txtDiscountRate, captions.discountRate},
                                    std::pair{txtDiscountAmt, captions.discountAmt},
                                    std::pair{txtSubtotal, captions.subtotal}})
        if (!box->isHidden()) {
            amounts->addLayout(caption(QLatin1String(text)), 0, column);
            amounts->addWidget(box, 1, column++);
        }
    grid->addLayout(amounts, 3, 6, 2, 1);
    grid->addWidget(cmdAddItem, 4, 7);
    // Both lists take the same cell; showJobLines decides which of the two is seen.
    grid->addWidget(LV1, 5, 0, 1, 8);
    grid->addWidget(LV3, 5, 0, 1, 8);
    grid->setRowStretch(5, 1);
}

void OrderLinesPanel::wire()
{
    ui::EntryForm *form = f->entryForm();
    for (QLineEdit *box :
         {txtQty, txtItemName, txtBasicAmount, txtDiscountRate, txtDiscountAmt, txtSubtotal})
        form->addTextBox(box);
    for (QWidget *field : std::initializer_list<QWidget *>{cboColour, cboRemarks, cmdAddItem})
        form->addField(field);
    data::installKeyFilter(txtItemName, data::KeyPressNoQuotes);
    for (QComboBox *combo : {cboColour, cboRemarks})
        form->filterKeys(combo, data::KeyPressNoQuotes);
    for (QLineEdit *box : {txtQty, txtBasicAmount, txtDiscountRate, txtDiscountAmt, txtSubtotal})
        data::installKeyFilter(box, data::KeyPressDecimal);

    txtItemName->installEventFilter(this);
    txtQty->installEventFilter(this);
    m_search->LV4->list()->installEventFilter(this);
    // An Enter handler's result decides the focus: true lets the form move on to the next field,
    // false leaves the focus where the handler put it.
    form->onEnter(txtItemName, [this] { return itemEnter(); });
    form->onKey(txtItemName, Qt::Key_Down, [this] {
        if (m_search->isVisible() && m_search->rowCount() > 0)
            m_search->focusList();
    });
    form->onKey(txtItemName, Qt::Key_F3, [this] {
        f->PendingRefresh = 5;
        ui::openFrom(txtItemName, [] { ui::openWindow(QStringLiteral("frmItems")); });
    });
    for (QWidget *field : std::initializer_list<QWidget *>{txtItemName, txtQty, txtBasicAmount,
                                                           cboColour, cboRemarks})
        form->onKey(field, Qt::Key_F2, [this] { f->focusTotalIfLines(); });

    // Enter on empty pieces means the lines are done: with a line in the list the focus goes to
    // the bill's discount, and false keeps the form from moving it again.
    form->onEnter(txtQty, [this] {
        if (!txtQty->text().isEmpty())
            return true;
        if (m_lines.isEmpty())
            return false; // no line yet: stay for the first one
        f->focusBillDiscount();
        return false;
    });
    form->onEnter(cboColour, [this] {
        // Text typed all in capitals, such as XL, equals its own upper case and is left alone;
        // anything with a small letter goes through ProperCase.
        const QString t = cboColour->currentText();
        if (t != t.toUpper())
            cboColour->setEditText(data::ProperCase(t));
        return true;
    });
    form->onEnter(cboRemarks, [this] {
        const QString remarks = cboRemarks->currentText();
        if (remarks != remarks.toUpper())
            cboRemarks->setEditText(data::ProperCase(remarks));
        // The frame is asked for with m_editingLine, true after a take-back, so its receiver can
        // tell a line being edited from a new one.
        emit jobFrameAsked(m_editingLine);
        return false;
    });

    // colours and remarks complete from the list unless the settings say typed freely
    for (QComboBox *combo : {cboColour, cboRemarks}) {
        // keys reach the combo, which hands them to its box unfiltered, or the box itself
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
        // The setting is read whenever the callback runs and is not stored here; a failed read is
        // shown and answers false, the same answer as for colours typed freely.
        data::installTypeAhead(combo, [] {
            try {
                return !readOrderOptions(data::CompanyDb()).freeColourText;
            } catch (const db::DbError &e) {
                ui::errorBox(e.number(), e.description());
                return false;
            }
        });
    }

    connect(cmdAddItem, &QPushButton::clicked, this, [this] { addItem(); });
    // the line's discount follows its amount and its percentage; a discount amount typed
    // stands, the line's net amount following it
    connect(txtBasicAmount, &QLineEdit::textEdited, this, &OrderLinesPanel::lineDiscount);
    // The percentage listens to textChanged, so a value set by code reworks the line too, while
    // the discount amount listens to textEdited alone: lineDiscount writes that box itself, and
    // textChanged there would run discountAmtTyped on each recalculation.
    connect(txtDiscountRate, &QLineEdit::textChanged, this, &OrderLinesPanel::lineDiscount);
    connect(txtDiscountAmt, &QLineEdit::textEdited, this, &OrderLinesPanel::discountAmtTyped);
    const LineCaptions captions = f->policy().lineCaptions();
    // Each amount of a line is 0 or more.
    for (const auto &[box, text] : {std::pair{txtBasicAmount, captions.basicAmount},
                                    std::pair{txtDiscountRate, captions.discountRate},
                                    std::pair{txtDiscountAmt, captions.discountAmt},
                                    std::pair{txtSubtotal, captions.subtotal}})
        form->onEnter(box, [this, box, caption = QLatin1String(text)] {
            // The second test runs only on a figure MoneyAccepted has let through, because
            // discountAccepted rewrites the net amount from the box.
            if (box == txtDiscountAmt)
                return data::MoneyAccepted(box, caption, false) && discountAccepted(box);
            if (!data::AmountAccepted(box, caption, false))
                return false;
            return box != txtDiscountRate || discountAccepted(box);
        });
    for (QTreeWidget *list : {LV1, LV3}) {
        list->installEventFilter(this);
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] {
            // The row's position serves as the index into the lines, so neither list may be sorted
            // or filtered apart from refreshLists.
            const int i = list->indexOfTopLevelItem(list->currentItem());
            if (i < 0)
                return;
            takeBack(list == LV1 ? m_lines.takeBackGarmentLine(i) : m_lines.takeBackJobLine(i));
        });
    }
}

bool OrderLinesPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Resize, key release and focus events do their work here and still reach the widget; only a
    // handled key press returns true and stops. The room for the columns leaves out the scroll
    // bar's width whether or not the bar is shown, so its appearing later does not cover the last
    // column.
    if (event->type() == QEvent::Resize && watched == LV1) {
        // before the list lays its viewport out: the room is the list's new width
        fitLineColumns(static_cast<QResizeEvent *>(event)->size().width() - 2 * LV1->frameWidth() -
                       LV1->verticalScrollBar()->sizeHint().width());
    } else if (event->type() == QEvent::KeyRelease && watched == txtItemName) {
        // By the time of the release the text has changed, so the search uses what the box now
        // holds. Enter and Down are left out, since they accept the item or go to the list and do
        // not change the text.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Down)
            itemSearch();
    } else if (event->type() == QEvent::FocusIn && watched == txtItemName) {
        itemSearch();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Space in the pieces box (which takes no blank), or in an empty item, colour or
        // remarks box, finishes the order at its total.
        const bool empty = watched == txtQty ||
                           (watched == txtItemName && txtItemName->text().isEmpty()) ||
                           ((watched == cboColour || watched == cboColour->lineEdit()) &&
                            cboColour->currentText().isEmpty()) ||
                           ((watched == cboRemarks || watched == cboRemarks->lineEdit()) &&
                            cboRemarks->currentText().isEmpty());
        // The result of focusTotalIfLines is the filter's answer, so a false from it lets the
        // space go on to the widget.
        if (key == Qt::Key_Space && empty)
            return f->focusTotalIfLines();
        // The search list has other kinds of search too, so these keys are taken only while it
        // lists items.
        if (watched == m_search->LV4->list() && m_search->kind() == OrderSearchList::Kind::Item) {
            if (key == Qt::Key_Backspace) {
                txtItemName->setFocus();
                return true;
            }
            if (key == Qt::Key_F3) {
                ui::openFrom(m_search->LV4->list(),
                             [] { ui::openWindow(QStringLiteral("frmItems")); });
                return true;
            }
        }
        if ((watched == LV1 || watched == LV3) && (key == Qt::Key_Delete || key == Qt::Key_Space)) {
            lineListKey(static_cast<QTreeWidget *>(watched), key);
            return true;
        }
    }
    return false;
}

void OrderLinesPanel::itemSearch()
{
    try {
        m_search->showItems(searchItems(data::CompanyDb(),
                                        readOrderOptions(data::CompanyDb()).itemSearchField,
                                        txtItemName->text()));
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void OrderLinesPanel::pick(const QString &key)
{
    try {
        // A key that no item answers to leaves m_itemId and the text as they were; a found one
        // sets both together, and addItem later compares the two.
        if (const auto item = itemById(data::CompanyDb(), Money::fromText(key).toDouble())) {
            m_itemId = item->id;
            txtItemName->setText(item->name);
        }
        m_search->hide();
        txtItemName->setFocus();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

bool OrderLinesPanel::itemEnter()
{
    try {
        // A match sets id and name together. Without one Enter still passes when an id is held and
        // the box is not empty, as for a line taken back whose item has since been renamed;
        // addItem then settles whether the text belongs to that id.
        if (const auto item = findItem(data::CompanyDb(), txtItemName->text())) {
            m_itemId = item->id;
            txtItemName->setText(item->name);
            m_search->hide();
            return true;
        }
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    return !(txtItemName->text().isEmpty() || m_itemId == 0);
}

Money OrderLinesPanel::subtotal() const
{
    return Money::fromText(txtSubtotal->text());
}

Money OrderLinesPanel::quantity() const
{
    return Money::fromText(txtQty->text());
}

qint64 OrderLinesPanel::ensureTransactionId()
{
    // 0 means the entry has no id yet. A number is drawn once and kept until clearEntry, so
    // repeated calls for one line get the same one; a line taken back brings its own.
    if (m_transactionId == 0)
        m_transactionId = nextTransactionId(data::CompanyDb());
    return m_transactionId;
}

void OrderLinesPanel::lineDiscount()
{
    const Money basic = Money::fromText(txtBasicAmount->text());
    const Money rate = Money::fromText(txtDiscountRate->text());
    // The two policies differ in the functions that work the line out and in how the figures are
    // written: plain number text here, toFixed text where the form has a line discount. Both
    // overwrite a discount amount typed before.
    if (!f->policy().formControls().lineDiscount) {
        const LineAmounts a = lineAmounts(basic, rate);
        txtDiscountAmt->setText(a.discountAmt.toText());
        txtSubtotal->setText(a.subtotal.toText());
        return;
    }
    const LineFigures line = lineFromDiscountRate(basic, rate);
    txtDiscountAmt->setText(line.discountAmt.toFixed());
    txtSubtotal->setText(line.subtotal.toFixed());
}

bool OrderLinesPanel::discountAccepted(QLineEdit *box)
{
    // The discount amount as the box now shows it (to the paisa) makes the net amount.
    if (box == txtDiscountAmt)
        discountAmtTyped();
    try {
        checkLineDiscount(Money::fromText(txtBasicAmount->text()),
                          Money::fromText(txtDiscountRate->text()),
                          Money::fromText(txtDiscountAmt->text()).roundedAway(2));
        return true;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, f);
        box->setFocus();
        box->selectAll();
        return false;
    }
}

void OrderLinesPanel::discountAmtTyped()
{
    const LineFigures line = lineFromDiscountAmount(Money::fromText(txtBasicAmount->text()),
                                                    Money::fromText(txtDiscountAmt->text()));
    txtSubtotal->setText(line.subtotal.toFixed());
}

void OrderLinesPanel::fitLineColumns(int room)
{
    // The policy's widths serve as shares of the room: with shares 1000, 0 and 3000 and a room of
    // 800 the columns get 200 and 600, and the one with 0 keeps its width. Integer division may
    // leave a few pixels over. A sum of 0 returns before it would be divided by.
    const QList<int> twips = f->policy().formControls().lineListTwips;
    int whole = 0;
    for (int t : twips)
        whole += t;
    if (whole == 0)
        return;
    for (int c = 0; c < twips.size(); ++c)
        if (twips.at(c) > 0)
            LV1->setColumnWidth(c, room * twips.at(c) / whole);
}

void OrderLinesPanel::takeAmount(const Money &amount)
{
    txtBasicAmount->setText(amount.toText());
    // setText does not raise textEdited, so the discount and net amount have to be worked out by a
    // call.
    lineDiscount();
}

bool OrderLinesPanel::addItem()
{
    // The job frame goes first, because the amount box and the job rows are read further down; a
    // false from it stops the Add before the lists are touched.
    if (!f->continueJobFrame())
        return false;
    if (txtItemName->text().isEmpty() || m_itemId == 0) {
        ui::message(QStringLiteral("Item Name is not valid"), ui::Buttons::Ok, ui::Icon::Critical);
        txtItemName->setFocus();
        return false;
    }
    f->FormKeysActive = true;
    try {
        db::Database &db = data::CompanyDb();
        // The item is read again by id and its name compared with the box, since the text can
        // change after the id was set: with the id of SHIRT held and COAT in the box the Add is
        // refused.
        const auto item = itemById(db, m_itemId);
        // A line taken back and added again with its own item keeps what it was stored with:
        // the item's name as the line was saved with it (the master may call it otherwise
        // now) and its tags per piece, which its tags, labels and stock check count.
        const bool ownItem =
            m_taken && qint64(Money::fromText(m_taken->entry.itemId).toDouble()) == m_itemId;
        if (!item || (item->name != txtItemName->text() &&
                      !(ownItem && m_taken->entry.itemName == txtItemName->text()))) {
            ui::message(QStringLiteral("Item Name is not Valid.\nPlease Select a Valid Item Name "
                                       "From List"),
                        ui::Buttons::Ok, ui::Icon::Critical);
            txtItemName->setFocus();
            return false;
        }
        // The boxes as they stand: what is no plain number is refused below, never read as 0.
        LineEntry e{txtQty->text(),
                    QString::number(m_itemId),
                    txtItemName->text(),
                    cboColour->currentText(),
                    cboRemarks->currentText(),
                    txtBasicAmount->text(),
                    txtDiscountRate->text(),
                    txtDiscountAmt->text(),
                    txtSubtotal->text(),
                    (ownItem ? Money::fromText(m_taken->entry.noOfTags) : item->noOfTags).toText(),
                    QString()};
        const QList<JobRow> jobs = f->jobRows();
        // Tags per piece no line may take are mended in the item's master first.
        try {
            // Tags and pieces are checked singly before checkLineEntry repeats them, so that each
            // refusal can send the focus to its own box.
            checkItemTags(e.itemName, Money::fromText(e.noOfTags));
        } catch (const platform::Refusal &refusal) {
            ui::showRefusal(refusal, f);
            txtItemName->setFocus();
            return false;
        }
        try {
            checkLineQuantity(e);
        } catch (const platform::Refusal &refusal) {
            ui::showRefusal(refusal, f);
            txtQty->setFocus();
            return false;
        }
        // The line's discount boxes refuse as they do at Enter, keeping the focus.
        if (f->policy().formControls().lineDiscount) {
            const LineCaptions captions = f->policy().lineCaptions();
            if (!data::AmountAccepted(txtDiscountRate, QLatin1String(captions.discountRate),
                                      false) ||
                !data::MoneyAccepted(txtDiscountAmt, QLatin1String(captions.discountAmt), false) ||
                !discountAccepted(txtDiscountAmt))
                return false;
            // Read again, because accepting a box may rewrite its text, the discount amount to the
            // paisa.
            e.discountRate = txtDiscountRate->text();
            e.discountAmt = txtDiscountAmt->text();
        }
        try {
            checkLineEntry(e, jobs);
        } catch (const platform::Refusal &refusal) {
            ui::showRefusal(refusal, f);
            txtBasicAmount->setFocus();
            return false;
        }
        // A job the master keeps at rates the return cannot file is corrected there first;
        // a job the line taken back carries at its stored rates keeps them.
        try {
            checkJobRatesTaken(db, jobsPlacedAnew(jobs));
        } catch (const platform::Refusal &refusal) {
            ui::showRefusal(refusal, f);
            return false;
        }
        // Read as the checks read them: plain digits, the discount to the paisa.
        for (QString *amount : {&e.basicAmount, &e.discountRate, &e.subtotal})
            *amount = data::checkedAmount(*amount, QString(), true).toText();
        // This outer block catches database errors alone, not a Refusal, so the conversions here
        // rely on checkLineEntry having passed the same amounts above.
        e.discountAmt = data::checkedMoney(e.discountAmt, QString()).toText();
        // Every line gets its own id, also one added without the job frame.
        e.transactionId = QString::number(ensureTransactionId());
        // Only an order with a voucher id is held against its deliveries. The line is built by
        // garmentLineOf, as addLine builds it, so the check sees exactly what will be stored.
        if (f->voucherId() != 0) {
            const GarmentLine line = garmentLineOf(e, jobs);
            if (!deliveredLineKept(line.transactionId, &line)) {
                txtQty->setFocus();
                return false;
            }
        }
        // Nothing above in this method changes m_lines, so a refusal leaves the lists as they were
        // and the entry there to correct. The entry is cleared only afterwards, and linesChanged
        // comes last, when listeners find lists and entry already up to date.
        m_lines.addLine(e, jobs);
        f->clearJobFrame();
        clearEntry();
        refreshLists();
        txtQty->setFocus();
        m_editingLine = false;
        emit linesChanged();
        return true;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return false;
    }
}

QList<JobRow> OrderLinesPanel::jobsPlacedAnew(const QList<JobRow> &jobs) const
{
    if (!m_taken)
        return jobs;
    QList<JobRow> placed;
    for (const JobRow &row : jobs) {
        // Cells are compared as text, and the id and the four rates must all match one and the
        // same stored job. A job brought back with them is skipped even if its quantity changed;
        // one whose SGST cell went from 9 to 6 is returned for checking.
        const bool carried =
            std::any_of(m_taken->jobs.cbegin(), m_taken->jobs.cend(), [&row](const JobRow &was) {
                return std::all_of(std::begin(TakenBackJobRateColumns),
                                   std::end(TakenBackJobRateColumns),
                                   [&](int c) { return was[c] == row[c]; });
            });
        if (!carried)
            placed << row;
    }
    return placed;
}

void OrderLinesPanel::setLines(const QList<GarmentLine> &lines)
{
    // Neither this nor clear emits linesChanged, so the caller brings anything that depends on the
    // lines up to date itself.
    m_lines.setLines(lines);
    refreshLists();
}

void OrderLinesPanel::clear()
{
    m_lines.clear();
    clearEntry();
    m_editingLine = false;
    refreshLists();
}

void OrderLinesPanel::clearEntry()
{
    // The percentage is cleared before the discount and net boxes: clearing it raises textChanged,
    // which makes lineDiscount write figures into those two, and they are emptied after it.
    for (QLineEdit *box :
         {txtQty, txtBasicAmount, txtDiscountRate, txtDiscountAmt, txtSubtotal, txtItemName})
        box->clear();
    m_itemId = 0;
    m_transactionId = 0;
    m_taken.reset();
    cboRemarks->setEditText(QString());
    cboColour->setEditText(QString());
    m_search->hide();
}

void OrderLinesPanel::showJobLines(bool jobs)
{
    LV3->setVisible(jobs);
    LV1->setVisible(!jobs);
}

void OrderLinesPanel::refreshLists()
{
    const auto fill = [](QTreeWidget *list, const QList<QStringList> &rows,
                         std::initializer_list<int> amountColumns) {
        // The list is emptied and refilled each time, so the current row is lost and pointers to
        // its items are no longer valid. Each new item adds itself to the list, which owns it.
        list->clear();
        for (const QStringList &row : rows) {
            auto *item = new QTreeWidgetItem(list, row);
            for (int c : amountColumns)
                item->setTextAlignment(c, Qt::AlignRight);
        }
    };
    fill(LV1, m_lines.garmentLines(), {GBasicAmount, GDiscountRate, GDiscountAmt, GSubtotal});
    fill(LV3, m_lines.jobLines(), {JValue});
}

void OrderLinesPanel::takeBack(const TakenLine &line)
{
    // The line has already left m_lines, so until Add puts it back it lives in the entry alone.
    m_editingLine = true;
    const LineEntry &e = line.entry;
    txtQty->setText(e.qty);
    cboColour->setEditText(e.colour);
    cboRemarks->setEditText(e.remarks);
    txtBasicAmount->setText(e.basicAmount);
    // the line's stored discount and net amount, though the percentage's change works them
    // out afresh
    txtDiscountRate->setText(e.discountRate);
    txtDiscountAmt->setText(e.discountAmt);
    txtSubtotal->setText(e.subtotal);
    m_taken = line;
    // The line keeps its TransactionID through the edit, and the check on delivered lines is given
    // that same id when the line is added again.
    m_transactionId = qint64(Money::fromText(e.transactionId).toDouble());
    m_itemId = qint64(Money::fromText(e.itemId).toDouble());
    txtItemName->setText(e.itemName);
    m_search->hide();
    f->setJobRows(line.jobs);
    refreshLists();
    emit linesChanged();
}

void OrderLinesPanel::lineListKey(QTreeWidget *list, int key)
{
    const int i = list->indexOfTopLevelItem(list->currentItem());
    if (i < 0)
        return;
    if (key == Qt::Key_Delete) {
        const qint64 transactionId =
            qint64(Money::fromText(list->topLevelItem(i)->text(list == LV1 ? int(GTransactionId)
                                                                           : int(JTransactionId)))
                       .toDouble());
        // A null line stands for removal, where addItem passes the changed line. On the job list
        // the whole garment line goes, its other jobs included.
        if (f->voucherId() != 0 && !deliveredLineKept(transactionId, nullptr))
            return;
        if (list == LV1)
            m_lines.removeGarmentLine(i);
        else
            m_lines.removeByJobLine(i);
        refreshLists();
        emit linesChanged();
        return;
    }
    // Space: the line's jobs in the job frame, the lists unchanged.
    emit jobsShown(list == LV1 ? m_lines.jobsOfGarmentLine(i) : m_lines.jobsOfJobLine(i));
}

bool OrderLinesPanel::deliveredLineKept(qint64 transactionId, const GarmentLine *changed)
{
    try {
        // A refusal and a failed read both end in false, so a line of such an order is changed or
        // removed only when the check has run through.
        checkDeliveredLineKept(data::CompanyDb(), f->voucherId(), transactionId, changed);
        return true;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, f);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    return false;
}
