/*
 * Edits one garment item together with its rate card. The rows of LV2 are the working copy of the
 * card: loading fills them, cmdAddItem_Click and LV2_KeyDelete change them, and nothing is stored
 * until cmdAdd_Click or cmdUpdate_Click collects the boxes and rows through itemFields() and
 * rateCard() and passes them to the store. The mode kept by m_form decides what the New/Save
 * button does, and the hidden txtItemID tells whether a stored item is loaded. m_editRow links the
 * job boxes to the row being changed, so whatever removes rows must also end that edit.
 */
#include "masters/frmItems.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "data/TextHelpers.h"
#include "masters/MasterHelpers.h"
#include "masters/MastersText.h"
#include "masters/Windows.h"
#include "platform/db/Rows.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace masters;

namespace {

// The entry name under which rights are looked up; the same name serves the visible buttons and
// the checks made when a command runs.
const QString Entry = QStringLiteral("Items");

// Columns of the rate list.
enum { ColJobName = 0, ColJobID = 1, ColRate = 2, ColJobRateID = 3, ColDefault = 4 };

} // namespace

frmItems::frmItems(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmItems"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Untitled, false});
    // Closing destroys the window, so a pointer kept by a caller is not valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1014, 565); // 15210 x 8475 twips

    // The order matters: wireWindow() connects widgets that buildWindow() creates, and Form_Load()
    // uses the m_form that wireWindow() creates.
    buildWindow();
    wireWindow();
    Form_Load();
}

void frmItems::buildWindow()
{
    // Created in tab order.
    fraItem = new QFrame(this);
    fraItem->setObjectName(QStringLiteral("fraItem"));
    auto *itemGrid = new QGridLayout(fraItem);
    txtItemName = ui::textBox(fraItem, "txtItemName");
    txtItemShortName = ui::textBox(fraItem, "txtItemShortName");
    txtNoOfTags = ui::textBox(fraItem, "txtNoOfTags");
    itemGrid->addWidget(new QLabel(QStringLiteral("Item Name"), fraItem), 0, 0);
    itemGrid->addWidget(new QLabel(QStringLiteral("Short Name"), fraItem), 0, 1);
    itemGrid->addWidget(new QLabel(QStringLiteral("No. of Tags"), fraItem), 0, 2);
    itemGrid->addWidget(txtItemName, 1, 0);
    itemGrid->addWidget(txtItemShortName, 1, 1);
    itemGrid->addWidget(txtNoOfTags, 1, 2);
    itemGrid->setColumnStretch(0, 3);
    itemGrid->setColumnStretch(1, 2);
    itemGrid->setColumnStretch(2, 1);

    fraRateCard = new QFrame(this);
    fraRateCard->setObjectName(QStringLiteral("fraRateCard"));
    auto *cardGrid = new QGridLayout(fraRateCard);
    cboJobName = new QComboBox(fraRateCard);
    cboJobName->setObjectName(QStringLiteral("cboJobName"));
    txtRate = ui::textBox(fraRateCard, "txtRate");
    chkDefaultJob = new QCheckBox(QStringLiteral("Show this job by Default"), fraRateCard);
    chkDefaultJob->setObjectName(QStringLiteral("chkDefaultJob"));
    cmdAddItem = ui::button(fraRateCard, QStringLiteral("Add &Item"), "cmdAddItem");
    LV2 = new QTreeWidget(fraRateCard);
    LV2->setObjectName(QStringLiteral("LV2"));
    LV2->setRootIsDecorated(false);
    LV2->setUniformRowHeights(true);
    LV2->setAllColumnsShowFocus(true);
    LV2->setHeaderLabels({QStringLiteral("Job Name"), QStringLiteral("JobID"),
                          QStringLiteral("Rate"), QStringLiteral("JobRateID"),
                          QStringLiteral("Default")});
    LV2->setColumnWidth(ColJobName, 567);
    // The job and rate ids travel in hidden columns of each row. rateCard() reads them back from
    // there, so these columns must stay in the list even though the user does not see them.
    LV2->setColumnHidden(ColJobID, true);
    LV2->setColumnWidth(ColRate, 160);
    LV2->setColumnHidden(ColJobRateID, true);
    LV2->setColumnWidth(ColDefault, 100);
    LV2->headerItem()->setTextAlignment(ColRate, Qt::AlignRight);
    LV2->headerItem()->setTextAlignment(ColDefault, Qt::AlignCenter);
    data::StripeListView(LV2);
    cardGrid->addWidget(new QLabel(QStringLiteral("Job Name"), fraRateCard), 0, 0);
    cardGrid->addWidget(new QLabel(QStringLiteral("Rate"), fraRateCard), 0, 1);
    cardGrid->addWidget(cboJobName, 1, 0);
    cardGrid->addWidget(txtRate, 1, 1);
    cardGrid->addWidget(chkDefaultJob, 1, 2);
    cardGrid->addWidget(cmdAddItem, 1, 3);
    cardGrid->addWidget(LV2, 2, 0, 1, 4);
    cardGrid->setColumnStretch(0, 3);

    // Keeps the id of the loaded item out of sight. An empty box means that no stored item is
    // loaded, which is how update and delete know there is nothing to work on.
    auto *hidden = new QFrame(this);
    hidden->setVisible(false);
    txtItemID = new QLineEdit(hidden);
    txtItemID->setObjectName(QStringLiteral("txtItemID"));
    txtItemID->setReadOnly(true);
    txtItemID->setFocusPolicy(Qt::NoFocus);

    cmdAdd = ui::button(this, QStringLiteral("&New"), "cmdAdd");
    cmdUpdate = ui::button(this, QStringLiteral("&Update"), "cmdUpdate");
    cmdDelete = ui::button(this, QStringLiteral("De&lete"), "cmdDelete");
    cmdClose = ui::button(this, QStringLiteral("&Close"), "cmdClose");
    auto *buttons = new QVBoxLayout;
    auto *heading = new QLabel(QStringLiteral("ITEMS"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    buttons->addWidget(heading);
    for (QPushButton *b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(hidden);

    auto *panels = new QVBoxLayout;
    panels->addWidget(fraItem);
    panels->addWidget(fraRateCard, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(panels, 1);
    layout->addLayout(buttons);
}

void frmItems::wireWindow()
{
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdAddItem, &QPushButton::clicked, this, [this] { cmdAddItem_Click(); });
    connect(LV2, &QTreeWidget::itemDoubleClicked, this, [this] { LV2_DblClick(); });

    // Must exist before the handlers below are registered on it.
    m_form = new ui::EntryForm(this);
    m_form->setButtons(cmdAdd, cmdUpdate, cmdDelete, cmdClose);
    m_form->setEntryAreas({fraItem, fraRateCard});
    m_form->addTextBox(txtItemName);
    m_form->addTextBox(txtRate);
    for (QWidget *w :
         {static_cast<QWidget *>(txtItemShortName), static_cast<QWidget *>(txtNoOfTags),
          static_cast<QWidget *>(chkDefaultJob), static_cast<QWidget *>(LV2)})
        m_form->addField(w);
    data::installKeyFilter(txtItemName, data::KeyPressNoQuotes);
    data::installKeyFilter(txtRate, data::KeyPressDecimal);
    m_form->onFocus(cboJobName, [this] { data::ComboDropDown(cboJobName); });
    m_form->onEnter(txtItemName, [this] {
        txtItemName->setText(masterNameOnEnter(txtItemName->text()));
        return true;
    });
    m_form->onKey(LV2, Qt::Key_Delete, [this] { LV2_KeyDelete(); });
    m_form->onKey(cboJobName, Qt::Key_F3, [this] {
        // Both flags are set before the job window opens, so that Form_Activate() finds them when
        // the user comes back.
        PendingRefresh = 3;
        m_focusAfterF3 = true;
        showSharedWindow(QStringLiteral("frmJob"));
    });
    // A new item's name must be given, and should not repeat another item's.
    m_form->onFocusOut(txtItemName, [this] {
        // Only a new item is checked on leaving the box; while editing, the item's own stored name
        // would be found as a duplicate.
        if (m_form->mode() != ui::EntryMode::Adding)
            return;
        // Waits until the event loop runs again, when the focus has settled on its new widget.
        // Passing this as context drops the call if the window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            // The check applies only when the focus went to another field in one of the two
            // frames. Moving to a button or another window passes unchecked, so the user can still
            // cancel with an empty or repeated name.
            QWidget *now = QApplication::focusWidget();
            if (!now || now == txtItemName ||
                !(fraItem->isAncestorOf(now) || fraRateCard->isAncestorOf(now)))
                return;
            if (txtItemName->text().isEmpty()) {
                txtItemName->setFocus();
                return;
            }
            try {
                if (itemNameExists(txtItemName->text())) {
                    ui::message(QStringLiteral("Master Already Exists"), ui::Buttons::Ok,
                                ui::Icon::Information, QStringLiteral("Cannot Create Item"));
                    txtItemName->setFocus();
                }
            } catch (const db::DbError &e) {
                ui::errorBox(e.number(), e.description());
            }
        });
    });

    ui::onActivated(this, [this] { Form_Activate(); });
}

void frmItems::Form_Load()
{
    data::OpenCompanyDatabase();
    // If the right cannot be read, the error is shown and New stays visible; cmdAdd_Click() checks
    // the right again before it stores.
    try {
        if (!allowed("Add"))
            cmdAdd->setVisible(false);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    ClearItemFields();
    m_form->setMode(ui::EntryMode::Idle);
    // Both parts of the hand-over are needed: mode 1 and an id other than 0. Otherwise the window
    // stays empty and idle.
    if (data::ModifyMode != 1 || data::ModifyItemID == 0)
        return;
    try {
        // An empty result means the item is gone since it was chosen; it is raised as an error
        // instead of opening an empty form for change.
        const db::Recordset item = itemRow(data::ModifyItemID);
        if (item.isEmpty())
            throw db::noCurrentRecord();
        if (!LoadItemFields(item))
            return;
    } catch (const db::DbError &e) {
        // An item shown only in part is not opened for change: its update would rewrite
        // the rate card from what is on screen.
        ui::errorBox(e.number(), e.description());
        ClearItemFields();
        m_form->setMode(ui::EntryMode::Idle);
        return;
    }
    txtItemName->setFocus();
    txtItemName->selectAll();
}

// Reading the right can raise a DbError, so callers run this inside a try block.
bool frmItems::allowed(const char *action) const
{
    return data::isAllowed(data::CurrentUserPosition, Entry, QString::fromLatin1(action));
}

void frmItems::fillJobList()
{
    data::FillComboWithIds(cboJobName, masters::jobChoices, false);
    // Leaves no job chosen, so that cmdAddItem_Click() stops at its first test until the user
    // picks one, instead of booking the first job in the list.
    cboJobName->setCurrentIndex(-1);
}

// Fills the window from a stored item and its rate rows. Errors are not caught here: they go to
// Form_Load(), which clears the partly filled window and returns it to idle.
bool frmItems::LoadItemFields(const db::Recordset &item)
{
    m_form->setMode(ui::EntryMode::Editing);
    // Without the right to view, txtItemID stays empty as Form_Load() left it, so update and
    // delete also find no item to work on.
    if (!allowed("View")) {
        // Nothing is shown; only Cancel leads on.
        fraItem->setEnabled(false);
        fraRateCard->setEnabled(false);
        return true;
    }
    showChangeButtons(Entry, cmdUpdate, cmdDelete);

    ClearItemFields();
    txtItemID->setText(QString::number(item.id(QStringLiteral("ItemID"))));
    txtItemName->setText(item.text(QStringLiteral("ItemName")));
    txtItemShortName->setText(item.text(QStringLiteral("ItemShortName")));
    txtNoOfTags->setText(plainNumber(item.number(QStringLiteral("NoOfTags"))));
    fillJobList();
    const db::Recordset card = rateRows(item.id(QStringLiteral("ItemID")));
    // The rows are collected first and added in one call, so an error halfway through the card
    // leaves none of them in the list.
    QList<QTreeWidgetItem *> rows;
    for (int r = 0; r < card.recordCount(); ++r) {
        auto *row = new QTreeWidgetItem(
            QStringList{db::variantText(card.at(r, QStringLiteral("JobName"))),
                        QString::number(card.at(r, QStringLiteral("JobID")).toLongLong()),
                        plainNumber(db::variantNumber(card.at(r, QStringLiteral("Rate")))),
                        QString::number(card.at(r, QStringLiteral("JobRateID")).toLongLong()),
                        db::variantText(card.at(r, QStringLiteral("DefaultJob")))});
        row->setTextAlignment(ColRate, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(ColDefault, Qt::AlignCenter);
        rows << row;
    }
    LV2->addTopLevelItems(rows);
    return true;
}

// Also empties txtItemID, which turns the window back to "no item loaded". Clearing the list
// deletes its rows, so a row edit cannot outlive it and is ended as well.
void frmItems::ClearItemFields()
{
    for (QLineEdit *e : {txtItemName, txtItemShortName, txtNoOfTags, txtRate, txtItemID})
        e->clear();
    LV2->clear();
    endRowEdit();
}

// Returns the job boxes to adding: -1 stands for no row, and the button caption follows it. Always
// change the two together.
void frmItems::endRowEdit()
{
    m_editRow = -1;
    cmdAddItem->setText(QStringLiteral("Add &Item"));
}

// For a new item the id box is empty and converts to 0. Callers first put 1 into an empty number
// of tags and check the range 0 to 99 with a message, so the conversion here normally finds a
// valid number.
ItemRecord frmItems::itemFields() const
{
    ItemRecord item;
    item.itemId = txtItemID->text().toLongLong();
    item.itemName = txtItemName->text();
    item.itemShortName = txtItemShortName->text();
    item.noOfTags = data::checkedWholeNumber(txtNoOfTags->text(), NoOfTagsCaption, 0, 99);
    return item;
}

// Reads the card back from the list in display order. Each cell is text, so ids and rates are
// parsed again here.
QVector<RateRow> frmItems::rateCard() const
{
    QVector<RateRow> card;
    for (int r = 0; r < LV2->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = LV2->topLevelItem(r);
        RateRow rate;
        rate.jobName = row->text(ColJobName);
        rate.jobId = row->text(ColJobID).toLongLong();
        rate.rate = typedNumber(row->text(ColRate));
        // A row added in this window has no text in this column and gives 0; a row loaded from the
        // store keeps its id.
        rate.jobRateId = row->text(ColJobRateID).toLongLong();
        // An empty default mark counts as N, so the store receives a definite value for each row.
        rate.defaultJob =
            row->text(ColDefault).isEmpty() ? QStringLiteral("N") : row->text(ColDefault);
        card << rate;
    }
    return card;
}

// Works in two presses. The first clears the window and switches to Adding; the second checks and
// stores. A check that fails or an error from the store returns early and leaves the mode and the
// typed data alone, so the user can correct them and press again.
void frmItems::cmdAdd_Click()
{
    if (m_form->mode() != ui::EntryMode::Adding) {
        ClearItemFields();
        m_form->setMode(ui::EntryMode::Adding);
        txtItemName->setFocus();
        fillJobList();
        return;
    }
    try {
        // The button is hidden without the right; the command is refused in its words as well.
        data::checkRight(data::CompanyDb(), data::CurrentUserPosition, Entry, data::rights::Add);
        if (txtItemName->text().isEmpty()) {
            ui::info(QStringLiteral("Fill up Item Name"));
            txtItemName->setFocus();
            return;
        }
        // Asked again here because the check on leaving the name box is skipped when the focus
        // goes straight to this button.
        if (itemNameExists(txtItemName->text())) {
            ui::message(QStringLiteral("Master Already Exists"), ui::Buttons::Ok,
                        ui::Icon::Information, QStringLiteral("Cannot Create Item"));
            txtItemName->setFocus();
            return;
        }
        // Only an empty box becomes 1; a typed 0 is within the accepted range and is kept.
        if (txtNoOfTags->text().isEmpty())
            txtNoOfTags->setText(QStringLiteral("1"));
        if (!data::WholeNumberAccepted(txtNoOfTags, NoOfTagsCaption, 0, 99))
            return;
        txtItemID->setText(
            QString::number(addItem(data::CurrentUserPosition, itemFields(), rateCard())));
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        return;
    } catch (const db::DbError &e) {
        // The item was not stored, so no id may stay behind that would mark it as loaded.
        txtItemID->clear();
        ui::errorBox(e.number(), e.description());
        return;
    }
    ui::info(QStringLiteral("New Product has been Added."));
    ClearItemFields();
    m_form->setMode(ui::EntryMode::Idle);
}

// Writes the job boxes into a row, new or existing. The JobRateID column is deliberately left
// alone: an edited row keeps the id it was loaded with, and a new row stays without one. The rate
// is written with two decimals, so 12.5 becomes 12.50.
void frmItems::setRow(QTreeWidgetItem *row, bool markDefault)
{
    row->setText(ColJobName, cboJobName->currentText());
    row->setText(ColJobID, QString::number(data::ComboSelectedId(cboJobName)));
    row->setText(ColRate, QString::number(typedNumber(txtRate->text()), 'f', 2));
    row->setText(ColDefault, markDefault ? QStringLiteral("Y") : QStringLiteral("N"));
    row->setTextAlignment(ColRate, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(ColDefault, Qt::AlignCenter);
}

// Adds the chosen job to the card or, while m_editRow points to a row, replaces that row. Only the
// list changes here.
void frmItems::cmdAddItem_Click()
{
    if (cboJobName->currentIndex() < 0) {
        cboJobName->setFocus();
        return;
    }
    const qint64 jobId = data::ComboSelectedId(cboJobName);
    const QString jobName = cboJobName->currentText();
    // A job stands on a card once: the same job, or another of the very same name.
    for (int r = 0; r < LV2->topLevelItemCount(); ++r) {
        // The row being edited is left out of the comparison; otherwise changing just its rate
        // would report the job as a duplicate of itself.
        if (r == m_editRow)
            continue;
        const QTreeWidgetItem *row = LV2->topLevelItem(r);
        // The name is compared without regard to case, so "Wash" and "WASH" clash even under
        // different ids.
        if (row->text(ColJobID).toLongLong() == jobId ||
            row->text(ColJobName).compare(jobName, Qt::CaseInsensitive) == 0) {
            ui::message(QStringLiteral("Job Already Exists"), ui::Buttons::Ok, ui::Icon::Critical);
            cboJobName->setFocus();
            return;
        }
    }
    // Checked before any row is touched, so a refused rate leaves the existing default mark in
    // place.
    if (!data::AmountAccepted(txtRate, QStringLiteral("Rate")))
        return;
    const bool markDefault = chkDefaultJob->isChecked();
    // Keeps at most one default on the card: all rows go to N before setRow() writes Y. With rows
    // Y, N and a new ticked job, the card ends as N, N, Y. If the tick is off, the other rows keep
    // their marks, so a card may also have no default.
    if (markDefault)
        for (int r = 0; r < LV2->topLevelItemCount(); ++r)
            LV2->topLevelItem(r)->setText(ColDefault, QStringLiteral("N"));
    if (m_editRow >= 0 && m_editRow < LV2->topLevelItemCount()) {
        setRow(LV2->topLevelItem(m_editRow), markDefault);
        txtRate->clear();
        endRowEdit();
        return;
    }
    auto *row = new QTreeWidgetItem;
    setRow(row, markDefault);
    LV2->addTopLevelItem(row);
    // Unticked after the row is added, or the next job added would take the default away from this
    // one.
    if (markDefault)
        chkDefaultJob->setChecked(false);
    txtRate->clear();
    cboJobName->setFocus();
}

// Copies the current row into the job boxes for change. The row itself stays as it is until the
// button, now captioned Update, is pressed.
void frmItems::LV2_DblClick()
{
    QTreeWidgetItem *row = LV2->currentItem();
    if (LV2->topLevelItemCount() == 0 || !row)
        return;
    cboJobName->setCurrentIndex(data::ComboIndexOfId(cboJobName, row->text(ColJobID).toLongLong()));
    txtRate->setText(row->text(ColRate));
    chkDefaultJob->setChecked(row->text(ColDefault) == QLatin1String("Y"));
    // The row is remembered by position, which holds only while no row is removed; LV2_KeyDelete()
    // and ClearItemFields() therefore end the edit.
    m_editRow = LV2->indexOfTopLevelItem(row);
    cmdAddItem->setText(QStringLiteral("Update &Item"));
}

void frmItems::LV2_KeyDelete()
{
    QTreeWidgetItem *row = LV2->currentItem();
    if (LV2->topLevelItemCount() == 0 || !row)
        return;
    // While adding, the item has no stored id yet, so no order can refer to it and the row may go
    // at once. Otherwise a job already used for this item stays, and so does the row when the
    // question cannot be answered because of a database error.
    if (m_form->mode() != ui::EntryMode::Adding) {
        try {
            if (rateUsed(txtItemID->text().toLongLong(), row->text(ColJobID).toLongLong())) {
                ui::message(QStringLiteral(
                                "This Job has been used in Order Challans\nIt can not be deleted"),
                            ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Entry Exists"));
                return;
            }
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
            return;
        }
    }
    // A row edit in progress refers to rows by position.
    endRowEdit();
    // Deleting the item also takes it out of the tree. For a loaded item, the shortened card
    // reaches the store only with cmdUpdate_Click().
    delete row;
}

// Passes the whole card on screen to the store, not just the changed rows. The window is cleared
// only after success; on a refusal or an error the edits stay on screen for another try.
void frmItems::cmdUpdate_Click()
{
    try {
        // The button is hidden without the right; the command is refused in its words as well.
        data::checkRight(data::CompanyDb(), data::CurrentUserPosition, Entry, data::rights::Modify);
        if (txtItemID->text().isEmpty()) {
            ui::info(QStringLiteral("No Item to Update"));
            return;
        }
        if (txtItemName->text().isEmpty()) {
            ui::info(QStringLiteral("Fill up Item Name"));
            txtItemName->setFocus();
            return;
        }
        if (txtNoOfTags->text().isEmpty())
            txtNoOfTags->setText(QStringLiteral("1"));
        if (!data::WholeNumberAccepted(txtNoOfTags, NoOfTagsCaption, 0, 99))
            return;
        updateItem(data::CurrentUserPosition, itemFields(), rateCard());
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    ClearItemFields();
    m_form->setMode(ui::EntryMode::Idle);
    ui::info(QStringLiteral("Product updated"));
}

// Goes from right, to loaded id, to use by other records, to the user's confirmation, and deletes
// only at the end. Any earlier stop leaves the item loaded.
void frmItems::cmdDelete_Click()
{
    try {
        // The button is hidden without the right; the command is refused in its words as well.
        data::checkRight(data::CompanyDb(), data::CurrentUserPosition, Entry, data::rights::Delete);
        if (txtItemID->text().isEmpty()) {
            ui::info(QStringLiteral("No Item to delete."));
            return;
        }
        const qint64 id = txtItemID->text().toLongLong();
        // Comes before the question, so the user is not asked to confirm a deletion that cannot
        // take place.
        checkItemMayBeDeleted(id);
        // Read again from the store so that the question shows the stored name, not unsaved typing
        // in the name box, and an item deleted meanwhile is noticed.
        const db::Recordset item = itemRow(id);
        if (item.isEmpty())
            throw db::noCurrentRecord();
        if (ui::message(QStringLiteral("Item Name: ") + item.text(QStringLiteral("ItemName")) +
                            QStringLiteral("\n\nAre you sure you want to Delete this Item?"),
                        ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return;
        deleteItem(data::CurrentUserPosition, id);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    ClearItemFields();
    m_form->setMode(ui::EntryMode::Idle);
    ui::info(QStringLiteral("Item Deleted."));
}

void frmItems::cmdClose_Click()
{
    // The form helper handles the button according to its mode; this window supplies only the
    // clearing of its own fields.
    m_form->closeOrCancel([this] { ClearItemFields(); });
}

void frmItems::Form_Activate()
{
    // PendingRefresh keeps its value, so after the first F3 each later activation refills the job
    // list too, not just the first return.
    if (PendingRefresh != 3)
        return;
    refillAfterF3(
        cboJobName, [this] { fillJobList(); }, m_focusAfterF3);
}

frmItems::~frmItems()
{
    // Called while the boxes registered with the helper still exist; the QWidget destructor
    // deletes the child widgets only after this body has run.
    m_form->release();
}
