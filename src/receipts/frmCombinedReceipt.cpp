/*
 * Runs the entry window of a combined receipt, one voucher with several receipt lines. A line is
 * typed into the boxes, checked by AddReceiptLine and put in the list; a double click lifts it out
 * into the boxes again. The save first settles a line still in the boxes, copies the list into a
 * CombinedReceipt, stores it and reads it back to learn the numbers really stored. voucherId is 0
 * for a new entry and the stored voucher's id otherwise, and the header label's text decides which
 * book is read and written.
 */
#include "receipts/frmCombinedReceipt.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/ShopOptions.h"
#include "data/TextHelpers.h"
#include "platform/core/Refusal.h"
#include "platform/db/DbError.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryWidgets.h"
#include "platform/ui/FocusKeeping.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "receipts/ReceiptAccountList.h"
#include "receipts/ReceiptHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace receipts;
using data::Money;

namespace {

// The order must match the header labels given to LVDr. ColId is hidden and carries the account's
// id, which the save reads back from the list.
enum LineColumn { ColReceiptNo, ColId, ColAccount, ColAmount, ColNarration };
// On a stored voucher's line: the number it is stored under (as loaded), and that it is stored.
constexpr int StoredNoRole = Qt::UserRole;
// Both roles are set on the number's column by ShowReceiptVoucher and read by liftedKeepsStoredNo.
// A line added from the boxes has neither, so its flag reads false and its number is checked as a
// new one.
constexpr int StoredLineRole = Qt::UserRole + 1;

const QString DateFormat = QStringLiteral("dd-MM-yyyy");
// &H00E0E0E0: the number box of a book numbered "Not Required".
const QColor NotRequiredColour(0xE0, 0xE0, 0xE0);

QLineEdit *centredBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// The busy pointer while a save writes, back to normal however the save ends.
struct BusyCursor
{
    // Qt keeps override cursors on a stack, so each one set needs one restore. The destructor
    // gives it even when the save throws, before the handler shows its message.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Builds the controls, then the rules for keys and focus, then the connections. Form_Load comes
// last because it works on the buttons and lists made before it.
frmCombinedReceipt::frmCombinedReceipt(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCombinedReceipt"));
    // A child without caption bar, 12 twips from the top at the left edge.
    ui::setWindowShape(this,
                       {ui::Placement::TopLeft, ui::Frame::Untitled, false, false, QPoint(0, 1)});
    resize(1014, 567);
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    root->addLayout(left, 1);

    auto *header = new QHBoxLayout;
    dtpDate = new QDateEdit(this);
    dtpDate->setDisplayFormat(DateFormat);
    dtpDate->setCalendarPopup(true);
    dtpDate->setToolTip(QStringLiteral("Click to Choose Date"));
    lblHeader = new QLabel(QStringLiteral("RECEIPT"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont headerFont(QStringLiteral("Courier New"), 18);
    headerFont.setBold(true);
    lblHeader->setFont(headerFont);
    txtVchNo = centredBox(this);
    header->addWidget(new QLabel(QStringLiteral("Date"), this));
    header->addWidget(dtpDate);
    header->addStretch();
    header->addWidget(lblHeader);
    header->addStretch();
    header->addWidget(new QLabel(QStringLiteral("Vch No."), this));
    header->addWidget(txtVchNo);
    left->addLayout(header);

    auto *entry = new QGridLayout;
    txtReceiptNo = centredBox(this);
    cboAccountName = new QComboBox(this);
    cboAccountName->setMinimumWidth(300);
    makeAccountList(cboAccountName);
    txtReceiptAmount = centredBox(this);
    txtReceiptAmount->setObjectName(QStringLiteral("txtReceiptAmount"));
    cboShortNarration = new QComboBox(this);
    cboShortNarration->setEditable(true);
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);
    makeRemarkList(cboShortNarration);
    cmdAddItemDr = new QPushButton(QStringLiteral("&Add Item"), this);
    cmdAddItemDr->setEnabled(false);
    lblBalance = new QLabel(this);
    // The place in this list is the grid column: the label goes in row 0 and its field in row 1.
    // With four fields the Add button lands in column 4, and the balance stands in row 2 under the
    // account, column 1.
    const QList<QPair<QString, QWidget *>> fields{
        {QStringLiteral("Receipt No."), txtReceiptNo},
        {QStringLiteral("Account Name"), cboAccountName},
        {QStringLiteral("Receipt Amt"), txtReceiptAmount},
        {QStringLiteral("Short Narration"), cboShortNarration}};
    for (int i = 0; i < fields.size(); ++i) {
        entry->addWidget(new QLabel(fields[i].first, this), 0, i);
        entry->addWidget(fields[i].second, 1, i);
    }
    entry->addWidget(cmdAddItemDr, 1, fields.size());
    entry->addWidget(lblBalance, 2, 1);
    left->addLayout(entry);

    LVDr = new QTreeWidget(this);
    LVDr->setRootIsDecorated(false);
    LVDr->setAlternatingRowColors(true);
    LVDr->setHeaderLabels({QStringLiteral("Receipt No"), QStringLiteral("ID"),
                           QStringLiteral("Account Name"), QStringLiteral("Receipt Amt"),
                           QStringLiteral("Short Narration")});
    LVDr->setColumnHidden(ColId, true);
    LVDr->setColumnWidth(ColReceiptNo, 100);
    LVDr->setColumnWidth(ColAccount, 400);
    LVDr->setColumnWidth(ColAmount, 160);
    LVDr->headerItem()->setTextAlignment(ColAmount, Qt::AlignRight | Qt::AlignVCenter);
    LVDr->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    // The list's key presses pass through eventFilter, where Delete removes a line.
    LVDr->installEventFilter(this);
    left->addWidget(LVDr, 1);

    auto *bottom = new QHBoxLayout;
    cboLongNarration = new QComboBox(this);
    cboLongNarration->setEditable(true);
    cboLongNarration->setInsertPolicy(QComboBox::NoInsert);
    cboLongNarration->setMinimumWidth(360);
    makeRemarkList(cboLongNarration);
    txtTotalReceiptAmt = new QLineEdit(this);
    txtTotalReceiptAmt->setReadOnly(true);
    // The total is worked out by ReceiptLinesTotal and never typed, so the box is kept out of the
    // focus path.
    txtTotalReceiptAmt->setFocusPolicy(Qt::NoFocus);
    txtTotalReceiptAmt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette grey = txtTotalReceiptAmt->palette();
    grey.setColor(QPalette::Base, NotRequiredColour);
    txtTotalReceiptAmt->setPalette(grey);
    bottom->addWidget(new QLabel(QStringLiteral("Long Narration [F4]"), this));
    bottom->addWidget(cboLongNarration, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Receipt Amt"), this));
    bottom->addWidget(txtTotalReceiptAmt);
    left->addLayout(bottom);

    // The right-hand panel: the voucher's buttons and the browsing buttons.
    auto *panel = new QVBoxLayout;
    cmdSave = new QPushButton(ui::caption::Save, this);
    cmdDelete = new QPushButton(QStringLiteral("De&lete"), this);
    cmdClose = new QPushButton(ui::caption::Close, this);
    cmdFirst = new QPushButton(QStringLiteral("|<<"), this);
    cmdPrev = new QPushButton(QStringLiteral("<<"), this);
    cmdNext = new QPushButton(QStringLiteral(">>"), this);
    cmdLast = new QPushButton(QStringLiteral(">>|"), this);
    for (QPushButton *b : {cmdSave, cmdDelete, cmdClose})
        panel->addWidget(b);
    panel->addStretch();
    auto *browse = new QGridLayout;
    browse->addWidget(cmdFirst, 0, 0);
    browse->addWidget(cmdPrev, 0, 1);
    browse->addWidget(cmdNext, 1, 0);
    browse->addWidget(cmdLast, 1, 1);
    panel->addLayout(browse);
    root->addLayout(panel);

    setTabOrder(dtpDate, txtVchNo);
    setTabOrder(txtVchNo, txtReceiptNo);
    setTabOrder(txtReceiptNo, cboAccountName);
    setTabOrder(cboAccountName, txtReceiptAmount);
    setTabOrder(txtReceiptAmount, cboShortNarration);
    setTabOrder(cboShortNarration, cmdAddItemDr);
    setTabOrder(cmdAddItemDr, LVDr);
    setTabOrder(LVDr, cboLongNarration);
    setTabOrder(cboLongNarration, cmdSave);

    m_form = new ui::EntryForm(this);
    m_form->addField(dtpDate);
    m_form->addTextBox(txtVchNo);
    m_form->addTextBox(txtReceiptNo);
    m_form->addField(cboAccountName);
    m_form->addTextBox(txtReceiptAmount);
    m_form->addField(cboShortNarration);
    m_form->addField(cboLongNarration);
    // Enter in any field marks an entry under way; browsing would replace it, so it stops.
    const auto entered = [this] {
        // While this is set, cmdClose_Click asks before it throws the entry away. It is lowered
        // again once the entry is saved as a new voucher, deleted or cancelled.
        EntryDirty = true;
        DisableNavigation();
    };
    for (QWidget *field :
         {static_cast<QWidget *>(dtpDate), static_cast<QWidget *>(txtReceiptAmount),
          static_cast<QWidget *>(cboShortNarration), static_cast<QWidget *>(cboLongNarration)})
        m_form->onEnter(field, [entered] {
            entered();
            return true;
        });
    m_form->onEnter(txtReceiptAmount, [this, entered] {
        entered();
        return data::MoneyAccepted(txtReceiptAmount, QStringLiteral("Receipt Amt"));
    });
    // A Vch No. typed that is no whole number, or that another voucher of the book holds, is
    // refused as it is entered; an empty one is the save's, and so is a stored voucher's own.
    m_form->onEnter(txtVchNo, [this, entered] {
        entered();
        if (txtVchNo->text().trimmed().isEmpty() ||
            (voucherId != 0 && keepsStoredNumber(txtVchNo->text(), m_opened.number)))
            return true;
        // The range check comes before the search in the book, so what is looked up is a whole
        // number.
        if (refuseNonNumber(txtVchNo, VchNoCaption))
            return false;
        if (!refuseTakenVchNo())
            return true;
        // refuseTakenVchNo only shows its message; the box is put right by its caller, at once
        // here and by a queued call when the box loses the focus.
        keepRefusedNumber(txtVchNo, txtVchNo->text());
        return false;
    });
    m_form->onEnter(txtReceiptNo, [this, entered] {
        entered();
        return checkReceiptNoOnEnter();
    });
    m_form->onEnter(cboAccountName, [this, entered] {
        entered();
        ShowBalance();
        return true;
    });
    // Tab has its own handler so that the balance is shown on this way out of the box too; the
    // handler then moves the focus on itself.
    m_form->onKey(cboAccountName, Qt::Key_Tab, [this] {
        ShowBalance();
        ui::EntryForm::moveToNext(cboAccountName);
    });
    m_form->onKey(cboAccountName, Qt::Key_F2, [this] { cboLongNarration->setFocus(); });
    m_form->onKey(cboAccountName, Qt::Key_F3, [this] {
        // The mark is set before the accounts window opens, so the activation handler below
        // refills the list when the clerk comes back and an account just added can be chosen.
        PendingRefresh = 1;
        ui::openFrom(cboAccountName, [] { ui::openWindow(QStringLiteral("frmAccounts")); });
    });
    m_form->onFocus(cboAccountName, [this] { data::ComboDropDown(cboAccountName); });
    // A number is proposed only into a box the clerk has typed nothing into: empty, or holding
    // the last proposal as it was made; never over a line lifted from the list.
    m_form->onFocus(txtReceiptNo, [this] {
        if (!m_lifted && (txtReceiptNo->text().isEmpty() || txtReceiptNo->text() == m_lineProposal))
            NextCombinedReceiptNo();
    });
    m_form->onFocus(txtVchNo, [this] {
        if (voucherId != 0 || !(txtVchNo->text().isEmpty() || txtVchNo->text() == m_proposedVchNo))
            return;
        try {
            if (receiptNumbering(data::CompanyDb()) == QLatin1String("Automatic")) {
                // A book whose numbers have run out proposes none: the save says so.
                const qint64 next = nextCombinedVoucherNo(data::CompanyDb(), book());
                // At 1000000000 the box is left empty. The proposal is remembered beside the box,
                // because a text that differs from it was typed by the clerk and is treated more
                // strictly by the checks and the save.
                m_proposedVchNo = next > MaxReceiptNo ? QString() : QString::number(next);
                txtVchNo->setText(m_proposedVchNo);
            }
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
        }
    });
    // A number typed that another voucher of the book holds is told as the box is left; the
    // proposal, or a stored voucher's own number, is the save's to look at. The box takes the
    // number back selected once its leaving is done with.
    m_form->onFocusOut(txtVchNo, [this] {
        // Copied now, since the queued call runs later and must write back this text whatever the
        // box holds by then.
        const QString typed = txtVchNo->text();
        if (refuseTakenVchNo())
            QMetaObject::invokeMethod(
                this, [this, typed] { keepRefusedNumber(txtVchNo, typed); }, Qt::QueuedConnection);
    });
    m_form->onFocus(dtpDate, [this] { numberingOnDate(); });
    m_form->onKey(cmdSave, Qt::Key_F2, [this] { cmdSave_Click(); });
    data::installKeyFilter(txtReceiptAmount, &data::KeyPressDecimal);
    // Receipt and voucher numbers are whole: digits as typed, anything pasted checked.
    for (QLineEdit *box : {txtReceiptNo, txtVchNo})
        data::installKeyFilter(box, &data::KeyPressWholeNumber);
    // The narrations complete from their lists; Delete and Backspace are not undone.
    for (QComboBox *combo : {cboShortNarration, cboLongNarration}) {
        combo->lineEdit()->installEventFilter(this);
        // An editable combo box brings a completer of its own, which would complete the text
        // alongside ComboTypeAhead.
        combo->setCompleter(nullptr);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [combo] {
            data::ComboTypeAhead(combo);
            // The completion is no typing of its own: the next key completes again.
            data::ComboTypeAheadBusy = false;
        });
    }
    // The shortcut works while the focus is on this window or on a control inside it, not in other
    // windows.
    new QShortcut(
        QKeySequence(Qt::Key_F9), this, [this] { switchBook(); }, Qt::WidgetWithChildrenShortcut);

    // textChanged also fires when the code sets or clears the amount, so the button is looked at
    // again after a line is added or lifted, not just after typing.
    connect(txtReceiptAmount, &QLineEdit::textChanged, this,
            [this] { cmdAddItemDr->setEnabled(data::ComboSelectedId(cboAccountName) != 0); });
    connect(cmdAddItemDr, &QPushButton::clicked, this, &frmCombinedReceipt::AddReceiptLine);
    connect(LVDr, &QTreeWidget::itemDoubleClicked, this, &frmCombinedReceipt::LVDr_DblClick);
    connect(cmdSave, &QPushButton::clicked, this, &frmCombinedReceipt::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmCombinedReceipt::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCombinedReceipt::cmdClose_Click);
    connect(cmdFirst, &QPushButton::clicked, this, [this] { Navigate(CombinedStep::First); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { Navigate(CombinedStep::Previous); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { Navigate(CombinedStep::Next); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { Navigate(CombinedStep::Last); });
    ui::onActivated(this, [this] {
        if (PendingRefresh == 1)
            FillAccountList();
    });

    Form_Load();
}

frmCombinedReceipt::~frmCombinedReceipt()
{
    // takeTopLevelItem handed the lifted item over to this window, so the list no longer frees it.
    // With no line lifted the pointer is null and the delete does nothing.
    delete m_lifted;
    m_form->release();
}

// Sets the buttons by the clerk's rights, then fills the lists from the company database. When
// that database does not open, it stops early and the lists stay unfilled. Delete ends up disabled
// whatever the rights say, because a new entry has nothing stored to delete.
void frmCombinedReceipt::Form_Load()
{
    try {
        data::ApplyNewDocumentRights(data::rights::AccountVouchers, cmdSave, cmdDelete);
        if (!data::OpenCompanyDatabase())
            return;
        // A new receipt is dated the day it is made, inside the company's year or not.
        dtpDate->setDate(QDate::currentDate());
        EntryDirty = false;
        EnableNavigation();
        FillAccountList();
        FillShortNarrationList();
        FillLongNarrationList();
        cmdDelete->setEnabled(false);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

QString frmCombinedReceipt::CurrentReceiptType() const
{
    return receiptType(book());
}

Book frmCombinedReceipt::book() const
{
    // The label is what decides the book, so switchBook and ShowReceiptVoucher change the book by
    // changing its text. Any other wording than the second book's reads as the standard book.
    return bookOfHeader(lblHeader->text());
}

// Compares the texts as they stand in the list. A lifted line is out of the list and not counted,
// which lets it go back under its own number.
bool frmCombinedReceipt::receiptNoInList(const QString &number) const
{
    for (int i = 0; i < LVDr->topLevelItemCount(); ++i)
        if (LVDr->topLevelItem(i)->text(ColReceiptNo) == number)
            return true;
    return false;
}

void frmCombinedReceipt::NextCombinedReceiptNo()
{
    try {
        // The database is asked only while the counter is 0; after that the counter moves by one
        // when its number is already in the list. If the book gives 41, then 41 is proposed until
        // a line holds it, and the next call proposes 42. Lines not yet saved are unknown to the
        // database, so asking it again would give 41 once more.
        if (NextReceiptCounter != 0 && receiptNoInList(QString::number(NextReceiptCounter)))
            ++NextReceiptCounter;
        else if (NextReceiptCounter == 0)
            NextReceiptCounter = nextReceiptNo(data::CompanyDb(), book());
        const QString proposed =
            NextReceiptCounter > MaxReceiptNo ? QString() : QString::number(NextReceiptCounter);
        // Every proposal is kept, not just the last, because lines under earlier ones may stand in
        // the list. refuseTakenLineNo and the save use the collection to tell proposed numbers
        // from typed ones.
        if (!m_proposedReceiptNos.contains(proposed))
            m_proposedReceiptNos << proposed;
        m_lineProposal = proposed;
        txtReceiptNo->setText(proposed);
        txtReceiptNo->selectAll();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// True means refused: the message has been shown and the caller must stop. A numbering that cannot
// be read also counts as refused, so no number passes unchecked.
bool frmCombinedReceipt::refuseNonNumber(QLineEdit *box, const QString &caption)
{
    // Taken before the check, so that a refused text can be put back just as the clerk typed it.
    const QString typed = box->text();
    // An empty number is drawn at the save, unless the numbering is the clerk's.
    try {
        if (box->text().trimmed().isEmpty() &&
            emptyReceiptNo(receiptNumbering(data::CompanyDb())) != EmptyReceiptNo::Refused)
            return false;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return true;
    }
    // The cast loses nothing: 999999999 fits in a 32-bit int, whose largest value is 2147483647.
    if (data::WholeNumberAccepted(box, caption, 1, int(MaxReceiptNo)))
        return false;
    keepRefusedNumber(box, typed);
    return true;
}

void frmCombinedReceipt::keepRefusedNumber(QLineEdit *box, const QString &typed)
{
    // The focus proposes a number in the box: the clerk's own stays to be put right, also
    // where the box gets the focus only as the window is made active again after the box that
    // refused it.
    m_form->skipNextFocusAction(box->hasFocus() ? nullptr : box);
    box->setFocus();
    box->setText(typed);
    box->selectAll();
}

bool frmCombinedReceipt::checkReceiptNoOnEnter()
{
    // A lifted stored line keeping its own number passes as stored.
    if (liftedKeepsStoredNo(txtReceiptNo->text()))
        return true;
    if (refuseNonNumber(txtReceiptNo, ReceiptNoCaption))
        return false;
    const QString number = txtReceiptNo->text();
    // There is nothing to look up for an empty number. Under "Manual" it has been refused above;
    // otherwise the save draws one or keeps it empty.
    if (number.isEmpty())
        return true;
    if (refuseTakenLineNo(number))
        return false;
    // A lookup in the book cannot find this clash, since the other line may not be saved yet.
    if (receiptNoInList(number)) {
        ui::message(QStringLiteral("Receipt No. already entered in the same voucher.\r"
                                   " Please change your receipt No."),
                    ui::Buttons::Ok, ui::Icon::Information,
                    QStringLiteral("Receipt No. already entered"), this);
        keepRefusedNumber(txtReceiptNo, number);
        return false;
    }
    return true;
}

// Needs both a lifted line and the stored mark on it, and compares with the number as loaded, not
// with the one the line last showed.
bool frmCombinedReceipt::liftedKeepsStoredNo(const QString &typed) const
{
    return m_lifted && m_lifted->data(ColReceiptNo, StoredLineRole).toBool() &&
           keepsStoredNumber(typed, m_lifted->data(ColReceiptNo, StoredNoRole).toString());
}

bool frmCombinedReceipt::refuseTakenVchNo()
{
    const QString typed = txtVchNo->text().trimmed();
    if (typed.isEmpty() || (voucherId != 0 && keepsStoredNumber(typed, m_opened.number)))
        return false;
    try {
        // Under "Manual" every number is looked up. Otherwise the window's own proposal passes
        // even if another counter has taken it meanwhile, because the save then draws a new one.
        const bool manual = receiptNumbering(data::CompanyDb()) == QLatin1String("Manual");
        if ((manual || !isProposedNumber(typed, m_proposedVchNo)) &&
            voucherNoUsed(data::CompanyDb(), book(), typed)) {
            ui::message(VchNoTakenText, ui::Buttons::Ok, ui::Icon::None, QStringLiteral(""), this);
            return true;
        }
    } catch (const db::DbError &e) {
        // A failed lookup is shown but does not count as a refusal, so the clerk can leave the
        // box. refuseTakenLineNo answers the other way and stops the line.
        ui::errorBox(e.number(), e.description());
    }
    return false;
}

bool frmCombinedReceipt::refuseTakenLineNo(const QString &number)
{
    // The book's receipts, as the save and the number proposed count them (a delivery's money
    // carries its order's number, which may be any receipt's too), a stored voucher's own lines
    // aside. A number one of them kept, or the proposal, is the save's to look at.
    if (number.isEmpty() || (voucherId != 0 && m_storedReceiptNos.contains(number)))
        return false;
    try {
        if (receiptNumbering(data::CompanyDb()) != QLatin1String("Manual") &&
            isProposedNumber(number, m_proposedReceiptNos))
            return false;
        if (const auto use = receiptNumberUse(data::CompanyDb(), number, book(), voucherId)) {
            ui::message(receiptNumberUsedText(number, *use), ui::Buttons::Ok, ui::Icon::None,
                        QString(), this);
            // Unlike refuseTakenVchNo, this puts the number back into the box itself, so its
            // callers have only to return.
            keepRefusedNumber(txtReceiptNo, number);
            return true;
        }
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return true;
    }
    return false;
}

// Moves the line in the boxes into the list and returns true only when it is there, which
// settlePendingLine relies on. Every check runs before the list is touched, so a refused line
// stays in the boxes and a lifted one stays lifted.
bool frmCombinedReceipt::AddReceiptLine()
{
    if (data::ComboSelectedId(cboAccountName) == 0) {
        ui::message(QStringLiteral("Select a valid account name"), ui::Buttons::Ok,
                    ui::Icon::Exclamation, QString(), this);
        cboAccountName->setFocus();
        return false;
    }
    if (!data::MoneyAccepted(txtReceiptAmount, QStringLiteral("Receipt Amt")))
        return false;
    // The box now shows the amount to the paisa: a line of 0.00 would receive nothing.
    const Money amount = Money::fromText(txtReceiptAmount->text());
    if (amount.isZero()) {
        ui::message(CombinedZeroLineText, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
        txtReceiptAmount->setFocus();
        txtReceiptAmount->selectAll();
        return false;
    }
    // A lifted stored line keeping its number goes back under it as stored, however many of the
    // voucher's stored lines share it; any other number is checked as a new one.
    const bool keepsStored = liftedKeepsStoredNo(txtReceiptNo->text());
    QString number = txtReceiptNo->text().trimmed();
    if (keepsStored) {
        // The text as loaded is used rather than the typed one, so the line keeps the exact
        // spelling it is stored under.
        number = m_lifted->data(ColReceiptNo, StoredNoRole).toString();
    } else {
        if (refuseNonNumber(txtReceiptNo, ReceiptNoCaption) || refuseTakenLineNo(number))
            return false;
        if (receiptNoInList(number)) {
            ui::message(QStringLiteral("Receipt No. Already entered in the same voucher.\r"
                                       " Please change your receipt No."),
                        ui::Buttons::Ok, ui::Icon::Information,
                        QStringLiteral("Receipt No. already entered"), this);
            keepRefusedNumber(txtReceiptNo, txtReceiptNo->text());
            ReceiptLinesTotal();
            return false;
        }
    }
    // A lifted line goes back at its place.
    QTreeWidgetItem *item = m_lifted ? m_lifted : new QTreeWidgetItem;
    // The place is bounded because lines may have been deleted meanwhile: a line lifted from place
    // 2 goes to place 1, the end, when only one line is left.
    if (m_lifted)
        LVDr->insertTopLevelItem(qBound(0, m_liftedAt, LVDr->topLevelItemCount()), item);
    else
        LVDr->addTopLevelItem(item);
    // The list owns the item from here on. A pointer left behind would let dropPendingLine,
    // ClearEntryFields or the destructor delete an item still in the list.
    m_lifted = nullptr;
    m_liftedAt = -1;
    item->setText(ColReceiptNo, number);
    item->setText(ColId, QString::number(data::ComboSelectedId(cboAccountName)));
    item->setText(ColAccount, cboAccountName->currentText());
    item->setText(ColAmount, amount.toFixed());
    item->setTextAlignment(ColAmount, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(ColNarration, cboShortNarration->currentText());
    // An empty number box counts as untouched, so the focus action may fill in the next proposal.
    // The empty amount, with nothing lifted, tells hasPendingLine that the boxes are settled.
    txtReceiptNo->clear();
    txtReceiptAmount->clear();
    lblBalance->clear();
    cboShortNarration->setEditText(QString());
    // The proposal follows the focus; when the focus cannot move there (it is there
    // already, or the window is not active) it is made here.
    const bool hadFocus = txtReceiptNo->hasFocus();
    txtReceiptNo->setFocus();
    if (hadFocus || !txtReceiptNo->hasFocus())
        NextCombinedReceiptNo();
    ReceiptLinesTotal();
    return true;
}

// A number alone does not make a pending line, because the focus puts a proposal in that box by
// itself. An amount does, and so does a lifted line even when its amount has been emptied.
bool frmCombinedReceipt::hasPendingLine() const
{
    return m_lifted || !txtReceiptAmount->text().trimmed().isEmpty();
}

// For a lifted line this takes it out of the voucher on show, since it left the list when it was
// lifted. What is stored changes only with the next save.
void frmCombinedReceipt::dropPendingLine()
{
    delete m_lifted;
    m_lifted = nullptr;
    m_liftedAt = -1;
    txtReceiptNo->clear();
    txtReceiptAmount->clear();
    lblBalance->clear();
    cboShortNarration->setEditText(QString());
}

// Asks what becomes of a line still in the boxes. The save, the browsing and the lifting of
// another line call it first and stop on Cancelled, which also covers a Yes whose line
// AddReceiptLine refused. Kept means there was nothing to settle.
frmCombinedReceipt::PendingLine frmCombinedReceipt::settlePendingLine()
{
    if (!hasPendingLine())
        return PendingLine::Kept;
    const QString number = txtReceiptNo->text().trimmed();
    const QString line =
        (number.isEmpty() ? QString() : QStringLiteral("Receipt No. %1, ").arg(number)) +
        cboAccountName->currentText() + QStringLiteral(", ") + txtReceiptAmount->text().trimmed();
    const ui::Answer answer = ui::message(
        QStringLiteral("The line in the boxes (%1) is not in the voucher.\r"
                       "Add it to the voucher?\r\rYes: add it.  No: leave it out.  "
                       "Cancel: go back to it.")
            .arg(line),
        ui::Buttons::YesNoCancel, ui::Icon::Question, QStringLiteral("Line not added"), this);
    if (answer == ui::Answer::Yes)
        return AddReceiptLine() ? PendingLine::Added : PendingLine::Cancelled;
    if (answer == ui::Answer::No) {
        dropPendingLine();
        return PendingLine::LeftOut;
    }
    txtReceiptAmount->setFocus();
    return PendingLine::Cancelled;
}

void frmCombinedReceipt::ReceiptLinesTotal()
{
    Money total;
    for (int i = 0; i < LVDr->topLevelItemCount(); ++i)
        total += Money::fromText(LVDr->topLevelItem(i)->text(ColAmount));
    txtTotalReceiptAmt->setText(total.toFixed());
}

void frmCombinedReceipt::LVDr_DblClick()
{
    QTreeWidgetItem *item = LVDr->currentItem();
    if (!item)
        return;
    // The line in the boxes first: a second one lifted would write over it.
    if (hasPendingLine()) {
        // Settling may put a line back above the clicked one and shift its row. With row 3 clicked
        // and a line going back at row 1, the clicked line is then row 4; the persistent index
        // follows it, where a plain row number would lift the wrong line.
        const QPersistentModelIndex clicked = LVDr->currentIndex();
        if (settlePendingLine() == PendingLine::Cancelled)
            return;
        LVDr->setCurrentIndex(clicked);
        item = LVDr->currentItem();
        if (!item || !clicked.isValid())
            return;
    }
    // The place is noted before the item is taken out, since it cannot be found in the list
    // afterwards. AddReceiptLine uses it to put the line back where it was.
    m_liftedAt = LVDr->indexOfTopLevelItem(item);
    m_lifted = LVDr->takeTopLevelItem(m_liftedAt);
    m_lineProposal.clear();
    txtReceiptNo->setText(item->text(ColReceiptNo));
    cboAccountName->setCurrentIndex(
        data::ComboIndexOfId(cboAccountName, item->text(ColId).toLongLong()));
    txtReceiptAmount->setText(item->text(ColAmount));
    cboShortNarration->setEditText(item->text(ColNarration));
    const qint64 id = data::ComboSelectedId(cboAccountName);
    if (id != 0) {
        const auto balance = data::CustomerBalanceAsOn(id, dtpDate->date(), book() == Book::Second);
        if (balance)
            lblBalance->setText(balanceLabel(QStringLiteral("Cur. Bal. = Rs. "), *balance));
    }
    ReceiptLinesTotal();
}

// Shows the balance as on the date in the window and in the book on show. Without a chosen
// account, or when no balance comes back, the label keeps what it showed.
void frmCombinedReceipt::ShowBalance()
{
    const qint64 id = data::ComboSelectedId(cboAccountName);
    if (id == 0)
        return;
    const auto balance = data::CustomerBalanceAsOn(id, dtpDate->date(), book() == Book::Second);
    if (balance)
        lblBalance->setText(balanceLabel(QStringLiteral("Bal. = Rs. "), *balance));
}

void frmCombinedReceipt::FillAccountList()
{
    try {
        fillAccountList(cboAccountName, data::CompanyDb(), false);
    } catch (const db::DbError &e) {
        // A statement that fails leaves the list as it was.
        ui::message(QString::number(e.number()) + QLatin1Char('\n') + e.description());
    }
}

void frmCombinedReceipt::FillShortNarrationList()
{
    try {
        // The count of changes and the book are noted together, because ShowReceiptVoucher reads
        // the list again when either differs. A read that throws leaves both marks as they were.
        m_remarksRead = fillRemarkList(cboShortNarration, data::CompanyDb(), book());
        m_remarksBook = book();
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
    }
}

void frmCombinedReceipt::FillLongNarrationList()
{
    try {
        // Works as the short narrations do, with marks of its own, so a change in one list does
        // not cause the other to be read again.
        m_narrationsRead = fillNarrationList(cboLongNarration, data::CompanyDb(), book());
        m_narrationsBook = book();
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
    }
}

// Turns the window back to a new voucher, as far as the boxes and the remembered state go. The
// list of lines, the date, the narrations and the book are left alone, so a caller that wants the
// lines gone clears the list itself.
void frmCombinedReceipt::ClearEntryFields()
{
    delete m_lifted;
    m_lifted = nullptr;
    m_liftedAt = -1;
    m_lineProposal.clear();
    for (QLineEdit *box : {txtVchNo, txtReceiptNo, txtReceiptAmount, txtTotalReceiptAmt})
        box->clear();
    lblBalance->clear();
    voucherId = 0;
    // This describes the voucher as it was opened and is handed to the save and the delete along
    // with voucherId, so the two must be reset together.
    m_opened = {};
    m_proposedVchNo.clear();
    m_proposedReceiptNos.clear();
    m_storedReceiptNos.clear();
    // A new receipt's buttons follow the rights as they stand now, not the last receipt's.
    try {
        data::ApplyNewDocumentRights(data::rights::AccountVouchers, cmdSave, cmdDelete);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmCombinedReceipt::DisableNavigation()
{
    for (QPushButton *b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        b->setEnabled(false);
}

void frmCombinedReceipt::EnableNavigation()
{
    for (QPushButton *b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        b->setEnabled(true);
}

void frmCombinedReceipt::numberingOnDate()
{
    try {
        if (receiptNumbering(data::CompanyDb()) != QLatin1String("Not Required"))
            return;
        QPalette palette = txtVchNo->palette();
        palette.setColor(QPalette::Base, NotRequiredColour);
        txtVchNo->setPalette(palette);
        // ClickFocus takes the box out of the Tab path, while a mouse click can still enter it.
        txtVchNo->setFocusPolicy(Qt::ClickFocus);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmCombinedReceipt::switchBook()
{
    bool locked = false;
    try {
        locked = data::loadShopOptions().PersonalAccountsDisabled;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    // The book changes only while the Vch No. is empty, because a number in the box was proposed,
    // typed or stored for the book on show. When the options cannot be read, the book stays as it
    // is.
    if (locked || !txtVchNo->text().isEmpty())
        return;
    lblHeader->setText(lblHeader->text() == QLatin1String("RECEIPT") ? QStringLiteral("MY RECEIPT")
                                                                     : QStringLiteral("RECEIPT"));
}

bool frmCombinedReceipt::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == LVDr) {
            // Deleting a QTreeWidgetItem also takes it out of its list, so the total counted next
            // is without it. A stored voucher loses the line only when it is saved.
            if (key == Qt::Key_Delete && LVDr->currentItem())
                delete LVDr->currentItem();
            ReceiptLinesTotal();
        } else if ((watched == cboShortNarration->lineEdit() ||
                    watched == cboLongNarration->lineEdit()) &&
                   (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
            // The filter sees the key before the line edit does, so the flag is up by the time
            // textEdited calls ComboTypeAhead for the shortened text. That handler lowers it
            // afterwards.
            data::ComboTypeAheadBusy = true;
        }
    }
    // The event is passed on, not swallowed: the line edits still need the key to change their
    // text.
    return QWidget::eventFilter(watched, event);
}

// Clears the lines and puts the window in its resting state. It leaves voucherId and the boxes to
// ClearEntryFields, which the save calls before it.
void frmCombinedReceipt::emptyEntry()
{
    LVDr->clear();
    ReceiptLinesTotal();
    dtpDate->setFocus();
    EntryDirty = false;
    EnableNavigation();
}

// Puts a stored voucher on show. When the clerk may not see it, or loading fails, voucherId is not
// changed, and Navigate, which has set it to 0 before, reads the outcome from that.
void frmCombinedReceipt::ShowReceiptVoucher(qint64 id)
{
    try {
        if (!data::ApplyOpenedDocumentRights(data::rights::AccountVouchers, cmdSave, cmdDelete,
                                             nullptr))
            return;
        // Loaded before anything shown here is replaced, so a load that throws does not leave half
        // of one voucher and half of another.
        const CombinedReceipt r = loadCombinedReceipt(data::CompanyDb(), id);
        // A line lifted from the voucher shown before is no line of this one.
        delete m_lifted;
        m_lifted = nullptr;
        m_liftedAt = -1;
        LVDr->clear();
        numberingOnDate();
        voucherId = r.voucherId;
        m_opened = r.opened;
        m_proposedVchNo.clear();
        m_proposedReceiptNos.clear();
        m_storedReceiptNos.clear();
        for (const CombinedLine &line : r.lines)
            m_storedReceiptNos << line.receiptNo;
        // The label is set before the lists are looked at, because book() reads it: the other way
        // round, the remarks and narrations of the book shown before would be kept.
        lblHeader->setText(r.book == Book::Second ? QStringLiteral("MY RECEIPT")
                                                  : QStringLiteral("RECEIPT"));
        txtVchNo->setText(r.vchNo);
        dtpDate->setDate(r.date);
        // The remarks as read before, unless one came or went since.
        if (remarkListChanges(data::CompanyDb()) != m_remarksRead || m_remarksBook != book())
            FillShortNarrationList();
        // The narrations likewise, unless one was written, changed or went since.
        if (longNarrationChanges(data::CompanyDb()) != m_narrationsRead ||
            m_narrationsBook != book())
            FillLongNarrationList();
        cboLongNarration->setEditText(r.longNarration);
        for (const CombinedLine &line : r.lines) {
            auto *item = new QTreeWidgetItem(LVDr);
            item->setText(ColReceiptNo, line.receiptNo);
            // The role keeps the loaded number while the visible text may change. A line stored as
            // 12 and renumbered 15 can be lifted again and given 12 back, which passes as its
            // stored number.
            item->setData(ColReceiptNo, StoredNoRole, line.receiptNo);
            item->setData(ColReceiptNo, StoredLineRole, true);
            item->setText(ColId, QString::number(line.accountId));
            item->setText(ColAccount, line.accountName);
            item->setText(ColAmount, line.amount.toText());
            item->setTextAlignment(ColAmount, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(ColNarration, line.narration);
        }
        ReceiptLinesTotal();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Settles the open line, checks the date, the list and the Vch No., and only then gathers and
// stores the voucher. Lines typed or lifted are saved only if they are back in the list by then.
void frmCombinedReceipt::cmdSave_Click()
{
    if (!ui::endDateTyping(this))
        return; // the date being typed is refused: nothing is saved on the date shown before
    // The save reads the list: a line still in the boxes is the clerk's to add or leave out.
    if (settlePendingLine() == PendingLine::Cancelled)
        return;
    try {
        const QString outside = financialYearMessage(data::CompanyDb(), dtpDate->date());
        if (!outside.isEmpty()) {
            ui::message(outside, ui::Buttons::Ok, ui::Icon::Critical, QString(), this);
            dtpDate->setFocus();
            return;
        }
        const bool updating = voucherId != 0;
        // A voucher without lines is not stored. A new entry is emptied, but a stored voucher
        // stays on show, so the clerk can add lines again or close it.
        if (LVDr->topLevelItemCount() == 0) {
            ui::message(QStringLiteral("No Entry to Save"), ui::Buttons::Ok, ui::Icon::Information,
                        QStringLiteral("Entry Not Saved"), this);
            if (!updating) {
                ClearEntryFields();
                emptyEntry();
            }
            return;
        }
        // A stored voucher keeping its own Vch No. passes as it is stored, whatever older books
        // gave it.
        if (!(updating && keepsStoredNumber(txtVchNo->text(), m_opened.number)) &&
            refuseNonNumber(txtVchNo, VchNoCaption))
            return;
        CombinedReceipt r;
        r.voucherId = voucherId;
        r.opened = m_opened;
        r.book = book();
        r.vchNo = txtVchNo->text();
        r.date = dtpDate->date();
        r.longNarration = cboLongNarration->currentText();
        // The proposals go along with the numbers so the save can tell them apart: a proposal
        // taken meanwhile is drawn again, while a number the clerk typed is not changed behind his
        // back.
        r.proposedVchNo = m_proposedVchNo;
        r.proposedReceiptNos = m_proposedReceiptNos;
        for (int i = 0; i < LVDr->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = LVDr->topLevelItem(i);
            r.lines.append({item->text(ColReceiptNo), item->text(ColId).toLongLong(),
                            item->text(ColAccount), Money::fromText(item->text(ColAmount)),
                            item->text(ColNarration)});
        }
        qint64 saved = 0;
        {
            // The inner block ends the busy pointer as soon as the writing is done, before the
            // voucher is read back and the message waits for an answer.
            BusyCursor busy;
            saved = saveCombinedReceipt(data::CompanyDb(), data::CurrentUserPosition, r);
        }
        // The message and the window carry the numbers stored: an empty one was drawn, and a
        // proposal another counter took meanwhile drawn again, which the message names.
        const CombinedReceipt stored = loadCombinedReceipt(data::CompanyDb(), saved);
        QVector<RedrawnNumber> redrawn;
        const auto told = [&redrawn](const QString &caption, const QString &sent,
                                     const QStringList &proposed, const QString &kept) {
            // Only a proposal that was stored under another number is told. If 41 was proposed and
            // sent, and another counter took it first, a stored 42 adds the entry 41 to 42; a
            // number left empty and drawn is no change to tell unless an empty text was itself a
            // proposal.
            if (isProposedNumber(sent, proposed) && !keepsStoredNumber(sent, kept))
                redrawn.append({caption, sent.trimmed(), kept});
        };
        told(VchNoCaption, r.vchNo, {r.proposedVchNo}, stored.vchNo);
        txtVchNo->setText(stored.vchNo);
        // Sent and stored lines are matched by their place, and the loop stops at the shorter of
        // the two.
        for (int i = 0; i < r.lines.size() && i < stored.lines.size(); ++i) {
            told(QStringLiteral("No."), r.lines[i].receiptNo, r.proposedReceiptNos,
                 stored.lines[i].receiptNo);
            // The sent receipt takes over the stored numbers, because the SMS hook below is given
            // this object.
            r.lines[i].receiptNo = stored.lines[i].receiptNo;
            if (QTreeWidgetItem *item = LVDr->topLevelItem(i))
                item->setText(ColReceiptNo, stored.lines[i].receiptNo);
        }
        QString smsStatus;
        // The hook is tested first because calling an empty std::function throws.
        if (combinedReceiptSmsHook())
            smsStatus = combinedReceiptSmsHook()(this, r);
        ui::message(
            savedAsText(receiptType(r.book) + QStringLiteral(" Transaction Saved"), redrawn) +
                smsStatus,
            ui::Buttons::Ok, ui::Icon::Information, QStringLiteral(""), this);
        // A changed voucher ends with its window, while a new one leaves the window open and
        // emptied for the next entry.
        if (updating) {
            ui::closeWindow(this);
            return;
        }
        ClearEntryFields();
        // The numbers just saved now count in the book, so the next proposal has to be read from
        // the database instead of going on from the old counter.
        NextReceiptCounter = 0;
        emptyEntry();
    } catch (const ReceiptNoRefusal &refusal) {
        // This handler stands before the one for platform::Refusal, its base class, which would
        // otherwise catch the refusal and lose the line at fault. For the voucher's own number the
        // line is -1; no item stands there, so nothing is lifted.
        ui::showRefusal(refusal, this);
        // The line at fault comes back into the boxes, as a double click brings it.
        if (QTreeWidgetItem *item = LVDr->topLevelItem(refusal.line)) {
            LVDr->setCurrentItem(item);
            // The save settled the boxes before it began, so this lifts the line at once without
            // asking about another.
            LVDr_DblClick();
        }
        // A line's refusal leads to the receipt number box, now holding the lifted line's number;
        // a refusal of the voucher's number leads to the Vch No. box.
        QLineEdit *box = refusal.line >= 0 ? txtReceiptNo : txtVchNo;
        keepRefusedNumber(box, box->text());
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Deletes the stored voucher on show after a question naming its date and type. A new entry has
// nothing stored, so the method returns without asking.
void frmCombinedReceipt::cmdDelete_Click()
{
    if (voucherId == 0)
        return;
    if (ui::message(QStringLiteral("Date: %1\rType: %2\rAre you sure you want to Delete this "
                                   "Voucher?")
                        .arg(dtpDate->date().toString(DateFormat), CurrentReceiptType()),
                    ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral(""),
                    this) != ui::Answer::Yes)
        return;
    try {
        deleteCombinedReceipt(data::CompanyDb(), data::CurrentUserPosition, voucherId, m_opened);
        // Reached only when the delete went through. A refusal or a database error jumps to the
        // handlers below and leaves the voucher on show.
        ClearEntryFields();
        LVDr->clear();
        ReceiptLinesTotal();
        cmdClose->setText(ui::caption::Close);
        ui::message(QStringLiteral("Voucher Deleted."), ui::Buttons::Ok, ui::Icon::Information,
                    QStringLiteral(""), this);
        // ClearEntryFields has just set the buttons by the rights for a new document, so Delete is
        // disabled after it: nothing stored is on show any more.
        cmdDelete->setEnabled(false);
        dtpDate->setFocus();
        EntryDirty = false;
        EnableNavigation();
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Steps to another stored voucher of the book on show, counted from the one open now, with 0
// standing for a new entry. When there is none in that direction, a message says so and the window
// keeps what it shows.
void frmCombinedReceipt::Navigate(CombinedStep step)
{
    // A line still in the boxes is the clerk's to add or leave out; added back, the voucher
    // stays on show to be saved whole.
    if (const PendingLine pending = settlePendingLine();
        pending == PendingLine::Cancelled || pending == PendingLine::Added)
        return;
    try {
        const auto found = stepCombinedReceipt(data::CompanyDb(), book(), step, voucherId);
        if (!found) {
            ui::message(QStringLiteral("No More Records"), ui::Buttons::Ok, ui::Icon::Information,
                        QStringLiteral("That's All"), this);
            return;
        }
        // Clearing first sets voucherId to 0, which makes the check after ShowReceiptVoucher
        // meaningful: an id left from the voucher before would look like a success.
        ClearEntryFields();
        ShowReceiptVoucher(*found);
        if (voucherId == 0) // not allowed to see it: the entry stays a new one
            return;
        cmdDelete->setEnabled(true);
        cmdClose->setText(ui::caption::Cancel);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Closes the window at once when no entry is under way. Otherwise a Yes only empties the window
// for a new voucher, and since that lowers EntryDirty, a second click then closes it.
void frmCombinedReceipt::cmdClose_Click()
{
    if (!EntryDirty) {
        ui::closeWindow(this);
        return;
    }
    if (ui::message(QStringLiteral("Do you want to Cancel Transaction?"), ui::Buttons::YesNo,
                    ui::Icon::Question, QStringLiteral(""), this) != ui::Answer::Yes)
        return;
    LVDr->clear();
    ClearEntryFields();
    ReceiptLinesTotal();
    // The window holds a new voucher again: nothing stored is left to delete.
    cmdDelete->setEnabled(false);
    cmdClose->setText(ui::caption::Close);
    dtpDate->setFocus();
    EntryDirty = false;
    EnableNavigation();
}
