/*
 * Builds and runs one window with two uses: making a new company, or editing the details of the
 * one that is open. The constructor lays out the widgets, connects them and fills in defaults,
 * which leaves the window ready to create; ModifyFields then turns it into the details editor. The
 * caption of cmdAdd records which use is active, and the add, close and field-gathering code
 * branches on it. Both uses check the name and the financial year, collect the input through
 * fields and pass it to the companies functions. A failed creation or save is reported and leaves
 * the window open.
 */
#include "companies/frmCreateCompany.h"
#include "platform/core/Refusal.h"

#include "companies/CompanyDetails.h"
#include "companies/CompanyLists.h"
#include "companies/CompanyStore.h"
#include "companies/Windows.h"
#include "data/CompanyRecord.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/TextHelpers.h"
#include "platform/core/FileOps.h"
#include "platform/core/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These captions are also the window's state: isDetailsMode compares the button's text with
// SaveCaption, so the two must stay different and no other code may reword the button.
const QString CreateCaption = QStringLiteral("&Create Company");
const QString SaveCaption = QStringLiteral("&Save Company Info");

// Digits, punctuation and letters of scripts without case do not count as lower case, so "123" or
// an empty text gives false and properUnlessCapitals returns it untouched.
bool hasLowerCase(const QString &text)
{
    for (const QChar c : text)
        if (c.isLower())
            return true;
    return false;
}

// Proper case, unless the text holds no lower-case letter (typed in capitals on purpose).
QString properUnlessCapitals(const QString &text)
{
    return hasLowerCase(text) ? data::ProperCase(text) : text;
}

QDate sameDayInYear(const QDate &date, int year)
{
    // The day is cut to the length of the target month, since QDate(2025, 2, 29) would be invalid.
    // 29-02-2024 moved to 2025 takes min(29, 28) and becomes 28-02-2025, while 31-03 stays 31-03
    // in any year.
    const int day = std::min(date.day(), QDate(year, date.month(), 1).daysInMonth());
    return QDate(year, date.month(), day);
}

// Hands back the titled box and points `form` at the layout just installed on it, so the caller's
// next addRow calls land inside this box.
QGroupBox *section(const QString &title, QFormLayout *&form, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    form = new QFormLayout(box);
    return box;
}

} // namespace

// The order of the last three calls matters: wireWindow connects widgets that buildWindow makes,
// and Form_Load fills in the default user name and password that buildWindow has read.
frmCreateCompany::frmCreateCompany(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCreateCompany"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Titled, true});
    // Qt deletes the window once a close is accepted, so a pointer to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    wireWindow();
    Form_Load();
}

// The inputs are created with the window as parent, but adding one to a group's form layout moves
// it under that group box. Positions inside a group are therefore not window positions, and hiding
// a group hides its inputs too.
void frmCreateCompany::buildWindow()
{
    lblHeader = new QLabel(QStringLiteral("Create a New Company"), this);
    QFont headerFont = lblHeader->font();
    headerFont.setPointSizeF(16);
    headerFont.setBold(true);
    lblHeader->setFont(headerFont);
    lblPath = new QLabel(this);

    // Installing the filter here is what lets eventFilter see the keys and focus changes of a text
    // box; without it there would be no character count, password masking or selection on focus.
    auto line = [this](int maxLength = 255) {
        auto *e = new QLineEdit(this);
        e->setMaxLength(maxLength);
        e->installEventFilter(this);
        return e;
    };
    auto combo = [this](bool editable) {
        auto *c = new QComboBox(this);
        c->setEditable(editable);
        // A combo has a line edit only once it is editable, so this follows setEditable. Qt's own
        // completer is removed so that it does not work on the text alongside ComboTypeAhead in
        // the state box, and NoInsert keeps Enter from adding typed text to the list.
        if (editable) {
            c->setCompleter(nullptr);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->lineEdit()->setMaxLength(255);
            // Keys reach the combo first and then its text box; both are watched.
            c->lineEdit()->installEventFilter(this);
        }
        c->installEventFilter(this);
        return c;
    };
    txtCompanyName = line();
    txtAddress = line();
    txtAddress2 = line();
    txtCity = line();
    txtPinCode = line();
    cboCountry = combo(false);
    cboCountry->addItems(companies::countryEntries());
    cboState = combo(true);
    cboState->addItems(companies::stateNames());
    txtSubName = line();
    cboDistt = combo(true);
    cboDistt->addItems(companies::stateNames());
    txtMobile = line();
    txtPhone = line();
    txtEmail = line();
    txtWebsite = line();
    txtTechnicianName = line();
    txtGSTNo = line();
    txtITPAN = line();
    auto dateBox = [this](const QDate &d) {
        auto *e = new QDateEdit(d, this);
        e->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        e->setCalendarPopup(true);
        e->setToolTip(QStringLiteral("Click to Choose Date"));
        e->installEventFilter(this);
        return e;
    };
    // A new shop's books start in the year it is in, so its first bills fall within it.
    const companies::YearBounds thisYear = companies::financialYearHolding(QDate::currentDate());
    // Both dates are set before wireWindow connects dateChanged, so startDateChanged does not run
    // here and the end date stays as financialYearHolding gave it.
    dtpStartDate = dateBox(thisYear.start);
    dtpEndDate = dateBox(thisYear.end);
    txtInstalledBy = line();
    txtInstalledByMobile = line();
    txtUserName = line(15);
    txtPassword = line(15);
    // The tip belongs to no layout: showCharacterCount places it by hand under the field in use,
    // and it stays hidden until then.
    lblTip = new QLabel(this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setAutoFillBackground(true);
    lblTip->setFrameShape(QFrame::Box);
    lblTip->hide();

    data::installKeyFilter(txtCompanyName, data::KeyPressNoQuotes);

    cmdAdd = new QPushButton(CreateCaption, this);
    cmdClose = new QPushButton(QStringLiteral("&No Thanks, Close this"), this);

    // One pointer serves all the groups. Each call of section aims it at the new group's layout,
    // so a group's rows must be added before the next section is made.
    QFormLayout *f = nullptr;
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Enter Name of Company / Firm / Organization "), txtCompanyName);
    QGroupBox *address = section(QStringLiteral(" Address Details"), f, this);
    f->addRow(QStringLiteral("Address Line 1"), txtAddress);
    f->addRow(QStringLiteral("Address Line 2"), txtAddress2);
    f->addRow(QStringLiteral("City"), txtCity);
    f->addRow(QStringLiteral("Pin Code"), txtPinCode);
    QGroupBox *area = section(QStringLiteral(" Area Details"), f, this);
    f->addRow(QStringLiteral("Country {ISD}"), cboCountry);
    f->addRow(QStringLiteral("State"), cboState);
    f->addRow(QStringLiteral("State Code"), txtSubName);
    f->addRow(QStringLiteral("Distt"), cboDistt);
    QGroupBox *contact = section(QStringLiteral(" Contact Details"), f, this);
    f->addRow(QStringLiteral("Mobile"), txtMobile);
    f->addRow(QStringLiteral("Whatsapp"), txtPhone);
    f->addRow(QStringLiteral("Email"), txtEmail);
    f->addRow(QStringLiteral("Website"), txtWebsite);
    f->addRow(QStringLiteral("Contact Person"), txtTechnicianName);
    QGroupBox *tax = section(QStringLiteral(" Taxation Details"), f, this);
    f->addRow(QStringLiteral("Tax No.\n(GST/VAT No.)"), txtGSTNo);
    f->addRow(QStringLiteral("PAN No."), txtITPAN);
    QGroupBox *year = section(QStringLiteral(" Financial Year Date Range"), f, this);
    f->addRow(QStringLiteral("Financial Year Starting Date"), dtpStartDate);
    f->addRow(QStringLiteral("Financial Year Will Close On"), dtpEndDate);
    QGroupBox *install = section(QStringLiteral(" Software Installation Details"), f, this);
    f->addRow(new QLabel(QStringLiteral("if you are not sure, leave these fields blank"), install));
    f->addRow(QStringLiteral("Guidance and Training Engineer Name"), txtInstalledBy);
    f->addRow(QStringLiteral("Guidance and Training Engineer Contact No."), txtInstalledByMobile);
    fraSuperUser = section(QStringLiteral(" Make a Super User for this company"), f, this);
    // Kept in members because they are needed again: Form_Load puts them in the boxes, and create
    // compares the typed values with them to decide what its closing message says.
    m_defaultUser = platform::Settings::defaultUserName();
    m_defaultPassword = platform::Settings::defaultPassword();
    // The two-argument arg fills both places in one pass, so a user name that happened to contain
    // %2 would not be replaced again.
    f->addRow(new QLabel(QStringLiteral("By default the user name is %1 and the password is %2.")
                             .arg(m_defaultUser, m_defaultPassword),
                         fraSuperUser));
    f->addRow(QStringLiteral("User Name:"), txtUserName);
    f->addRow(QStringLiteral("Password:"), txtPassword);

    auto *left = new QVBoxLayout;
    left->addWidget(address);
    left->addWidget(area);
    left->addWidget(contact);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(tax);
    right->addWidget(year);
    right->addWidget(install);
    right->addWidget(fraSuperUser);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(lblPath);
    layout->addLayout(top);
    layout->addLayout(columns);
    layout->addLayout(buttons);
}

void frmCreateCompany::wireWindow()
{
    // Enter moves from field to field; the name and the state are tidied first.
    auto *entry = new ui::EntryForm(this);
    // The fields are registered in the order they are laid out, the left column and then the
    // right. A new input has to be added here as well to take part in the Enter handling.
    for (QWidget *w : std::initializer_list<QWidget *>{
             txtCompanyName, txtAddress,   txtAddress2, txtCity,           txtPinCode,
             cboCountry,     cboState,     txtSubName,  cboDistt,          txtMobile,
             txtPhone,       txtEmail,     txtWebsite,  txtTechnicianName, txtGSTNo,
             txtITPAN,       dtpStartDate, dtpEndDate,  txtInstalledBy,    txtInstalledByMobile,
             txtUserName,    txtPassword})
        entry->addField(w);
    // "sharma traders" goes through ProperCase, while "ABC LTD" holds no lower-case letter and is
    // put back as typed.
    entry->onEnter(txtCompanyName, [this] {
        txtCompanyName->setText(properUnlessCapitals(txtCompanyName->text()));
        return true;
    });
    entry->onEnter(cboState, [this] {
        const QString state = properUnlessCapitals(cboState->currentText());
        // setEditText fires editTextChanged, which is connected below to ComboTypeAhead. The flag
        // is up just for this call, to mark the change as coming from code and not from typing.
        data::ComboTypeAheadBusy = true;
        cboState->setEditText(state);
        data::ComboTypeAheadBusy = false;
        // Only an empty code box is filled from the state, so a code typed by hand or loaded from
        // the company survives Enter on the state.
        if (!state.isEmpty() && txtSubName->text().isEmpty())
            txtSubName->setText(data::StateCode(state));
        return true;
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(dtpStartDate, &QDateEdit::dateChanged, this, [this] { startDateChanged(); });
    connect(cboState, &QComboBox::editTextChanged, this,
            [this] { data::ComboTypeAhead(cboState); });
}

// Runs from the constructor in both uses; for the details editor ModifyFields later writes the
// stored values over what is left here.
void frmCreateCompany::Form_Load()
{
    for (QLineEdit *e : {txtCompanyName, txtAddress, txtAddress2, txtCity, txtPinCode, txtSubName,
                         txtMobile, txtPhone, txtEmail, txtWebsite, txtTechnicianName, txtGSTNo,
                         txtITPAN, txtInstalledBy, txtInstalledByMobile, txtUserName, txtPassword})
        e->clear();
    cboState->setEditText(QString());
    cboDistt->setEditText(QString());
    // A DbError skips the rest of the block, so the user name and password boxes may stay empty,
    // and cmdAdd_Click then asks for them before creating.
    try {
        // An empty or missing data path stands for the application folder, as it does for
        // the start screen.
        const QVariant stored = companies::storedDataPath();
        // The stored value is kept as it is and handed to createCompany later; creationRoot
        // resolves it here for the label alone.
        m_dataPath = stored.isNull() ? QString() : stored.toString();
        lblPath->setText(QStringLiteral("Current Database Path = ") +
                         QDir::toNativeSeparators(companies::creationRoot(m_dataPath)));
        txtUserName->setText(m_defaultUser);
        txtPassword->setText(m_defaultPassword);
        m_companyNumber = companies::NextCompanyId();
        fraSuperUser->show();
        cboCountry->setCurrentIndex(companies::DefaultCountryIndex);
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
    }
}

// ModifyFields is the one place that sets SaveCaption, and nothing sets the other caption back, so
// a window that has become the details editor remains one.
bool frmCreateCompany::isDetailsMode() const
{
    return cmdAdd->text() == SaveCaption;
}

// Reads the widgets as they stand and checks nothing itself; cmdAdd_Click does the checks before
// it lets create or saveDetails call this.
companies::CompanyFields frmCreateCompany::fields() const
{
    companies::CompanyFields f;
    f.CompanyName = txtCompanyName->text();
    f.Address = txtAddress->text();
    f.Address2 = txtAddress2->text();
    f.City = txtCity->text();
    f.Pincode = txtPinCode->text();
    f.State = cboState->currentText();
    f.StateCode = txtSubName->text();
    f.Distt = cboDistt->currentText();
    // The area has no input in this window. In details mode the value loaded by ModifyFields is
    // passed back so that saving does not blank it; a new company gets an empty one.
    f.Area = isDetailsMode() ? m_area : QString();
    f.Mobile = txtMobile->text();
    f.phone = txtPhone->text();
    f.email = txtEmail->text();
    f.WebSite = txtWebsite->text();
    f.ContactPerson = txtTechnicianName->text();
    f.GSTNo = txtGSTNo->text();
    f.ITPAN = txtITPAN->text();
    f.InstalledBy = txtInstalledBy->text();
    f.InstalledByMobile = txtInstalledByMobile->text();
    // currentIndex is -1 when no country is selected; that becomes 0, the first entry, so the
    // index is never negative.
    f.CountryIndex = std::max(0, cboCountry->currentIndex());
    f.StartDate = dtpStartDate->date();
    f.EndDate = dtpEndDate->date();
    return f;
}

// The checks stop at the first failure and move the focus to the input concerned, so the user
// deals with one message at a time.
void frmCreateCompany::cmdAdd_Click()
{
    if (txtCompanyName->text().isEmpty()) {
        ui::message(QStringLiteral("Fill up Company Name"), ui::Buttons::Ok, ui::Icon::Information,
                    QString(), this);
        txtCompanyName->setFocus();
        return;
    }
    // checkFinancialYear has no result to test: it returns when the dates are acceptable and
    // throws a Refusal when they are not.
    try {
        companies::checkFinancialYear(dtpStartDate->date(), dtpEndDate->date());
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        dtpEndDate->setFocus();
        return;
    }
    // The branch comes before the user name and password checks because those boxes matter only
    // for a new company. In details mode their group is hidden, so the user could not answer a
    // complaint about them.
    if (isDetailsMode()) {
        saveDetails();
        return;
    }
    if (txtUserName->text().isEmpty()) {
        ui::message(QStringLiteral("Fill up user name."), ui::Buttons::Ok, ui::Icon::Information,
                    QString(), this);
        txtUserName->setFocus();
        return;
    }
    if (txtPassword->text().isEmpty()) {
        ui::message(QStringLiteral("Fill up Password."), ui::Buttons::Ok, ui::Icon::Information,
                    QString(), this);
        txtPassword->setFocus();
        return;
    }
    create();
}

// Success moves on to the login window and closes this one. Each failure returns early, with the
// window still open and the input as typed, so the user can correct it and try again.
void frmCreateCompany::create()
{
    // Checked before anything is made, so a missing template leaves no empty folder.
    if (!QFileInfo(data::templateFile()).isFile()) {
        ui::message(QStringLiteral("mstdb.mst File does not exist at \n") +
                        QDir::toNativeSeparators(data::templateFile()),
                    ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return;
    }
    const bool defaults =
        txtUserName->text() == m_defaultUser && txtPassword->text() == m_defaultPassword;
    try {
        // The handlers run from particular to general. C++ takes the first one that matches, so
        // the std::exception handler has to stay last or it would also catch any type derived from
        // it.
        const companies::CreatedCompany created = companies::createCompany(
            fields(), m_dataPath, txtUserName->text(), txtPassword->text());
        m_companyNumber = created.companyNumber;
    } catch (const platform::Refusal &refusal) {
        refuseGstin(refusal);
        return;
    } catch (const companies::OpenFailure &e) {
        ui::informationMessageBox(e.number(), e.description());
        return;
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
        return;
    } catch (const std::exception &e) {
        // A plain std::exception carries no error number, so the path and file access number is
        // supplied here to give infoBox the same kind of input as the other failures.
        ui::infoBox(platform::fileerr::PathFileAccess, QString::fromLocal8Bit(e.what()), this);
        return;
    }

    QString text = QStringLiteral("New Company has been successfully created.\n\nIn the next "
                                  "screen you will be prompted to login to the company");
    if (defaults)
        text += QStringLiteral("\n\nBy Default: Username = ") + m_defaultUser +
                QStringLiteral("   Password  =  ") + m_defaultPassword +
                QStringLiteral(" is given");
    ui::message(text, ui::Buttons::Ok, ui::Icon::Information,
                QStringLiteral("Company Created Successfully"), this);

    ui::closeWindow(ui::openSingleWindow(QStringLiteral("frmCompanyMaster")));
    data::OpenCompanyDatabase();
    ui::openWindow(QStringLiteral("frmLogin"));
    // Closing comes last because it may delete this object, after which no member can be used.
    ui::closeWindow(this);
}

// Loads the company row, then the financial year, and switches the mode only at the end. An
// exception on the way therefore leaves the caption unchanged, and showCompanyDetails discards the
// half-filled window.
void frmCreateCompany::ModifyFields()
{
    if (!data::OpenCompanyDatabase())
        throw companies::AlreadyReported{};
    const data::CompanyRecord company = data::loadCompanyRecord();
    if (company.Found) {
        // The pointers refer to members of `company`, which outlives the loop. A null column is
        // skipped, and its box stays empty as Form_Load left it.
        const std::pair<const QString *, QLineEdit *> boxes[] = {
            {&company.CompanyName, txtCompanyName},
            {&company.Address, txtAddress},
            {&company.Address2, txtAddress2},
            {&company.City, txtCity},
            {&company.phone, txtPhone},
            {&company.Mobile, txtMobile},
            {&company.email, txtEmail},
            {&company.WebSite, txtWebsite},
            {&company.GSTNo, txtGSTNo},
            {&company.ITPAN, txtITPAN},
            {&company.ContactPerson, txtTechnicianName},
            {&company.Pincode, txtPinCode}};
        for (const auto &[value, box] : boxes)
            if (!value->isNull())
                box->setText(*value);
        if (!company.State.isNull())
            cboState->setEditText(company.State);
        if (!company.StateCode.isNull())
            txtSubName->setText(company.StateCode);
        if (!company.Distt.isNull())
            cboDistt->setEditText(company.Distt);
        m_area = company.Area.isNull() ? QString() : company.Area;
        if (!company.InstalledBy.isNull())
            txtInstalledBy->setText(company.InstalledBy);
        if (!company.InstalledByMobile.isNull())
            txtInstalledByMobile->setText(company.InstalledByMobile);
        if (company.CountryIndex) {
            // An index outside the list, such as -1 or one equal to count(), is ignored and the
            // country set by Form_Load stays selected.
            const int index = *company.CountryIndex;
            if (index >= 0 && index < cboCountry->count())
                cboCountry->setCurrentIndex(index);
        }
    }
    const db::Recordset year = companies::financialYearRow();
    // The start must be set before the end, because changing it runs startDateChanged. For a
    // stored year of 01-04-2023 to 30-09-2023, the start puts the end box in 2024 and the next
    // step restores 30-09-2023; the other way round, 30-09-2024 would remain.
    if (!year.isEmpty()) {
        if (!year.isNull(QStringLiteral("StartDate")))
            dtpStartDate->setDate(year.date(QStringLiteral("StartDate")));
        // The end date as stored, not moved by the start date's change.
        if (!year.isNull(QStringLiteral("EndDate")))
            dtpEndDate->setDate(year.date(QStringLiteral("EndDate")));
    }
    cmdAdd->setText(SaveCaption);
    fraSuperUser->hide();
    // Installer details that are already stored can be read but not altered; a box that came up
    // empty stays open for typing. This has to follow the loading above, since it judges by the
    // loaded text.
    txtInstalledBy->setReadOnly(!txtInstalledBy->text().isEmpty());
    txtInstalledByMobile->setReadOnly(!txtInstalledByMobile->text().isEmpty());
    lblPath->setText(QStringLiteral("Data Stored at : ") +
                     QDir::toNativeSeparators(data::DataPath));
}

void frmCreateCompany::saveDetails()
{
    // One exception type covers two kinds of refusal, so they are told apart by their text. The
    // handler rebuilds the missing-right sentence with noRightText and needs an exact match, so
    // both sides must name the same right.
    try {
        companies::saveCompanyInfo(data::CompanyDb(), data::CurrentUserPosition, fields());
    } catch (const platform::Refusal &refusal) {
        // The right taken away since the window opened, else the GSTIN.
        if (refusal.text == data::noRightText(data::rights::MyInfo, data::rights::View))
            ui::showRefusal(refusal, this);
        else
            refuseGstin(refusal);
        return;
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
        return;
    }
    ui::message(QStringLiteral("Company Info Saved successfully"), ui::Buttons::Ok, ui::Icon::None,
                QString(), this);
    ui::closeWindow(this);
}

void frmCreateCompany::refuseGstin(const platform::Refusal &refusal)
{
    // The year was checked before: what the save refuses is the GSTIN.
    ui::showRefusal(refusal, this);
    txtGSTNo->setFocus();
    // With the whole number selected, the next key typed replaces it.
    txtGSTNo->selectAll();
}

void frmCreateCompany::cmdClose_Click()
{
    // Giving up on a new company leads back to the company list. The details editor works over a
    // company that is already open, so it just closes.
    if (!isDetailsMode())
        ui::openWindow(QStringLiteral("frmCompanyMaster"));
    ui::closeWindow(this);
}

// The end date keeps its own day and month and takes the year after the start's. With an end of
// 31-03-2025, moving the start to 01-04-2025 gives 31-03-2026.
void frmCreateCompany::startDateChanged()
{
    dtpEndDate->setDate(sameDayInYear(dtpEndDate->date(), dtpStartDate->date().year() + 1));
}

void frmCreateCompany::showCharacterCount(QLineEdit *field)
{
    // size() counts UTF-16 units, spaces included, which equals the number of characters for
    // ordinary letters and digits.
    lblTip->setText(QStringLiteral("No. of Characters = %1").arg(field->text().size()));
    // The field sits inside a group box while the tip is a child of the window, so the field's
    // lower left corner is mapped to window coordinates. mapTo needs the window to be an ancestor
    // of the field.
    const QPoint below = field->mapTo(this, QPoint(0, field->height()));
    // The height comes from sizeHint, so the text has to be set first.
    lblTip->setGeometry(below.x(), below.y(), field->width(), lblTip->sizeHint().height());
    lblTip->show();
    lblTip->raise();
}

// Reacts to events of the watched inputs before they handle them, and swallows none.
bool frmCreateCompany::eventFilter(QObject *watched, QEvent *event)
{
    // These four are all line edits, which is what makes the cast in the key release case valid.
    const bool counted =
        watched == txtMobile || watched == txtPhone || watched == txtGSTNo || watched == txtITPAN;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool state = watched == cboState || watched == cboState->lineEdit();
        // The filter runs before the key changes the text, so the flag is already up when the
        // deletion fires editTextChanged and ComboTypeAhead is called.
        if (state && (key == Qt::Key_Delete || key == Qt::Key_Backspace))
            data::ComboTypeAheadBusy = true;
        break;
    }
    case QEvent::KeyRelease:
        if (counted)
            showCharacterCount(static_cast<QLineEdit *>(watched));
        // The box shows its text until the first key released in it and is masked from then on;
        // the flag limits the switch to one time.
        if (watched == txtPassword && !m_passwordMasked) {
            m_passwordMasked = true;
            txtPassword->setEchoMode(QLineEdit::Password);
        }
        break;
    case QEvent::FocusIn:
        if (watched == txtUserName || watched == txtPassword) {
            auto *box = static_cast<QLineEdit *>(watched);
            // Queued so that it runs after the current event is finished. On a mouse click, the
            // press that follows the focus change would otherwise place the cursor and undo the
            // selection.
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
        break;
    case QEvent::FocusOut:
        if (counted)
            lblTip->hide();
        break;
    default:
        break;
    }
    // The base class returns false, so the event goes on to its input.
    return QWidget::eventFilter(watched, event);
}

namespace companies {

// Returns the shown window, or null when the details could not be loaded, in which case the user
// has already been told why. The window has no parent and deletes itself on closing, so the caller
// must not delete it or keep the pointer beyond that.
QWidget *showCompanyDetails()
{
    auto *window = new frmCreateCompany;
    try {
        window->ModifyFields();
    } catch (const AlreadyReported &) {
        // The window was never shown, so it has to be deleted by hand. No message follows, since
        // AlreadyReported means that one was given.
        delete window;
        return nullptr;
    } catch (const db::DbError &e) {
        delete window;
        ui::errorBox(e.number(), e.description());
        return nullptr;
    }
    ui::showWindow(window);
    return window;
}

} // namespace companies
