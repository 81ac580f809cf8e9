/*
 * Lets the clerk add, change and delete customers in one form that is Idle, Adding or Editing, as
 * m_form records. Form_Load starts it empty, or with the stored customer named by
 * data::ModifyAccountID when data::ModifyMode is 1. LoadAccountFields copies a record into the
 * boxes and SaveAccountFields collects one from them, while the hidden txtAccountID tells update
 * and delete which customer is meant. A save checks the right, then the required entries, then a
 * repeated name, before the record goes to the store. After a successful save or delete the boxes
 * are cleared and the form returns to Idle.
 */
#include "masters/frmAccounts.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/TaxCodes.h"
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
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace masters;

namespace {

// The name under which this window's rights are looked up, in allowed and mayDo as well as for the
// change buttons.
const QString Entry = QStringLiteral("Customer");
const QString OpBalCaption = QStringLiteral("Op.Bal");

// Names need not be unique, but a second customer of a name is made only when the clerk
// says so: the one there already is named with his mobile number to tell them apart.
bool customerNameMayRepeat(QLineEdit *nameBox, qint64 accountId)
{
    // accountId is the customer being changed, or 0 for a new one, so that a customer is not taken
    // for his own namesake.
    const QString name = nameBox->text().trimmed();
    const std::optional<SameNamedCustomer> other = otherCustomerNamed(name, accountId);
    if (!other)
        return true;
    // The mobile number tells the two apart; a customer without one is named alone.
    const QString mobile = other->mobile.trimmed().isEmpty()
                               ? QString()
                               : QStringLiteral(" (mobile %1)").arg(other->mobile.trimmed());
    // The three values go into one arg() call, so a %1 typed as part of a name stays as it is;
    // chained calls would replace it with the next value.
    const QString question = QStringLiteral("A customer named %1 already exists%2. Add another %3?")
                                 .arg(other->name, mobile, name);
    if (ui::message(question, ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes)
        return true;
    nameBox->setFocus();
    return false;
}

} // namespace

frmAccounts::frmAccounts(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAccounts"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Untitled, false});
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1014, 565); // 15210 x 8475 twips

    // The order is fixed: wireWindow connects the controls made by buildWindow and creates m_form,
    // and Form_Load needs both.
    buildWindow();
    wireWindow();
    Form_Load();
}

void frmAccounts::buildWindow()
{
    fraCreateAccount = new QFrame(this);
    fraCreateAccount->setObjectName(QStringLiteral("fraCreateAccount"));
    auto *grid = new QGridLayout(fraCreateAccount);

    // Created in tab order: Enter walks through them in this order.
    txtAccountName = ui::textBox(fraCreateAccount, "txtAccountName");
    txtOPBal = ui::textBox(fraCreateAccount, "txtOPBal", 0);
    cboDC = ui::dropDownList(fraCreateAccount, "cboDC");
    cboDC->addItems({QStringLiteral("D"), QStringLiteral("C")});
    cboAddress = ui::suggestionCombo(fraCreateAccount, "cboAddress");
    cboAddress2 = ui::suggestionCombo(fraCreateAccount, "cboAddress2");
    cboArea = ui::suggestionCombo(fraCreateAccount, "cboArea");
    cboCity = ui::suggestionCombo(fraCreateAccount, "cboCity");
    cboState = ui::suggestionCombo(fraCreateAccount, "cboState");
    txtStateCode = ui::textBox(fraCreateAccount, "txtStateCode");
    txtPhone = ui::textBox(fraCreateAccount, "txtPhone", 0);
    txtMobile1 = ui::textBox(fraCreateAccount, "txtMobile1");
    txtMobile2 = ui::textBox(fraCreateAccount, "txtMobile2");
    txtGSTNo = ui::textBox(fraCreateAccount, "txtGSTNo");
    txtAdharCardNo = ui::textBox(fraCreateAccount, "txtAdharCardNo");
    txtPANNo = ui::textBox(fraCreateAccount, "txtPANNo");
    txtEmail = ui::textBox(fraCreateAccount, "txtEmail");
    txtRemarks = ui::textBox(fraCreateAccount, "txtRemarks");
    cboPartyType = ui::dropDownList(fraCreateAccount, "cboPartyType");
    // Filled in the order of partyTypes(), because elsewhere the index of a type in that list is
    // used directly as the index in this box.
    cboPartyType->addItems(partyTypes());
    txtDOB = ui::textBox(fraCreateAccount, "txtDOB");
    txtDOA = ui::textBox(fraCreateAccount, "txtDOA");
    cboCategoryName = ui::dropDownList(fraCreateAccount, "cboCategoryName");
    cboOccupation = ui::suggestionCombo(fraCreateAccount, "cboOccupation");
    cboReference = ui::suggestionCombo(fraCreateAccount, "cboReference");
    cboDeliveryModeName = ui::dropDownList(fraCreateAccount, "cboDeliveryModeName");

    // Puts the label in the given row and the control in the row beneath, so a field takes two
    // grid rows.
    const auto place = [&](QWidget *w, const QString &label, int row, int column, int span = 1) {
        grid->addWidget(new QLabel(label, fraCreateAccount), row, column, 1, span);
        grid->addWidget(w, row + 1, column, 1, span);
    };
    place(txtAccountName, QStringLiteral("Customer Name"), 0, 0, 2);
    auto *balance = new QHBoxLayout;
    balance->addWidget(txtOPBal);
    balance->addWidget(cboDC);
    grid->addWidget(
        new QLabel(QStringLiteral("Op.Bal                Dr. / Cr. "), fraCreateAccount), 0, 2);
    grid->addLayout(balance, 1, 2);
    auto *heading = new QLabel(QStringLiteral("Contact Infomation"), fraCreateAccount);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 2, 0, 1, 3);
    const QList<QPair<QWidget *, QString>> fields{{cboAddress, "House No."},
                                                  {cboAddress2, "Ward No."},
                                                  {cboArea, "Road / Area"},
                                                  {cboCity, "City"},
                                                  {cboState, "State"},
                                                  {txtStateCode, "State Code"},
                                                  {txtPhone, "Phone(s)"},
                                                  {txtMobile1, "Mobile 1"},
                                                  {txtMobile2, "Mobile 2"},
                                                  {txtGSTNo, "GST No."},
                                                  {txtAdharCardNo, "Adhar Card No."},
                                                  {txtPANNo, "PAN No."},
                                                  {txtEmail, "Email "},
                                                  {txtRemarks, "Remarks"},
                                                  {cboPartyType, "Party Type"},
                                                  {txtDOB, "Date of Birth"},
                                                  {txtDOA, "Date of Anniversary"},
                                                  {cboCategoryName, "Category"},
                                                  {cboOccupation, "Occupation"},
                                                  {cboReference, "Ref By"},
                                                  {cboDeliveryModeName, "Prefered Delivery Mode"}};
    // Three fields go side by side. For i = 4, State, the row is 3 + (4 / 3) * 2 = 5 and the
    // column 1, so the label sits in row 5 and the box in row 6.
    for (int i = 0; i < fields.size(); ++i)
        place(fields.at(i).first, fields.at(i).second, 3 + (i / 3) * 2, i % 3);
    // The 21 fields make seven bands of two rows, 3 to 16, and row 17 takes up the spare height.
    // The 7 has to grow when the list needs another band.
    grid->setRowStretch(3 + 7 * 2, 1);

    // Holders of the customer on screen, never seen.
    auto *hidden = new QFrame(this);
    hidden->setVisible(false);
    // Empty means that no stored customer is on screen; cmdUpdate_Click and cmdDelete_Click go by
    // this.
    txtAccountID = ui::textBox(hidden, "txtAccountID", 0);
    txtAccountsGroupID = ui::textBox(hidden, "txtAccountsGroupID", 0);
    txtTag = ui::textBox(hidden, "txtTag", 0);
    for (QLineEdit *e : {txtAccountID, txtAccountsGroupID, txtTag}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    cmdAdd = ui::button(this, QStringLiteral("&New"), "cmdAdd");
    cmdUpdate = ui::button(this, QStringLiteral("&Update"), "cmdUpdate");
    cmdDelete = ui::button(this, QStringLiteral("De&lete"), "cmdDelete");
    cmdClose = ui::button(this, QStringLiteral("&Close"), "cmdClose");
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdAdd);
    auto *title = new QLabel(QStringLiteral("CUSTOMER"), this);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    buttons->addWidget(title);
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    buttons->addWidget(hidden);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(fraCreateAccount, 1);
    layout->addLayout(buttons);
}

void frmAccounts::wireWindow()
{
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    // Entry conventions.
    m_form = new ui::EntryForm(this);
    m_form->setButtons(cmdAdd, cmdUpdate, cmdDelete, cmdClose);
    m_form->setEntryAreas({fraCreateAccount});
    for (QWidget *w : {static_cast<QWidget *>(cboDC), static_cast<QWidget *>(cboState),
                       static_cast<QWidget *>(txtStateCode), static_cast<QWidget *>(txtGSTNo),
                       static_cast<QWidget *>(txtAdharCardNo), static_cast<QWidget *>(txtPANNo)})
        m_form->addField(w);
    for (QLineEdit *e : {txtAccountName, txtOPBal, txtPhone, txtMobile1, txtMobile2, txtEmail,
                         txtRemarks, txtDOB, txtDOA})
        m_form->addTextBox(e);
    for (QLineEdit *e : {txtAccountName, txtStateCode, txtPhone, txtMobile1, txtMobile2, txtGSTNo,
                         txtAdharCardNo, txtEmail, txtRemarks})
        data::installKeyFilter(e, data::KeyPressNoQuotes);
    data::installKeyFilter(txtOPBal, data::KeyPressDecimal);
    data::installKeyFilter(txtDOB, KeyPressDate);
    data::installKeyFilter(txtDOA, KeyPressDate);
    // Only editable boxes belong in this loop, since lineEdit() is null for a combo box that
    // cannot be typed into.
    for (QComboBox *c : {cboAddress, cboAddress2, cboArea, cboCity, cboOccupation, cboReference}) {
        m_form->filterKeys(c, data::KeyPressNoQuotes);
        // Suggestions are offered as the user types; the box itself starts empty.
        m_form->onFocus(c, [c] { c->lineEdit()->selectAll(); });
    }
    for (QComboBox *c : {cboCategoryName, cboDeliveryModeName, cboPartyType})
        m_form->onFocus(c, [c] { data::ComboDropDown(c); });

    // The result tells the form whether Enter may go on. The case conversions return true in every
    // case, while dateBoxEnter returns false to hold the user at a bad date. SaveAccountFields
    // takes the text as it stands and converts no case itself.
    m_form->onEnter(txtAccountName, [this] {
        txtAccountName->setText(txtAccountName->text().toUpper());
        return true;
    });
    for (QComboBox *c : {cboAddress, cboAddress2, cboArea, cboCity})
        m_form->onEnter(c, [c] {
            c->setEditText(c->currentText().toUpper());
            return true;
        });
    m_form->onEnter(txtEmail, [this] {
        txtEmail->setText(txtEmail->text().toLower());
        return true;
    });
    m_form->onEnter(txtRemarks, [this] {
        txtRemarks->setText(txtRemarks->text().toUpper());
        return true;
    });
    m_form->onEnter(txtDOB, [this] { return dateBoxEnter(txtDOB); });
    m_form->onEnter(txtDOA, [this] { return dateBoxEnter(txtDOA); });
    // A new customer needs a name before the entry goes on.
    m_form->onFocusOut(txtAccountName, [this] {
        // Applies to a new customer only; in Editing the name box may be left empty, and
        // readyToStore asks for the name at the save.
        if (m_form->mode() != ui::EntryMode::Adding || !txtAccountName->text().isEmpty())
            return;
        // The focus has not settled while it is being lost, so the check waits for the next turn
        // of the event loop. It pulls the focus back only from another control of the entry frame,
        // which leaves the buttons and other windows within reach. With this as context, the call
        // is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            QWidget *now = QApplication::focusWidget();
            if (now && now != txtAccountName && fraCreateAccount->isAncestorOf(now))
                txtAccountName->setFocus();
        });
    });
    // F3 in a list brings its master window; coming back reads the list again.
    const auto openMasterOnF3 = [this](QComboBox *list, int pending, const QString &master) {
        // Both marks are set before the master window is shown, so that Form_Activate finds them
        // when the user comes back.
        m_form->onKey(list, Qt::Key_F3, [this, pending, master] {
            PendingRefresh = pending;
            m_focusAfterF3 = true;
            showSharedWindow(master);
        });
    };
    // The numbers 3 and 4 merely tie a list to Form_Activate, which compares with the same values.
    // A further list needs a number of its own in both places.
    openMasterOnF3(cboCategoryName, 3, QStringLiteral("frmCategory"));
    openMasterOnF3(cboDeliveryModeName, 4, QStringLiteral("frmDeliveryMode"));
    ui::onActivated(this, [this] { Form_Activate(); });
}

void frmAccounts::Form_Load()
{
    data::OpenCompanyDatabase();
    // If the right cannot be read the button stays visible; cmdAdd_Click asks mayDo again before
    // it saves.
    try {
        if (!allowed("Add"))
            cmdAdd->setVisible(false);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    cboDC->setCurrentIndex(0);
    // Idle is the starting point, and every early return below leaves the form in it. Editing is
    // set only at the end, after loading has gone through.
    LockAccountEntry();
    if (data::ModifyMode != 1) {
        ClearTextBoxes();
        return;
    }
    // An id of 0 means that no customer was handed over, and the new window stays empty and Idle.
    if (data::ModifyAccountID == 0)
        return;
    try {
        const std::optional<AccountRecord> account = loadAccount(data::ModifyAccountID);
        // Raised as an error so that a customer deleted in the meantime ends in the same handler
        // as a failed read.
        if (!account)
            throw db::noCurrentRecord();
        if (!LoadAccountFields(*account)) {
            // A customer shown only in part is not opened for change.
            ClearTextBoxes();
            return;
        }
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        ClearTextBoxes();
        return;
    }
    UnlockAccountEntry();
    m_form->setMode(ui::EntryMode::Editing);
    txtAccountName->setFocus();
    txtAccountName->selectAll();
}

// Asks without showing a message; a database error passes on to the caller. Form_Load catches it
// both for the Add button and around LoadAccountFields.
bool frmAccounts::allowed(const char *action) const
{
    return data::isAllowed(data::CurrentUserPosition, Entry, QString::fromLatin1(action));
}

bool frmAccounts::mayDo(const char *action) const
{
    // The button is hidden without the right; the command is refused in its words as well.
    try {
        // checkRight reports a missing right by throwing. Both kinds of failure are shown here, so
        // a caller has nothing left to do on false but return.
        data::checkRight(data::CompanyDb(), data::CurrentUserPosition, Entry,
                         QString::fromLatin1(action));
        return true;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal);
        return false;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return false;
    }
}

// The opening balance is judged last, once side and name are present. A true result therefore
// means that MoneyAccepted has passed the text which SaveAccountFields converts next.
bool frmAccounts::readyToStore()
{
    // A name of blanks alone is no name.
    const bool named = !txtAccountName->text().trimmed().isEmpty();
    if (!cboDC->currentText().isEmpty() && named)
        return data::MoneyAccepted(txtOPBal, OpBalCaption);
    if (!named) {
        ui::info(QStringLiteral("Fill up Account Name"));
        txtAccountName->setFocus();
    }
    return false;
}

void frmAccounts::fillCategoryList()
{
    data::FillComboWithIds(cboCategoryName, masters::categoryChoices, true);
}

void frmAccounts::fillDeliveryModeList()
{
    data::FillComboWithIds(cboDeliveryModeName, masters::deliveryModeChoices, true);
}

// Offers the values of the account columns as suggestions and empties each box it fills. The state
// is included for a new customer only; LoadAccountFields passes false and sets the text of
// cboState itself.
void frmAccounts::fillSuggestionLists(bool withState)
{
    const auto fill = [](QComboBox *c, const char *column) {
        data::FillCombo(
            c, [column] { return masters::accountColumnValues(QString::fromLatin1(column)); },
            false);
        // Qt makes the first item added to an empty combo box the current one and shows it in the
        // edit line. Without this, that suggestion would be saved as if the clerk had typed it.
        c->setEditText(QString());
    };
    fill(cboAddress, "Address");
    fill(cboAddress2, "Address2");
    fill(cboCity, "City");
    if (withState)
        fill(cboState, "State");
    fill(cboReference, "Reference");
    fill(cboArea, "Area");
    fill(cboOccupation, "Occupation");
}

// Returns false only for a stored side that cboDC does not offer. Some boxes are filled by then,
// so the caller has to clear them.
bool frmAccounts::LoadAccountFields(const AccountRecord &a)
{
    // The true result lets Form_Load go on with empty boxes. As txtAccountID is empty too, update
    // and delete then stop with their own message.
    if (!allowed("View"))
        return true; // nothing shown, as the right says
    showChangeButtons(Entry, cmdUpdate, cmdDelete);

    // The lists come before the values: an id can be found only in a filled list, and
    // fillSuggestionLists blanks the edit texts that are set further down.
    fillCategoryList();
    fillDeliveryModeList();
    fillSuggestionLists(false);

    txtAccountID->setText(QString::number(a.accountId));
    txtAccountName->setText(a.accountName);
    txtOPBal->setText(a.opBal.toText());
    // An account without a side is a debit, as the order forms create them.
    const int side = a.dcIsNull ? 0 : cboDC->findText(a.dc);
    // findText gives -1 for a text not in the list. A null side becomes 0, which is D, and a
    // stored C becomes 1, while a stored X would give -1 and end here.
    if (side < 0) {
        ui::errorBox(380, QStringLiteral("Invalid property value"));
        return false;
    }
    cboDC->setCurrentIndex(side);
    cboAddress->setEditText(a.address);
    cboAddress2->setEditText(a.address2);
    cboArea->setEditText(a.area);
    cboCity->setEditText(a.city);
    cboCategoryName->setCurrentIndex(data::ComboIndexOfId(cboCategoryName, a.categoryId));
    cboDeliveryModeName->setCurrentIndex(
        data::ComboIndexOfId(cboDeliveryModeName, a.deliveryModeId));
    txtPhone->setText(a.phone);
    txtMobile1->setText(a.mobile1);
    txtMobile2->setText(a.mobile2);
    txtEmail->setText(a.email);
    txtRemarks->setText(a.remarks);
    cboReference->setEditText(a.reference);
    cboOccupation->setEditText(a.occupation);
    txtDOB->setText(shownDate(a.dob));
    txtDOA->setText(shownDate(a.doa));
    txtTag->setText(a.tag);
    txtGSTNo->setText(a.gstNo);
    txtAdharCardNo->setText(a.adharCardNo);
    txtStateCode->setText(a.stateCode);
    cboState->setEditText(a.state);
    txtPANNo->setText(a.panNo);
    // A stored type missing from the list gives -1, which leaves the box without a selection;
    // SaveAccountFields then reads an empty text from it.
    cboPartyType->setCurrentIndex(int(partyTypes().indexOf(a.partyType)));
    return true;
}

AccountRecord frmAccounts::SaveAccountFields() const
{
    AccountRecord a;
    // For a new customer the box was emptied by cmdAdd_Click, and toLongLong turns the empty text
    // into 0.
    a.accountId = txtAccountID->text().toLongLong();
    a.accountName = txtAccountName->text();
    a.opBal = data::Money::fromText(txtOPBal->text()); // as the box accepted it
    a.dc = cboDC->currentText();
    a.address = cboAddress->currentText();
    a.address2 = cboAddress2->currentText();
    a.area = cboArea->currentText();
    a.city = cboCity->currentText();
    // The id and the text shown are both put into the record, here and for the delivery mode, so
    // the two come from the same selection.
    a.categoryId = data::ComboSelectedId(cboCategoryName);
    a.categoryName = cboCategoryName->currentText();
    a.phone = txtPhone->text();
    a.mobile1 = txtMobile1->text();
    a.mobile2 = txtMobile2->text();
    a.email = txtEmail->text();
    // Converted by the same typedDate that dateBoxEnter checks with, so both read a typed date
    // alike.
    a.dob = typedDate(txtDOB->text());
    a.doa = typedDate(txtDOA->text());
    a.reference = cboReference->currentText();
    a.remarks = txtRemarks->text();
    a.occupation = cboOccupation->currentText();
    a.deliveryModeId = data::ComboSelectedId(cboDeliveryModeName);
    a.deliveryModeName = cboDeliveryModeName->currentText();
    a.gstNo = txtGSTNo->text();
    a.adharCardNo = txtAdharCardNo->text();
    a.stateCode = txtStateCode->text();
    a.state = cboState->currentText();
    a.panNo = txtPANNo->text();
    a.partyType = cboPartyType->currentText();
    return a;
}

// Empties the text boxes, the hidden ones included, so that update and delete no longer have a
// customer to work on. The combo boxes keep their contents; cmdAdd_Click resets the party type and
// refills the lists for that reason.
void frmAccounts::ClearTextBoxes()
{
    for (QLineEdit *e : {txtAccountName, txtOPBal, txtStateCode, txtPhone, txtMobile1, txtMobile2,
                         txtGSTNo, txtAdharCardNo, txtPANNo, txtEmail, txtRemarks, txtDOB, txtDOA,
                         txtAccountID, txtAccountsGroupID, txtTag})
        e->clear();
}

void frmAccounts::LockAccountEntry()
{
    m_form->setMode(ui::EntryMode::Idle);
}

// Enables the entry frame but leaves the mode alone; the callers set Adding or Editing themselves
// right after.
void frmAccounts::UnlockAccountEntry()
{
    fraCreateAccount->setEnabled(true);
}

// Decides whether Enter may leave a date box. An empty box passes, as neither date is required; a
// text that is no date is reported and keeps the user there; a valid date is written back in the
// form that shownDate gives it.
bool frmAccounts::dateBoxEnter(QLineEdit *box)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return true;
    const QDate d = typedDate(text);
    if (!d.isValid()) {
        ui::info(QStringLiteral("Date not valid!!!"));
        return false;
    }
    box->setText(shownDate(d));
    return true;
}

// One button with two tasks. Outside Adding it empties the form, switches to Adding and returns
// without storing anything, which also drops unsaved changes to a customer being edited. Pressed
// again in Adding, it saves. A successful save returns to Idle, so the next press starts another
// customer.
void frmAccounts::cmdAdd_Click()
{
    if (m_form->mode() != ui::EntryMode::Adding) {
        // New: nothing of the customer shown before, its party type neither.
        UnlockAccountEntry();
        ClearTextBoxes();
        cboPartyType->setCurrentIndex(int(partyTypes().indexOf(defaultPartyType())));
        m_form->setMode(ui::EntryMode::Adding);
        // Needs the entry frame enabled first, because Qt gives no focus to a disabled widget.
        txtAccountName->setFocus();
        fillCategoryList();
        fillDeliveryModeList();
        // True so that cboState is emptied as well; otherwise the state of the customer shown
        // before would remain, since ClearTextBoxes does not touch it.
        fillSuggestionLists(true);
        return;
    }
    // Save
    if (!mayDo("Add") || !readyToStore())
        return;
    // Each failure below returns with the entries and the Adding mode as they were, so the clerk
    // can correct them and press the button again.
    try {
        // With 0 no stored customer is left out of the comparison. Answering No ends the save and
        // puts the focus on the name.
        if (!customerNameMayRepeat(txtAccountName, 0))
            return;
        const qint64 id = addAccount(data::CurrentUserPosition, SaveAccountFields());
        txtAccountID->setText(QString::number(id));
    } catch (const platform::Refusal &r) {
        showStoreRefusal(r);
        return;
    } catch (const data::CompanyFileDamaged &e) {
        // Met by the name's check before the save as well as by the save.
        ui::errorBox(e.number(), e.withOutcome(QStringLiteral("Nothing was saved.")).description());
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    ui::info(QStringLiteral("New Account has been Added."));
    ClearTextBoxes();
    LockAccountEntry();
}

void frmAccounts::showStoreRefusal(const platform::Refusal &refusal)
{
    ui::showRefusal(refusal, this);
    // The store refuses a GSTIN, or the opening balance past the cap: the GSTIN box takes the
    // focus when the refusal is its GSTIN's.
    const QString gstinRefused = data::gstinFault(data::gstinAsStored(txtGSTNo->text()));
    // A GSTIN without fault gives an empty text here. A faulty one counts only when its message is
    // the one just shown, since the refusal may concern the balance instead. This compares
    // wording, so a refusal worded differently from gstinFault would no longer move the focus.
    if (gstinRefused.isEmpty() || refusal.text != gstinRefused)
        return;
    txtGSTNo->setFocus();
    txtGSTNo->selectAll();
}

void frmAccounts::cmdUpdate_Click()
{
    if (!mayDo("Modify"))
        return;
    // The id is empty in Adding and after each successful save or delete, so there is no stored
    // row to change.
    if (txtAccountID->text().isEmpty()) {
        ui::info(QStringLiteral("No Account to update !"));
        return;
    }
    if (!readyToStore())
        return;
    try {
        // Passing the customer's own id keeps an update with an unchanged name from asking about
        // the customer himself.
        if (!customerNameMayRepeat(txtAccountName, txtAccountID->text().toLongLong()))
            return;
        updateAccount(data::CurrentUserPosition, SaveAccountFields());
    } catch (const platform::Refusal &r) {
        showStoreRefusal(r);
        return;
    } catch (const data::CompanyFileDamaged &e) {
        ui::errorBox(e.number(), e.withOutcome(QStringLiteral("Nothing was saved.")).description());
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    // Clears txtAccountID too, so a second press finds no account and does not store again.
    ClearTextBoxes();
    LockAccountEntry();
    ui::info(QStringLiteral("Account updated"));
}

void frmAccounts::cmdDelete_Click()
{
    if (!mayDo("Delete"))
        return;
    try {
        if (txtAccountID->text().isEmpty()) {
            ui::info(QStringLiteral("No Account to delete."));
            return;
        }
        const qint64 id = txtAccountID->text().toLongLong();
        // Asked before the question, so that the clerk does not confirm a delete which is then
        // refused. The refusal arrives as an exception and is shown below.
        checkAccountMayBeDeleted(id);
        // Read again from the store, so the question names the customer as stored and not as
        // changed in the boxes without saving.
        const std::optional<AccountRecord> stored = loadAccount(id);
        if (!stored)
            throw db::noCurrentRecord();
        const QString question = QStringLiteral("Account Name: ") + stored->accountName +
                                 QStringLiteral("\nAddress: ") + stored->address +
                                 QStringLiteral("\nAccount Group: ") + stored->accountsGroupName +
                                 QStringLiteral("\nAre you sure you want to Delete this Contact?");
        // Any answer but Yes leaves the customer on screen, unsaved changes included.
        if (ui::message(question, ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return;
        // Takes the id read before the question, the same one that was checked and shown.
        deleteAccount(data::CurrentUserPosition, id);
    } catch (const platform::Refusal &r) {
        ui::showRefusal(r);
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    ClearTextBoxes();
    LockAccountEntry();
    ui::info(QStringLiteral("Account deleted."));
}

void frmAccounts::cmdClose_Click()
{
    m_form->closeOrCancel([this] { ClearTextBoxes(); });
}

// Runs at each activation of the window and reads again the list in which F3 was last pressed.
// After F3 in the category list and then in the delivery mode list, PendingRefresh is 4 and only
// the delivery modes are refreshed; a value other than 3 or 4 refreshes nothing.
void frmAccounts::Form_Activate()
{
    QComboBox *list = PendingRefresh == 3   ? cboCategoryName
                      : PendingRefresh == 4 ? cboDeliveryModeName
                                            : nullptr;
    if (!list)
        return;
    // PendingRefresh stays set: the list is read again at every return.
    refillAfterF3(
        list,
        [this, list] {
            // Goes by the list chosen above and not by PendingRefresh, so the box handed to
            // refillAfterF3 and the one filled here are the same.
            if (list == cboCategoryName)
                fillCategoryList();
            else
                fillDeliveryModeList();
        },
        m_focusAfterF3);
}

frmAccounts::~frmAccounts()
{
    // Has to happen before the QWidget destructor deletes the child controls that were registered
    // with m_form.
    m_form->release();
}
