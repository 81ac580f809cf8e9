/*
 * Edits five columns of the open company's row and runs two maintenance jobs on its data. The
 * table Bindings ties a caption and a record field to each box by position, and loading and saving
 * both walk it with the same index. An update reads the row afresh, checks the GST number, copies
 * the boxes over it, saves, and then fills the boxes again from the database. The two maintenance
 * buttons leave the boxes alone.
 */
#include "companies/frmCompany.h"

#include "companies/CompanyDetails.h"
#include "companies/Windows.h"
#include "data/CompanyRecord.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Lookups.h"
#include "data/RecordValues.h"
#include "data/TaxCodes.h"
#include "data/TextHelpers.h"
#include "platform/core/FileOps.h"
#include "platform/db/Rows.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Serves as the window title and as the title of the message boxes in cmdUpdate_Click.
const QString Caption = QStringLiteral("Company Information");

// The five boxes and their columns. The box labelled "City" keeps the second address
// line and the one labelled "Mobile No." the City column, which the bill heading prints
// on its fourth line; the GST number is the company's GSTNo.
struct Binding
{
    // Pairs a caption with a pointer to a member of the record, so one loop can read or write a
    // different field on each pass.
    const char *label;
    QString data::CompanyRecord::*field;
};
// The order must match the lists of boxes in buildWindow, LoadCompanyFields and cmdUpdate_Click,
// whose loops run to a fixed 5. Index 2, for example, joins the caption "City", the field Address2
// and txtAddress2, while index 3 joins "Mobile No.", the field City and txtCity. A row moved in
// one list alone would save text into the wrong column.
const Binding Bindings[] = {{"Company Name", &data::CompanyRecord::CompanyName},
                            {"Address", &data::CompanyRecord::Address},
                            {"City", &data::CompanyRecord::Address2},
                            {"Mobile No.", &data::CompanyRecord::City},
                            {"GST No.", &data::CompanyRecord::GSTNo}};

} // namespace

// The three steps depend on their order: wireWindow uses the widgets buildWindow creates, and
// Form_Load writes into the boxes.
frmCompany::frmCompany(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCompany"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Titled, false});
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption);
    buildWindow();
    wireWindow();
    Form_Load();
}

void frmCompany::buildWindow()
{
    auto *heading = new QLabel(QStringLiteral("COMPANY INFO"), this);
    // Holds the addresses of the member pointers, so the loop can create each box and set the
    // member in one go.
    QLineEdit **boxes[] = {&txtCompanyName, &txtAddress, &txtAddress2, &txtCity, &txtGSTNo};
    auto *form = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        *boxes[i] = new QLineEdit(this);
        form->addRow(QString::fromLatin1(Bindings[i].label), *boxes[i]);
    }

    cmdUpdate = new QPushButton(QStringLiteral("&Update"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdTags = new QPushButton(QStringLiteral("Update Tags"), this);
    Command1 = new QPushButton(QStringLiteral("Refresh Details"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdUpdate, cmdClose, cmdTags, Command1})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void frmCompany::wireWindow()
{
    // This filter is put on the company name alone; the other four boxes take quotes as typed.
    data::installKeyFilter(txtCompanyName, data::KeyPressNoQuotes);
    // Enter moves from box to box.
    auto *entry = new ui::EntryForm(this);
    for (QLineEdit *box : {txtCompanyName, txtAddress, txtAddress2, txtCity, txtGSTNo})
        entry->addField(box);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { ui::closeWindow(this); });
    connect(cmdTags, &QPushButton::clicked, this, [this] { cmdTags_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// Clears before opening, so the boxes are empty if the database does not open.
void frmCompany::Form_Load()
{
    ClearCompanyFields();
    if (data::OpenCompanyDatabase())
        LoadCompanyFields();
}

void frmCompany::ClearCompanyFields()
{
    for (QLineEdit *box : {txtCompanyName, txtAddress, txtAddress2, txtCity, txtGSTNo})
        box->clear();
}

// Runs at the start and again after an update. A missing row is raised as an error rather than
// shown as five empty boxes, which would look like a company with no details.
void frmCompany::LoadCompanyFields()
{
    try {
        const data::CompanyRecord company = data::loadCompanyRecord();
        if (!company.Found)
            throw db::noCurrentRecord();
        QLineEdit *boxes[] = {txtCompanyName, txtAddress, txtAddress2, txtCity, txtGSTNo};
        // A Null column shows as an empty box.
        for (int i = 0; i < 5; ++i)
            boxes[i]->setText(company.*Bindings[i].field);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description(), false, this);
    }
}

void frmCompany::cmdUpdate_Click()
{
    if (txtCompanyName->text().isEmpty()) {
        ui::message(QStringLiteral("Fill up Company Name"), ui::Buttons::Ok, ui::Icon::Information,
                    Caption, this);
        txtCompanyName->setFocus();
        return;
    }
    try {
        // The row is loaded again instead of being built from the boxes, so fields without a box
        // keep their present values in the record that is saved.
        data::CompanyRecord company = data::loadCompanyRecord();
        if (!company.Found)
            throw db::noCurrentRecord();
        // Has to come before the loop: company.GSTNo still holds the stored number here, and the
        // loop overwrites it with the text of the box.
        data::checkGstinChange(company.GSTNo, txtGSTNo->text());
        QLineEdit *boxes[] = {txtCompanyName, txtAddress, txtAddress2, txtCity, txtGSTNo};
        for (int i = 0; i < 5; ++i)
            company.*Bindings[i].field = data::record::entered(boxes[i]->text());
        // Replaces the plain text the loop has just put into GSTNo with the form in which the
        // number is stored. Placed before the loop, it would be overwritten.
        company.GSTNo = data::record::entered(data::gstinAsStored(txtGSTNo->text()));
        data::saveCompanyRecord(data::CompanyDb(), company);
    } catch (const platform::Refusal &refusal) {
        // A refusal returns without reloading, so the other boxes keep what was typed. The GST
        // number is selected, ready to be typed over.
        ui::showRefusal(refusal, this);
        txtGSTNo->setFocus();
        txtGSTNo->selectAll();
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description(), false, this);
        return;
    }
    // Reading the row back shows what was really stored, such as the GST number in its stored
    // form, instead of what was typed.
    ClearCompanyFields();
    LoadCompanyFields();
    ui::message(QStringLiteral("Company Updated"), ui::Buttons::Ok, ui::Icon::Information, Caption,
                this);
}

// Works on the database and not on the boxes, so an edit that has not been saved with Update stays
// unsaved. OK is shown only if no error was thrown.
void frmCompany::cmdTags_Click()
{
    try {
        companies::UpdateTags();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description(), false, this);
        return;
    }
    ui::message(QStringLiteral("OK"), ui::Buttons::Ok, ui::Icon::None, QString(), this);
}

// Follows the same pattern as cmdTags_Click: an error is shown and ends the method before the OK
// message.
void frmCompany::Command1_Click()
{
    try {
        companies::RefreshDetails();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description(), false, this);
        return;
    }
    ui::message(QStringLiteral("OK"), ui::Buttons::Ok, ui::Icon::None, QString(), this);
}
