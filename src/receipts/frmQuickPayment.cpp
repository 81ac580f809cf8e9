/*
 * Runs the window that takes one customer's receipt at a time, with the chosen day's receipts
 * listed below the entry and a grid that spreads the money over the customer's bills. An entry
 * starts empty or is filled by ModifyFields from a stored receipt; voucherId, m_opened and
 * m_proposed tell the save which of the two it has. Entering the amounts leads to
 * LoadOutstandingBills, the spread lives in m_rows, and cmdContinue_Click checks it before
 * cmdSave_Click hands the entry to the store. The book is read from the header label's text, so
 * that label is state and not decoration. ClearEntryFields must run before a stored receipt is put
 * into the fields, because it resets the id, the opened state and the rows.
 */
#include "receipts/frmQuickPayment.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/ShopOptions.h"
#include "data/TextHelpers.h"
#include "data/VoucherDispatch.h"
#include "platform/core/Refusal.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryWidgets.h"
#include "platform/ui/FocusKeeping.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/Grid.h"
#include "printing/AmountInWords.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/ReceiptAccountList.h"
#include "receipts/ReceiptHooks.h"
#include "receipts/ReceiptPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

using namespace receipts;

namespace {

// Used as column indexes into GridRef, so the order here must stay that of the addColumn calls in
// the constructor.
enum GridColumn { ColBill, ColDate, ColEntry, ColRef, ColAdj, ColBal, ColRefNo };

// Each caption serves twice: as the label over its box and as the name handed to MoneyAccepted, so
// the check speaks of the box in the words the clerk sees.
const QString ReceiptAmtCaption = QStringLiteral("Receipt Amt");
const QString DiscountAmtCaption = QStringLiteral("Discount Amt.");

// Also makes the number, order number and total boxes. It sets the centring alone; key filters,
// the validator and read-only state are added later in the constructor, box by box.
QLineEdit *amountBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// Text for which numberText returns nothing counts as zero, so an empty discount box adds 0 to a
// sum. Otherwise the trimmed text itself is converted, not the result of numberText.
data::Money moneyOf(const QString &text)
{
    return data::Money::fromText(receipts::numberText(text).isEmpty() ? QStringLiteral("0")
                                                                      : text.trimmed());
}

} // namespace

// Builds the widgets first, then the field actions, then the signal connections, and loads the
// data last. Form_Load fills the lists and sets the buttons, so it has to stay at the end, when
// every widget it touches exists.
frmQuickPayment::frmQuickPayment(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmQuickPayment"));
    setWindowTitle(QStringLiteral("Receipt"));
    // A child without caption bar, 12 twips from the top at the left edge.
    ui::setWindowShape(this,
                       {ui::Placement::TopLeft, ui::Frame::Untitled, false, false, QPoint(0, 1)});
    auto *root = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    lblHeader = ui::headingLabel(QStringLiteral("QUICK RECEIPT"));
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setCalendarPopup(true);
    lblDay = new QLabel(this);
    chkSendSMS = new QCheckBox(QStringLiteral("Send SMS On Save"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    header->addWidget(lblHeader);
    header->addStretch();
    header->addWidget(new QLabel(QStringLiteral("Date"), this));
    header->addWidget(dtpDate);
    header->addWidget(lblDay);
    header->addWidget(chkSendSMS);
    header->addWidget(cmdClose);
    root->addLayout(header);

    auto *entry = new QGridLayout;
    txtVchNo = amountBox(this);
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setMinimumWidth(220);
    makeAccountList(cboAccountName);
    txtPaymentAmount = amountBox(this);
    txtPaymentAmount->setObjectName(QStringLiteral("txtPaymentAmount"));
    txtDiscountAmount = amountBox(this);
    cboShortNarration = new QComboBox(this);
    cboShortNarration->setEditable(true);
    cboShortNarration->setCompleter(nullptr); // the type-ahead below completes
    makeRemarkList(cboShortNarration);
    txtOrderNo = amountBox(this);
    lblBalance = new QLabel(this);
    const QList<QPair<QString, QWidget *>> fields{
        {QStringLiteral("Receipt No."), txtVchNo},
        {QStringLiteral("Account Name"), cboAccountName},
        {ReceiptAmtCaption, txtPaymentAmount},
        {DiscountAmtCaption, txtDiscountAmount},
        {QStringLiteral("Remarks"), cboShortNarration},
        {QStringLiteral("Against Order No."), txtOrderNo}};
    // Captions go into row 0 and boxes into row 1 of the same column. Account Name is entry 1,
    // which is why the balance label, put at row 2, column 1 below, stands under it.
    for (int i = 0; i < fields.size(); ++i) {
        entry->addWidget(new QLabel(fields[i].first, this), 0, i);
        entry->addWidget(fields[i].second, 1, i);
    }
    entry->addWidget(lblBalance, 2, 1);
    root->addLayout(entry);

    // The adjustment frame, shown once the customer's bills are loaded.
    fraRef = new QFrame(this);
    fraRef->setFrameShape(QFrame::Box);
    auto *refLayout = new QVBoxLayout(fraRef);
    GridRef = new widgets::Grid(fraRef);
    GridRef->addColumn(QStringLiteral("Bill No."), 70);
    GridRef->addColumn(QStringLiteral("Date"), 80);
    GridRef->addColumn(QStringLiteral("Entry"), 90);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GridRef->addColumn(QStringLiteral("Ref Amt"), 80, right, widgets::ColumnType::Number);
    GridRef->addColumn(QStringLiteral("Adj Amt"), 80, right, widgets::ColumnType::Number);
    GridRef->addColumn(QStringLiteral("Bal Amt"), 80, right, widgets::ColumnType::Number);
    GridRef->addColumn(QStringLiteral("Ref No."), 70);
    // Adj Amt is the one column left out of this list: it is the clerk's to edit, while the others
    // show what the bills hold or what is worked out from them.
    for (int c : {ColBill, ColDate, ColEntry, ColRef, ColBal, ColRefNo})
        GridRef->setColumnLocked(c, true);
    GridRef->setAllowEdit(true);
    cmdContinue = new QPushButton(QStringLiteral("C&ontinue"), fraRef);
    cmdRefClose = new QPushButton(QStringLiteral("X"), fraRef);
    auto *refButtons = new QHBoxLayout;
    const QString totalCaptions[] = {QStringLiteral("Total Amt."), QStringLiteral("Adjusted Amt."),
                                     QStringLiteral("Balance Amt.")};
    for (int i = 0; i < 3; ++i) {
        // The index ties a label to its figure: ShowRefTotals writes total, adjusted and balance
        // in this same order, so the captions and its array must be changed together.
        lblRefTotal[i] = new QLabel(QStringLiteral("0.00"), fraRef);
        lblRefTotal[i]->setObjectName(QStringLiteral("lblRefTotal%1").arg(i));
        lblRefTotal[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblRefTotal[i]->setMinimumWidth(90);
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(totalCaptions[i], fraRef), 0, Qt::AlignRight);
        column->addWidget(lblRefTotal[i]);
        refButtons->addLayout(column);
    }
    refButtons->addStretch();
    refButtons->addWidget(cmdContinue);
    refButtons->addWidget(cmdRefClose);
    refLayout->addWidget(new QLabel(QStringLiteral("Adjust This Invoice Value"), fraRef));
    refLayout->addWidget(GridRef);
    refLayout->addLayout(refButtons);
    // Five bills stand whole before the grid scrolls.
    GridRef->setMinimumHeight(GridRef->horizontalHeader()->sizeHint().height() +
                              5 * GridRef->verticalHeader()->defaultSectionSize() +
                              2 * GridRef->frameWidth());
    // Whether this frame is visible is used as state too: the save takes a visible frame as a
    // spread not yet confirmed, the discount's Enter action leaves the keyboard with it, and Close
    // hides it before it closes the window.
    fraRef->setVisible(false);
    root->addWidget(fraRef);

    LVDr = new QTreeWidget(this);
    LVDr->setRootIsDecorated(false);
    LVDr->setAlternatingRowColors(true);
    // The ID column also carries the tick box, and under Qt::UserRole the voucher id as a number.
    // The handlers read the id from that role, not from the text.
    LVDr->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Rec. No."),
                           QStringLiteral("Account "), QStringLiteral("Receipt Amt"),
                           QStringLiteral("Discount"), QStringLiteral("Remarks"),
                           QStringLiteral("Order No.")});
    // The widths as designed; a fill widens a column its values would not fit.
    for (const auto &[column, width] : std::initializer_list<std::pair<int, int>>{
             {0, 40}, {1, 100}, {2, 267}, {3, 120}, {4, 120}, {5, 233}, {6, 96}})
        LVDr->setColumnWidth(column, width);
    LVDr->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    // Lets eventFilter take the Delete key before the tree sees it.
    LVDr->installEventFilter(this);
    root->addWidget(LVDr, 1);

    auto *bottom = new QHBoxLayout;
    txtTotalPaymentAmt = amountBox(this);
    txtTotalDiscountAmt = amountBox(this);
    // These two show the sums dayList returns for the whole day, not the amounts of the entry
    // being typed.
    txtTotalPaymentAmt->setReadOnly(true);
    txtTotalDiscountAmt->setReadOnly(true);
    cmdSave = new QPushButton(ui::caption::Save, this);
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdDelete = new QPushButton(ui::caption::Delete, this);
    cmdFirst = new QPushButton(QStringLiteral("|<<"), this);
    cmdPrev = new QPushButton(QStringLiteral("<<"), this);
    cmdNext = new QPushButton(QStringLiteral(">>"), this);
    cmdLast = new QPushButton(QStringLiteral(">>|"), this);
    for (QWidget *w : {static_cast<QWidget *>(cmdFirst), static_cast<QWidget *>(cmdPrev),
                       static_cast<QWidget *>(cmdNext), static_cast<QWidget *>(cmdLast),
                       static_cast<QWidget *>(cmdSave), static_cast<QWidget *>(cmdPrint),
                       static_cast<QWidget *>(cmdDelete)})
        bottom->addWidget(w);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("Total Receipt Amt"), this));
    bottom->addWidget(txtTotalPaymentAmt);
    bottom->addWidget(new QLabel(QStringLiteral("Total Discount Amt"), this));
    bottom->addWidget(txtTotalDiscountAmt);
    root->addLayout(bottom);

    // The print panel: on the printer or in the preview.
    fraPrint = new QFrame(this);
    fraPrint->setFrameShape(QFrame::Box);
    auto *printRow = new QHBoxLayout(fraPrint);
    cmdPrint1 = new QPushButton(QStringLiteral("&Print"), fraPrint);
    cmdPreview = new QPushButton(QStringLiteral("P&review"), fraPrint);
    auto *printClose = new QPushButton(QStringLiteral("X"), fraPrint);
    printRow->addWidget(cmdPrint1);
    printRow->addWidget(cmdPreview);
    printRow->addWidget(printClose);
    fraPrint->hide();
    root->addWidget(fraPrint);
    // Closing the panel only hides it; ticks and the open entry stay, so the clerk can come back
    // to the same choice.
    connect(printClose, &QPushButton::clicked, fraPrint, &QWidget::hide);
    // Tall enough for the bills' panel over a day list that keeps a few rows of its own, and
    // no taller than the main window's area on a 1366 x 768 screen.
    resize(sizeHint().width(),
           qMin(sizeHint().height() + fraRef->sizeHint().height() + root->spacing(), 600));
    connect(cmdPrint1, &QPushButton::clicked, this, [this] { PrintTicked(true); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { PrintTicked(false); });

    setTabOrder(dtpDate, txtVchNo);
    setTabOrder(txtVchNo, cboAccountName);
    setTabOrder(cboAccountName, txtPaymentAmount);
    setTabOrder(txtPaymentAmount, txtDiscountAmount);
    setTabOrder(txtDiscountAmount, cboShortNarration);
    setTabOrder(cboShortNarration, txtOrderNo);
    setTabOrder(txtOrderNo, cmdSave);
    setTabOrder(cmdSave, LVDr);

    m_form = new ui::EntryForm(this);
    m_form->addField(dtpDate);
    m_form->addTextBox(txtVchNo);
    m_form->addField(cboAccountName);
    m_form->addTextBox(txtPaymentAmount);
    m_form->addTextBox(txtDiscountAmount);
    m_form->addField(cboShortNarration);
    m_form->addTextBox(txtOrderNo);
    // Leaving the date box reads the list for the new day. A date set from code does not pass
    // through here, so Navigate and ModifyFields call FillDayList themselves.
    m_form->onFocusOut(dtpDate, [this] {
        lblDay->setText(QStringLiteral("(") +
                        QLocale().toString(dtpDate->date(), QStringLiteral("ddd")) +
                        QStringLiteral(")"));
        FillDayList();
    });
    // A number is proposed only into a new receipt's box the clerk has typed nothing into:
    // empty, or holding the last proposal as it was made. A stored receipt's own number,
    // whatever it is (none included), is never proposed over.
    m_form->onFocus(txtVchNo, [this] {
        if (voucherId == 0 && (txtVchNo->text().isEmpty() || txtVchNo->text() == m_proposed))
            NextReceiptNo();
    });
    // Returning true lets Enter move on to the next field, also when no balance could be shown.
    m_form->onEnter(cboAccountName, [this] {
        ShowBalance();
        return true;
    });
    // F3 opens the customer master, F1 the chosen customer; the list is read again when
    // the window is next activated.
    m_form->onKey(cboAccountName, Qt::Key_F3, [this] {
        // 1 stands for the account list and 4 for the remarks; Form_Activate reads the value once
        // the clerk comes back to this window.
        PendingRefresh = 1;
        ui::openFrom(cboAccountName, [] { ui::openWindow(QStringLiteral("frmAccounts")); });
    });
    m_form->onKey(cboAccountName, Qt::Key_F1, [this] {
        // With nobody chosen there is no customer to open, and no refill is asked for either.
        const qint64 id = ui::ComboSelectedId(cboAccountName);
        if (id == 0)
            return;
        PendingRefresh = 1;
        data::OpenAccountForModify(id);
    });
    m_form->onKey(cboShortNarration, Qt::Key_F3, [this] { PendingRefresh = 4; });
    // The remarks complete from the list; Delete and Backspace are not undone.
    cboShortNarration->lineEdit()->installEventFilter(this);
    connect(cboShortNarration->lineEdit(), &QLineEdit::textEdited, this, [this] {
        data::ComboTypeAhead(cboShortNarration);
        // The completion is no typing of its own: the next key completes again.
        data::ComboTypeAheadBusy = false;
    });
    ui::onActivated(this, [this] { Form_Activate(); });
    // An amount no shop can hold, or a negative discount, is refused as it is entered.
    m_form->onEnter(txtPaymentAmount,
                    [this] { return data::MoneyAccepted(txtPaymentAmount, ReceiptAmtCaption); });
    m_form->onEnter(txtDiscountAmount, [this] {
        // The false is given for the discount alone and is what refuses a negative one; the
        // receipt amount is checked without it.
        if (!data::MoneyAccepted(txtDiscountAmount, DiscountAmtCaption, false))
            return false;
        // Amount and discount settle bills together: 500.00 received with 20.00 discount loads the
        // bills to spread 520.00 over them. When the sum is zero there is nothing to spread and
        // the bills are not read.
        if (!(moneyOf(txtDiscountAmount->text()) + moneyOf(txtPaymentAmount->text())).isZero())
            LoadOutstandingBills();
        // The bills' grid, once shown, keeps the keyboard for the first bill's amount.
        return !fraRef->isVisible();
    });
    // A receipt number is whole: digits as typed, anything pasted checked at the save.
    data::installKeyFilter(txtVchNo, data::KeyPressWholeNumber);
    // The amounts take digits and the point as typed, and read a pasted number as typed.
    for (QLineEdit *box : {txtPaymentAmount, txtDiscountAmount})
        data::installKeyFilter(box, data::KeyPressDecimal);
    // The expression matches any run of characters other than the two square brackets, the
    // apostrophe and the hash sign. An empty run matches too, so the box may stay blank.
    txtOrderNo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\]'#\\[]*")), txtOrderNo));

    connect(txtPaymentAmount, &QLineEdit::textChanged, this, &frmQuickPayment::EnableSave);
    connect(txtDiscountAmount, &QLineEdit::textChanged, this, &frmQuickPayment::EnableSave);
    connect(cboAccountName, &QComboBox::currentIndexChanged, this, &frmQuickPayment::EnableSave);
    // Enter alone is handled by this window; other keys leave the suppress flag untouched.
    connect(GridRef, &widgets::Grid::keyDown, this,
            [this](int key, Qt::KeyboardModifiers, bool *suppress) {
                if (key == Qt::Key_Return || key == Qt::Key_Enter)
                    GridRef_KeyDown(suppress);
            });
    connect(GridRef, &widgets::Grid::afterEdit, this,
            [this](int row, int column, QString *text, bool *cancel) {
                // Edits of other columns, or of a row that has no bill in m_rows, have no figure
                // to update.
                if (column != ColAdj || row < 0 || row >= m_rows.size())
                    return;
                const data::Money adj = moneyOf(*text);
                // The typed figure goes into m_rows at once and the cell gets the same figure's
                // toFixed text, so readGrid later finds the two equal and leaves it alone. Typing
                // 150 shows 150.00, and the row's balance and the totals follow from the new
                // figure.
                m_rows[row].adjAmt = adj;
                *text = adj.toFixed();
                GridRef->setCellText(row, ColBal, m_rows[row].balAmt().toFixed());
                ShowRefTotals();
                Q_UNUSED(cancel);
            });
    connect(cmdContinue, &QPushButton::clicked, this, &frmQuickPayment::cmdContinue_Click);
    // The X hides the frame and nothing more: m_rows keeps its figures, and the save still sends
    // them with the receipt.
    connect(cmdRefClose, &QPushButton::clicked, fraRef, &QWidget::hide);
    connect(cmdSave, &QPushButton::clicked, this, &frmQuickPayment::cmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmQuickPayment::cmdPrint_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmQuickPayment::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmQuickPayment::cmdClose_Click);
    connect(cmdFirst, &QPushButton::clicked, this, [this] { Navigate(Step::First); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { Navigate(Step::Previous); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { Navigate(Step::Next); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { Navigate(Step::Last); });
    connect(LVDr, &QTreeWidget::itemDoubleClicked, this, &frmQuickPayment::LVDr_DoubleClick);
    // This signal comes for any change of an item, ticks included, which is why FillDayList blocks
    // it while it builds the rows.
    connect(LVDr, &QTreeWidget::itemChanged, this, &frmQuickPayment::LVDr_ItemChanged);

    Form_Load();
}

frmQuickPayment::~frmQuickPayment()
{
    // The field actions capture this window. Its child widgets are destroyed only later, in
    // QWidget's destructor, when the members those actions use are already gone, so the form is
    // released here while the object is still whole.
    m_form->release();
}

void frmQuickPayment::Form_Load()
{
    try {
        data::ApplyNewDocumentRights(data::rights::AccountVouchers, cmdSave, cmdDelete, cmdPrint);
        // Set before any list is filled: book() reads this label, and both the remarks and the day
        // list are read for the book it names.
        lblHeader->setText(QStringLiteral("RECEIPT"));
        if (!data::OpenCompanyDatabase())
            return;
        // A new receipt is dated the day it is made, inside the company's year or not.
        dtpDate->setDate(QDate::currentDate());
        FillAccountList();
        FillShortNarrationList();
        FillDayList();
        const QString sms = data::loadShopOptions().SmsUrlPart1;
        // With no SMS address in the options the box is hidden and unticked as well. Hiding alone
        // would not do, since cmdSave_Click looks at the tick and not at whether the box can be
        // seen.
        chkSendSMS->setVisible(!sms.isEmpty());
        chkSendSMS->setChecked(!sms.isEmpty());
        EnableSave();
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

QString frmQuickPayment::CurrentReceiptType() const
{
    return receiptType(book());
}

// The header's text is the window's only note of its book. F9 changes the book by changing this
// text, so any new wording must be one that bookOfHeader knows.
Book frmQuickPayment::book() const
{
    return bookOfHeader(lblHeader->text());
}

void frmQuickPayment::FillAccountList()
{
    // The returned mark is kept so that ModifyFields can compare it with receiptAccountsChanges
    // and skip the reading when no customer changed.
    m_accountsRead = fillAccountList(cboAccountName, data::CompanyDb(), true);
}

void frmQuickPayment::FillShortNarrationList()
{
    m_remarksRead = fillRemarkList(cboShortNarration, data::CompanyDb(), book());
    // Kept beside the mark because the remarks depend on the book: an unchanged mark does not help
    // when the list shown was read for the other book.
    m_remarksBook = book();
}

// Turns the window back to a new receipt. The date and the day list stay as they are, so the clerk
// goes on with the same day. Callers that fill the fields must do so afterwards, or their values
// are wiped.
void frmQuickPayment::ClearEntryFields()
{
    for (QLineEdit *box : {txtVchNo, txtPaymentAmount, txtDiscountAmount, txtOrderNo})
        box->clear();
    cboShortNarration->setEditText(QString());
    cboAccountName->setCurrentIndex(-1);
    lblBalance->clear();
    // Id, opened state and proposal are reset together. An id left behind would make the next save
    // an update of the earlier receipt, and a stale proposal could be taken for the number now in
    // the box.
    voucherId = 0;
    m_opened = {};
    m_proposed.clear();
    // The grid belongs to the entry: cleared with it.
    m_rows.clear();
    GridRef->clearRows();
    fraRef->hide();
    m_form->resetFieldColours();
    cmdSave->setText(ui::caption::Save);
    // A new receipt's buttons follow the rights as they stand now, not the last receipt's.
    try {
        data::ApplyNewDocumentRights(data::rights::AccountVouchers, cmdSave, cmdDelete, cmdPrint);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
    EnableSave();
}

// A chosen customer is the one condition. Changes in the amount boxes run this too, but the
// amounts themselves are checked only when cmdSave_Click runs.
void frmQuickPayment::EnableSave()
{
    cmdSave->setEnabled(ui::ComboSelectedId(cboAccountName) != 0);
}

void frmQuickPayment::NextReceiptNo()
{
    try {
        // A book whose numbers have run out proposes none: the save says so.
        const qint64 next = nextReceiptNo(data::CompanyDb(), book());
        // The box and m_proposed must end up with the same text, since comparing them is how an
        // untouched proposal is recognised. With 42 proposed, a box still holding 42 may be given
        // a fresh number at the next focus; once the clerk types 50 it is left alone.
        m_proposed = next > MaxReceiptNo ? QString() : QString::number(next);
        txtVchNo->setText(m_proposed);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Used when a number is refused, by the checks before the save or by the save itself. If the box
// already has the focus, setFocus brings no focus event, so nullptr is passed and no skip is left
// waiting for a later visit.
void frmQuickPayment::keepRefusedNumber(const QString &typed)
{
    // The focus proposes a number in the box: the clerk's own stays to be put right, also
    // where the box gets the focus only as the window is made active again after the box that
    // refused it.
    m_form->skipNextFocusAction(txtVchNo->hasFocus() ? nullptr : txtVchNo);
    txtVchNo->setFocus();
    // Written after the focus is set, so the clerk's text is what stands in the box, and selected
    // so that the next key replaces it.
    txtVchNo->setText(typed);
    txtVchNo->selectAll();
}

void frmQuickPayment::ShowBalance()
{
    const qint64 id = ui::ComboSelectedId(cboAccountName);
    if (id == 0)
        return;
    // Taken as on the receipt's date rather than today, so a back-dated entry shows what the
    // customer owed on that day. The last argument asks for the second book when the header names
    // it.
    const auto balance = data::CustomerBalanceAsOn(id, dtpDate->date(), book() == Book::Second);
    if (balance)
        lblBalance->setText(balanceLabel(QStringLiteral("Bal. =  "), *balance));
}

// Reads again the list that F3 or F1 marked. One list is read per activation, that of the last key
// pressed, and PendingRefresh is left as it is, so later activations read it again.
void frmQuickPayment::Form_Activate()
{
    try {
        if (PendingRefresh == 1)
            FillAccountList();
        else if (PendingRefresh == 4)
            FillShortNarrationList();
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

bool frmQuickPayment::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cboShortNarration->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The filter runs before the line edit handles the key, so the flag is up when textEdited
        // calls ComboTypeAhead for this very deletion. The textEdited handler lowers it right
        // after that call, and completion works again for the next letter.
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
            data::ComboTypeAheadBusy = true;
    }
    if (watched == LVDr && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        LVDr_KeyDown();
        // The key ends here, whatever LVDr_KeyDown decided, so the tree does not act on it as
        // well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmQuickPayment::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F9) {
        bool locked = false;
        try {
            locked = data::loadShopOptions().PersonalAccountsDisabled;
        } catch (const db::DbError &e) {
            data::ReportDatabaseError(e.number(), e.description());
        }
        // A number in the box, proposed, typed or stored, belongs to the book it was made for, so
        // the header changes only while the box is empty. The two wordings are the ones book() is
        // worked out from.
        if (!locked && txtVchNo->text().isEmpty())
            lblHeader->setText(lblHeader->text() == QLatin1String("RECEIPT")
                                   ? QStringLiteral("MY RECEIPT")
                                   : QStringLiteral("RECEIPT"));
        // F9 is used up here even when the switch is not allowed, so it does not travel on to the
        // parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}

// Opens a stored receipt in the entry. The order matters: load, clear, set the buttons, then fill
// the fields, because the clearing resets all that a stored receipt brings with it.
void frmQuickPayment::ModifyFields(qint64 id)
{
    try {
        if (!data::isAllowed(data::CurrentUserPosition, data::rights::AccountVouchers,
                             data::rights::View))
            return;
        // Loaded before anything is cleared: if the reading fails, the entry on show stays as it
        // was.
        const QuickReceipt r = loadQuickReceipt(data::CompanyDb(), id);
        ClearEntryFields();
        // The opened receipt's buttons, after those of the new one the clearing set.
        data::ApplyOpenedDocumentRights(data::rights::AccountVouchers, cmdSave, cmdDelete,
                                        cmdPrint);
        // From here on the save is an update. m_opened goes with the id, so that the save can be
        // given the receipt as it stood when it was opened.
        voucherId = r.voucherId;
        m_opened = r.opened;
        cmdSave->setText(ui::caption::Update);
        // Where numbers are not required the box is greyed and leaves the tab order, but a click
        // still reaches it. cmdSave_Click recognises such a box by this same focus policy, so the
        // two places must agree.
        if (receiptNumbering(data::CompanyDb()) == QLatin1String("Not Required")) {
            QPalette grey = txtVchNo->palette();
            grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
            txtVchNo->setPalette(grey);
            txtVchNo->setFocusPolicy(Qt::ClickFocus);
        }
        txtVchNo->setText(r.number);
        // Has to come before FillDayList below, which takes its day from this box.
        dtpDate->setDate(r.date);
        // The lists as read before, unless a customer or a remark changed since: thousands of
        // customers are not read again for each receipt opened.
        if (receiptAccountsChanges(data::CompanyDb()) != m_accountsRead)
            FillAccountList();
        if (remarkListChanges(data::CompanyDb()) != m_remarksRead || m_remarksBook != book())
            FillShortNarrationList();
        // A customer that is gone selects nobody, so the receipt cannot be saved as it is.
        cboAccountName->setCurrentIndex(r.accountId == 0 ? -1
                                                         : cboAccountName->findData(r.accountId));
        // Setting the amounts from code runs EnableSave but not the Enter actions, so the bills
        // are not loaded here and the stored adjustments are not spread anew.
        txtDiscountAmount->setText(r.discount.toFixed());
        txtPaymentAmount->setText(r.amount.toFixed());
        cboShortNarration->setEditText(r.remark);
        txtOrderNo->setText(r.orderNos);
        // The adjustments as read with the receipt, which its digest covers.
        m_rows = r.adjustments;
        // Fills the grid but does not show its frame. The clerk gets to it by pressing Enter in
        // the discount box, which also brings in the bills still open.
        ShowRows();
        FillDayList();
        EnableSave();
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Rebuilds the grid from m_rows, one grid row for each entry in the same order. afterEdit and
// readGrid use the grid's row number as the index into m_rows, so neither side may be sorted or
// filtered alone.
void frmQuickPayment::ShowRows()
{
    GridRef->clearRows();
    for (const BillRow &row : std::as_const(m_rows)) {
        const int r = GridRef->addItem(QString(), row.refId);
        GridRef->setCellText(r, ColBill, row.billNo);
        GridRef->setCellText(r, ColDate, row.date.toString(QStringLiteral("dd-MM-yyyy")));
        GridRef->setCellText(r, ColEntry, row.entry);
        GridRef->setCellText(r, ColRef, row.refAmt.toFixed());
        GridRef->setCellText(r, ColAdj, row.adjAmt.toFixed());
        GridRef->setCellText(r, ColBal, row.balAmt().toFixed());
        GridRef->setCellText(r, ColRefNo, row.refNo);
    }
    ShowRefTotals();
}

void frmQuickPayment::ShowRefTotals()
{
    const AdjustmentTotals t = adjustmentTotals(m_rows);
    const data::Money sums[] = {t.refAmt, t.adjAmt, t.balAmt};
    // The sign is dropped, so the labels show sizes only: a balance of -12 reads 12.00.
    for (int i = 0; i < 3; ++i)
        lblRefTotal[i]->setText(sums[i].rounded().abs().toFixed());
}

// Builds the list of bills for the spread: first those the stored receipt already adjusts, then
// the customer's other open bills. The money is then spread from the start over the joined list
// and the frame is shown.
void frmQuickPayment::LoadOutstandingBills()
{
    const qint64 account = ui::ComboSelectedId(cboAccountName);
    try {
        // A stored receipt's own adjustments are part of the bills' balance before it.
        m_rows = voucherId != 0 ? receiptAdjustments(data::CompanyDb(), voucherId, book())
                                : QVector<BillRow>();
        const QVector<BillRow> open = outstandingBills(data::CompanyDb(), account, book());
        for (const BillRow &bill : open) {
            // A bill this receipt paid in part can also come back as outstanding. It is matched by
            // refId and the receipt's own row is kept, so the same bill is not offered twice.
            const bool held = std::any_of(m_rows.cbegin(), m_rows.cend(),
                                          [&](const BillRow &r) { return r.refId == bill.refId; });
            if (!held)
                m_rows.append(bill);
        }
        // Earlier shares, typed ones included, are wiped first so that the full sum is spread
        // again. A receipt raised from 300 to 500 spreads 500 and does not build on the old 300.
        for (BillRow &row : m_rows)
            row.adjAmt = data::Money();
        spreadReceipt(m_rows,
                      moneyOf(txtPaymentAmount->text()) + moneyOf(txtDiscountAmount->text()));
        ShowRows();
        fraRef->show();
        // Comes after the show, since a hidden widget cannot take the keyboard. The clerk starts
        // on the first bill's amount, the column that can be edited.
        GridRef->setFocus();
        GridRef->setCurrentCell(0, ColAdj);
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
    }
}

void frmQuickPayment::readGrid()
{
    // A figure is read back only from a cell that was edited: the cell shows the worked-out
    // figure to two places, and reading that back would change it.
    for (int r = 0; r < m_rows.size() && r < GridRef->rowCount(); ++r) {
        const QString cell = GridRef->cellText(r, ColAdj);
        // A figure held as 33.3333 shows as 33.33; the cell equals its toFixed text, so 33.3333
        // stays. A cell changed to 40 differs and is read back as 40.00.
        if (cell != m_rows[r].adjAmt.toFixed())
            m_rows[r].adjAmt = moneyOf(cell).roundedAway(2);
    }
}

// Confirms the spread. It returns false with the frame still open when the check fails, and
// cmdSave_Click then stops, so a save cannot pass over figures the clerk has been told to correct.
bool frmQuickPayment::cmdContinue_Click()
{
    // An open cell editor holds text that the cell does not have yet. Without the commit, readGrid
    // and the check would work with the figure from before the edit.
    if (GridRef->isEditing())
        GridRef->commitEdit();
    readGrid();
    const AdjustmentCheck check = checkAdjustments(m_rows, moneyOf(txtPaymentAmount->text()) +
                                                               moneyOf(txtDiscountAmount->text()));
    if (!check.ok()) {
        ui::message(check.message, ui::Buttons::Ok, ui::Icon::Exclamation, check.title, this);
        // A negative row means the message is about no single bill, so the current cell stays
        // where it is.
        if (check.row >= 0)
            GridRef->setCurrentCell(check.row, ColAdj);
        return false;
    }
    // Replaces whatever the order box held with the numbers of the bills settled here.
    txtOrderNo->setText(settledBillNos(m_rows));
    fraRef->hide();
    cboShortNarration->setFocus();
    return true;
}

// Enter walks down the Adj Amt column and checks the whole spread at each step, so a wrong figure
// is told before the clerk goes on. On the last bill it closes the frame as Continue does. The
// grid's own handling of the key is suppressed.
void frmQuickPayment::GridRef_KeyDown(bool *suppress)
{
    *suppress = true;
    // Noted before the edit is committed and before any message, so the steps below go by the row
    // where Enter was pressed, whatever happens to the current cell meanwhile.
    const int row = GridRef->currentRow();
    if (GridRef->isEditing())
        GridRef->commitEdit();
    readGrid();
    const AdjustmentCheck check = checkAdjustments(m_rows, moneyOf(txtPaymentAmount->text()) +
                                                               moneyOf(txtDiscountAmount->text()));
    if (!check.ok()) {
        ui::message(check.message, ui::Buttons::Ok, ui::Icon::Information, check.title, this);
        GridRef->setFocus();
        // Back to the bill the check names, or to the row where Enter was pressed when it names
        // none.
        GridRef->setCurrentCell(check.row >= 0 ? check.row : row, ColAdj);
        return;
    }
    // With three bills, row 2 meets 2 >= 2 and closes the frame, while rows 0 and 1 move down to
    // the next amount.
    if (row >= GridRef->rowCount() - 1) {
        txtOrderNo->setText(settledBillNos(m_rows));
        fraRef->hide();
        cboShortNarration->setFocus();
        return;
    }
    GridRef->setFocus();
    GridRef->setCurrentCell(row + 1, ColAdj);
    // Opens the editor of the next amount straight away, so the clerk can type without another
    // key. The next Enter commits it at the top of this method.
    GridRef->edit(GridRef->model()->index(row + 1, ColAdj));
}

void frmQuickPayment::FillDayList()
{
    // The items and m_dayRows are emptied together, before the query: the map is looked up by the
    // items' ids, and a query that fails leaves no rows of another day under the new date.
    LVDr->clear();
    m_dayRows.clear();
    try {
        const DayList list = dayList(data::CompanyDb(), dtpDate->date(), book());
        // Setting text and ticks below would raise itemChanged and run LVDr_ItemChanged for rows
        // nobody has ticked. The blocker ends with the try block.
        const QSignalBlocker filling(LVDr);
        for (const DayRow &row : list.rows) {
            m_dayRows.insert(row.voucherId, row);
            auto *item = new QTreeWidgetItem(
                LVDr, {QString::number(row.voucherId), row.receiptNo, row.account,
                       row.amount.toFixed(), row.discount.toFixed(), row.remark, row.orderNo});
            item->setData(0, Qt::UserRole, row.voucherId);
            // An item shows no tick box until a check state is set. Each refill starts unticked,
            // so ticks do not outlast a change of day, a save or a deletion.
            item->setCheckState(0, Qt::Unchecked);
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        }
        ui::widenColumnsToCells(LVDr);
        txtTotalPaymentAmt->setText(list.totalAmount.toFixed());
        txtTotalDiscountAmt->setText(list.totalDiscount.toFixed());
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Steps by date, not by receipt: stepDate gives a day for the book in use, and the list is filled
// for that day with the entry left empty.
void frmQuickPayment::Navigate(Step step)
{
    try {
        const StepResult result = stepDate(data::CompanyDb(), book(), step, dtpDate->date());
        // Checked before anything is cleared, so a step that leads nowhere only tells the clerk
        // and keeps what was typed.
        if (!result.date) {
            ui::message(result.message, ui::Buttons::Ok, ui::Icon::Information, result.title, this);
            return;
        }
        ClearEntryFields();
        dtpDate->setDate(*result.date);
        FillDayList();
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

void frmQuickPayment::LVDr_DoubleClick()
{
    QTreeWidgetItem *item = LVDr->currentItem();
    if (item)
        ModifyFields(item->data(0, Qt::UserRole).toLongLong());
}

// Keeps, for each ticked row, the receipt's state as it was when ticked. cmdDelete_Click passes
// that state on, so the deletion is asked for the receipt the clerk chose and not for whatever is
// stored by then.
void frmQuickPayment::LVDr_ItemChanged(QTreeWidgetItem *item, int column)
{
    if (column != 0)
        return;
    const auto row = m_dayRows.find(item->data(0, Qt::UserRole).toLongLong());
    if (row == m_dayRows.end())
        return;
    // Unticking forgets the state, so ticking the row again later reads the receipt anew.
    if (item->checkState(0) != Qt::Checked) {
        row->opened.digest.clear();
        return;
    }
    // Already read for this tick. Column 0 can report other changes too, and reading again would
    // replace the state the clerk ticked with a newer one.
    if (!row->opened.digest.isEmpty())
        return;
    try {
        row->opened = dayRowOpened(data::CompanyDb(), *row, dtpDate->date(), book());
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Ticked rows come first: if there are any, they are deleted and the open entry is not added to
// them. Without ticks the receipt on show is deleted, and a new, unsaved entry has nothing to
// delete.
void frmQuickPayment::cmdDelete_Click()
{
    QVector<qint64> ids;
    QVector<data::OpenedDocument> opened;
    for (int i = 0; i < LVDr->topLevelItemCount(); ++i)
        if (LVDr->topLevelItem(i)->checkState(0) == Qt::Checked) {
            // ids and opened are filled in step, one of each per receipt, because deleteReceipts
            // gets them as two lists that belong together by position.
            ids << LVDr->topLevelItem(i)->data(0, Qt::UserRole).toLongLong();
            opened << m_dayRows.value(ids.last()).opened;
        }
    QString done;
    if (!ids.isEmpty()) {
        if (ui::message(QStringLiteral("You have selected to delete %1 entries of %2\r\r"
                                       "Are you sure to Delete these entries?")
                            .arg(ids.size())
                            .arg(CurrentReceiptType()),
                        ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral(""),
                        this) != ui::Answer::Yes)
            return;
        done = QStringLiteral("%1 Entries Deleted Succesfully").arg(ids.size());
    } else {
        if (voucherId == 0)
            return;
        if (ui::message(
                QStringLiteral("Entry : %1\rDate: %2\r\r\rAre you sure to Delete this entry?")
                    .arg(CurrentReceiptType(),
                         dtpDate->date().toString(QStringLiteral("dd-MM-yyyy"))),
                ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirm Delete"),
                this) != ui::Answer::Yes)
            return;
        ids << voucherId;
        // The state read when the receipt was opened, as there is no tick that could have recorded
        // one.
        opened << m_opened;
        done = CurrentReceiptType() + QStringLiteral(" Deleted Succesfully");
    }
    try {
        // A refusal or a database error leaves by exception, so the message of success is skipped
        // and the ticks and the entry stay for another try.
        deleteReceipts(data::CompanyDb(), data::CurrentUserPosition, ids, opened);
        ui::message(done, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral(""), this);
        // Done after ticked deletions too: the receipt open in the entry may be among those just
        // deleted.
        ClearEntryFields();
        dtpDate->setFocus();
        FillDayList();
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Deletes the row the cursor is on, whether or not it or others are ticked, unlike
// cmdDelete_Click.
void frmQuickPayment::LVDr_KeyDown()
{
    QTreeWidgetItem *item = LVDr->currentItem();
    if (!item)
        return;
    // The key has no button that the rights could switch off, so the right is asked for here, and
    // an N ends it before any question is put.
    if (data::UserRight(data::CurrentUserPosition, QStringLiteral("Account Vouchers"),
                        QStringLiteral("Delete"))
            .toString() == QLatin1String("N"))
        return;
    const qint64 id = item->data(0, Qt::UserRole).toLongLong();
    try {
        // The receipt as the row shows it, read as the clerk is asked.
        const data::OpenedDocument opened =
            m_dayRows.contains(id)
                ? dayRowOpened(data::CompanyDb(), m_dayRows.value(id), dtpDate->date(), book())
                : data::OpenedDocument{};
        if (ui::message(
                QStringLiteral("Are you sure to delete this entry\rEntry No. : %1\rName : %2")
                    .arg(item->text(1), item->text(2)),
                ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Confirm Delete"),
                this) != ui::Answer::Yes)
            return;
        deleteReceipts(data::CompanyDb(), data::CurrentUserPosition, {id}, {opened});
        ui::message(QStringLiteral("Entry has been deleted successfully"), ui::Buttons::Ok,
                    ui::Icon::Information, QString(), this);
        // An entry left open on a deleted receipt could be updated back into being.
        if (id == voucherId)
            ClearEntryFields();
        FillDayList();
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Saves the entry in a fixed order: finish the typing still open, confirm the bills, check amounts
// and number, then store. After that come the rows for printing, the message, the clearing and at
// last the print. A return before the store leaves the entry as typed, and the steps after it must
// not undo or hide that the receipt is stored.
void frmQuickPayment::cmdSave_Click()
{
    if (!ui::endDateTyping(this))
        return; // the date being typed is refused: nothing is saved on the date shown before
    // A visible frame means the spread is not confirmed yet, so Save does the Continue first and
    // stops if that fails.
    if (fraRef->isVisible() && !cmdContinue_Click())
        return;
    // The same checks as on Enter, made again because Save can be reached by mouse or shortcut
    // without Enter in either box.
    if (!data::MoneyAccepted(txtPaymentAmount, ReceiptAmtCaption) ||
        !data::MoneyAccepted(txtDiscountAmount, DiscountAmtCaption, false))
        return;
    // Needed for a frame closed by its X, which reads nothing back; after a Continue it finds
    // nothing left to change.
    readGrid();
    // A copy of the whole entry. The fields are cleared further down, while the message, the SMS
    // and the update of the remarks still need these values.
    QuickReceipt r;
    r.voucherId = voucherId;
    r.opened = m_opened;
    r.book = book();
    r.number = txtVchNo->text().trimmed();
    // Sent along with the number, so the store can tell a number the window proposed from one the
    // clerk typed.
    r.proposed = m_proposed;
    r.date = dtpDate->date();
    r.accountId = ui::ComboSelectedId(cboAccountName);
    r.accountText = cboAccountName->currentText();
    r.amount = moneyOf(txtPaymentAmount->text());
    r.discount = moneyOf(txtDiscountAmount->text());
    r.remark = cboShortNarration->currentText();
    r.orderNos = txtOrderNo->text();
    r.adjustments = m_rows;
    // A stored receipt keeping its own number passes as it is stored, whatever older books
    // gave it (0, 10.5, -3, past the bound): the store writes it back unchanged.
    const bool keepsOwnNumber = voucherId != 0 && keepsStoredNumber(r.number, m_opened.number);
    try {
        // A number typed is a whole one; an empty one is drawn at the save, unless the
        // numbering is the clerk's.
        if (!keepsOwnNumber &&
            (!r.number.isEmpty() ||
             emptyReceiptNo(receiptNumbering(data::CompanyDb())) == EmptyReceiptNo::Refused) &&
            !data::WholeNumberAccepted(txtVchNo, ReceiptNoCaption, 1, int(MaxReceiptNo))) {
            keepRefusedNumber(r.number);
            return;
        }
        if (const auto refusal = checkQuickReceipt(data::CompanyDb(), r)) {
            // A duplicate number differs from the other refusals in that the clerk is put back
            // into the number box with the refused text selected.
            if (refusal->reason == SaveRefusal::DuplicateNumber) {
                // The number is the clerk's to change.
                ui::message(refusal->message, ui::Buttons::Ok, ui::Icon::None, refusal->title,
                            this);
                keepRefusedNumber(r.number);
            } else {
                ui::message(refusal->message, ui::Buttons::Ok, ui::Icon::Exclamation,
                            refusal->title, this);
            }
            return;
        }
        // A number box out of the tab order is never entered: the first click draws the
        // number, the next one saves with it.
        if (!keepsOwnNumber && r.number.isEmpty() && txtVchNo->focusPolicy() == Qt::ClickFocus) {
            NextReceiptNo();
            return;
        }
        // The id comes back on its own and r.voucherId keeps its old value, which is how the
        // remark step below still tells a new receipt, with 0, from a changed one.
        const qint64 saved = saveQuickReceipt(data::CompanyDb(), data::CurrentUserPosition, r);
        // The number the receipt was stored under, drawn by the save when the box was empty or
        // the proposal taken meanwhile, which the message names.
        const QString sent = r.number;
        r.number = quickReceiptNo(data::CompanyDb(), saved);
        txtVchNo->setText(r.number);
        QVector<RedrawnNumber> redrawn;
        // Only a proposal that was stored under another number is reported. Proposed 42 and stored
        // as 43 adds a line to the message; 42 stored as 42 adds none.
        if (isProposedNumber(sent, m_proposed) && !keepsStoredNumber(sent, r.number))
            redrawn.append({QStringLiteral("No."), sent, r.number});
        // The staged print is of the receipt just saved, whatever the day list has ticked, and
        // is made of the rows read back now, whatever another counter stages while the
        // messages go and the box is up.
        std::optional<db::Recordset> staged;
        // Has its own handlers because the receipt is stored by now. An error here must not reach
        // the outer ones, which would skip the message and leave the saved receipt in the entry as
        // if it were still to be saved.
        try {
            if (data::OpenCompanyListDatabase())
                staged = fillReceiptPrintTable(data::CompanyDb(), data::CompanyListDb(),
                                               data::CurrentUserPosition, {saved}, dtpDate->date(),
                                               &printing::AmountInWords);
        } catch (const platform::Refusal &) {
            // A position that may not print is not asked to.
        } catch (const db::DbError &e) {
            data::ReportDatabaseError(e.number(), e.description());
        }
        // The message goes out while the fields still show the receipt.
        QString smsStatus;
        // The hook may be unset, so it is tested before the call. The text it returns is added to
        // the message below.
        if (chkSendSMS->isChecked() && quickReceiptSmsHook())
            smsStatus = quickReceiptSmsHook()(this, r, saved);
        ui::message(
            savedAsText(receiptType(r.book) + QStringLiteral(" Saved Successfully"), redrawn) +
                smsStatus,
            ui::Buttons::Ok, ui::Icon::Information, QStringLiteral(""), this);
        // Also drops the id and the proposal, so the focus given to the number box below finds a
        // new, empty entry and can propose the next number.
        ClearEntryFields();
        // A new receipt adds its remarks to the list; one changed may have taken the last use of
        // a remark away, so the list is read again.
        if (r.voucherId == 0)
            addToSortedList(cboShortNarration, postedRemarks(data::CompanyDb(), r.book, saved));
        else
            FillShortNarrationList();
        FillDayList();
        txtVchNo->setFocus();
        // Comes last, when the window is already set for the next entry. It works from the rows
        // held in staged, so the cleared fields do not matter, and is skipped when no rows were
        // made.
        if (staged)
            printAfterSave(*staged);
    } catch (const ReceiptRefused &e) {
        ui::message(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
    } catch (const ReceiptNoRefusal &refusal) {
        // Caught ahead of the general refusal, since handlers are tried in order and this one also
        // brings the clerk back to the number box.
        ui::showRefusal(refusal, this);
        keepRefusedNumber(r.number);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Follows the shop's print mode: 1 asks and then prints, 2 asks and then shows the preview, 3
// prints one copy unasked and 4 prints two copies unasked. Any other value prints nothing.
void frmQuickPayment::printAfterSave(const db::Recordset &receipt)
{
    try {
        const int mode = data::loadShopOptions().ReceiptPrintMode;
        bool toPrinter = true;
        int copies = 1;
        if (mode == 2) {
            if (ui::message(QStringLiteral("Do you want to Preview Receipt...?"),
                            ui::Buttons::YesNo, ui::Icon::Question,
                            QStringLiteral("Print Preview Receipt"), this) != ui::Answer::Yes)
                return;
            toPrinter = false;
        } else if (mode == 1) {
            if (ui::message(QStringLiteral("Do you want to Print Receipt...?"), ui::Buttons::YesNo,
                            ui::Icon::Question, QStringLiteral("Print Receipt"),
                            this) != ui::Answer::Yes)
                return;
        } else if (mode == 4) {
            copies = 2;
        } else if (mode != 3) {
            return;
        }
        runReceiptReport(receipt, toPrinter, copies);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Only opens the panel; the choice between printer and preview made there starts PrintTicked.
void frmQuickPayment::cmdPrint_Click()
{
    fraPrint->show();
}

void frmQuickPayment::PrintTicked(bool toPrinter)
{
    QVector<qint64> ticked;
    for (int i = 0; i < LVDr->topLevelItemCount(); ++i)
        if (LVDr->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked << LVDr->topLevelItem(i)->data(0, Qt::UserRole).toLongLong();
    // Gets both the ticked rows and the receipt in the entry, whose id is 0 while it is new. An
    // empty result means there is nothing to print.
    const QVector<qint64> ids = receiptsToPrint(ticked, voucherId);
    if (ids.isEmpty()) {
        ui::message(QStringLiteral("Please select a receipt to print."), ui::Buttons::Ok,
                    ui::Icon::Information, QString(), this);
        return;
    }
    try {
        // The print rows are made with both databases, so without the company list nothing is
        // started and the panel stays up.
        if (!data::OpenCompanyListDatabase())
            return;
        const db::Recordset receipts = fillReceiptPrintTable(
            data::CompanyDb(), data::CompanyListDb(), data::CurrentUserPosition, ids,
            dtpDate->date(), &printing::AmountInWords);
        // Hidden only once the rows are made: after a refusal or an error the panel is still there
        // for another try.
        fraPrint->hide();
        runReceiptReport(receipts, toPrinter, 1);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Shared by the print after a save and the print panel. Both routes use the same report layout,
// and the number of copies counts for the printer only.
void frmQuickPayment::runReceiptReport(const db::Recordset &receipts, bool toPrinter, int copies)
{
    if (!toPrinter) {
        // The call to the viewer passes the rows alone, so the file, table and report number are
        // put into the shared settings before it is opened.
        data::ReportFileName = QStringLiteral("Tran.rpt");
        data::ReportTableName = QStringLiteral("Printing");
        data::ReportNumber = printing::ReportFileNumber;
        printing::ShowReportViewer(receipts);
        return;
    }
    printing::PrintReport(
        printing::OpenReportFile(QStringLiteral("Tran.rpt"), receipts),
        {QStringLiteral("receipt"), false,
         QStringLiteral("The receipt is saved: print it again from the receipt.")},
        copies);
}

// Closes one layer at a time: with the print panel and the bills' frame both open, the first click
// hides the panel, the second the frame, and the third closes the window.
void frmQuickPayment::cmdClose_Click()
{
    if (fraPrint->isVisible()) {
        fraPrint->hide();
        return;
    }
    if (fraRef->isVisible()) {
        fraRef->hide();
        return;
    }
    ui::closeWindow(this);
}
