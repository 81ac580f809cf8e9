#include "admin/frmOptions.h"

#include "admin/Options.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/TextHelpers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString OptionsCaption = QStringLiteral("OPTIONS");
const QDate StartDate(2018, 4, 1);
const char LoadedText[] = "loadedText"; // as stored
const char ShownText[] = "shownText";   // as the box shows it

QPlainTextEdit *multiLineBox(int maxLength = 0)
{
    auto *e = new QPlainTextEdit;
    e->setFixedHeight(48);
    if (maxLength > 0) {
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e, maxLength] {
            const QString t = e->toPlainText();
            if (t.size() > maxLength) {
                e->setPlainText(t.left(maxLength));
                e->moveCursor(QTextCursor::End);
            }
        });
    }
    return e;
}

QLabel *link(const QString &text)
{
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

// The number a box's text begins with, 0 when it begins with none.
double leadingNumber(const QString &text)
{
    return data::NumOrZero(text);
}

} // namespace

frmOptions::frmOptions(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Titled, true});
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(OptionsCaption);
    buildWindow();
    bindColumns();
    (new ui::EntryForm(this))->addAllControls();
    Form_Load();
}

void frmOptions::buildWindow()
{
    txtON1 = ui::textBox(nullptr, "txtON1", 0);
    cboDefaultSearch = ui::dropDownList(
        nullptr, "cboDefaultSearch",
        {QStringLiteral("AccountName"), QStringLiteral("Address"), QStringLiteral("Area"),
         QStringLiteral("City"), QStringLiteral("Phone"), QStringLiteral("Mobile1"),
         QStringLiteral("Mobile2"), QStringLiteral("Remarks"), QStringLiteral("Occupation"),
         QStringLiteral("CategoryName")});
    txtBillFooter2 = ui::textBox(nullptr, "txtBillFooter2", 0);
    data::installKeyFilter(txtBillFooter2, data::KeyPressDecimal);
    txtServiceTaxPercentage = ui::textBox(nullptr, "txtServiceTaxPercentage", 0);
    cboBillFooter3 = ui::dropDownList(
        nullptr, "cboBillFooter3",
        {QStringLiteral("ItemName"), QStringLiteral("ItemShortName"), QStringLiteral("Both")});
    chkPrint = new QCheckBox(QStringLiteral("Print Order Directly to Printer (No Preview)"));
    chkShowJobs = new QCheckBox(QStringLiteral("Show Jobs for Selected item Only"));
    chkManually = new QCheckBox(QStringLiteral("Enter Remarks and Color Manually"));
    chkSundayOff = new QCheckBox(QStringLiteral("Sunday Off (No Delivery On Sunday)"));
    cboCreateCustomer =
        ui::dropDownList(nullptr, "cboCreateCustomer",
                         {QStringLiteral("Dont Create"), QStringLiteral("Create Without Asking"),
                          QStringLiteral("Ask me before creating")});
    cboJobNamePrint =
        ui::dropDownList(nullptr, "cboJobNamePrint",
                         {QStringLiteral("Short Name (Prefered) Otherwise Full Name"),
                          QStringLiteral("Short Name Only"), QStringLiteral("Full Name Only"),
                          QStringLiteral("Leave it Blank")});
    cboPrintSettings = ui::dropDownList(
        nullptr, "cboPrintSettings",
        {QStringLiteral("Always Ask me to Print What"), QStringLiteral("Print Bill Directly"),
         QStringLiteral("Print Slip Directly"), QStringLiteral("Print Tags"),
         QStringLiteral("Print Bill + Tags in One Shot"),
         QStringLiteral("Print Slip + Tags in One Shot"),
         QStringLiteral("Print 2 Copies of Bill")});
    chkPersonalAccounts = new QCheckBox(QStringLiteral("Personal Accounts Integration"));
    cboReceipt = ui::dropDownList(
        nullptr, "cboReceipt",
        {QStringLiteral("Dont Print Receipts"), QStringLiteral("Ask me then Print"),
         QStringLiteral("Ask Me Then Preview"), QStringLiteral("Print Directly"),
         QStringLiteral("Print 2 Copies of Receipt"),
         QStringLiteral("Show Print, Email, Whatsapp Options")});
    chkQuickDelivery = new QCheckBox(QStringLiteral("Quick Delivery using Barcodes"));
    chkGSTEnabled = new QCheckBox(QStringLiteral("GST Enabled"));
    chkDiscountBeforeTax = new QCheckBox(QStringLiteral("Discount Before Tax in Order"));
    chkInclusive = new QCheckBox(QStringLiteral("GST Inclusive "));
    chkReset = new QCheckBox(QStringLiteral("Reset Delivery Receipt No. With Effect From"));
    dtpDate = new QDateEdit(StartDate);
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setToolTip(QStringLiteral("Click to Choose Start Date"));

    auto *left = new QGroupBox;
    auto *leftForm = new QFormLayout(left);
    leftForm->addRow(QStringLiteral("No of days from Order Booking Date to Delivery Date"), txtON1);
    leftForm->addRow(QStringLiteral("Search Customer by default on "), cboDefaultSearch);
    leftForm->addRow(QStringLiteral("Grace days for printing"), txtBillFooter2);
    leftForm->addRow(QStringLiteral("Service Tax %"), txtServiceTaxPercentage);
    leftForm->addRow(QStringLiteral("Search Items by Default on"), cboBillFooter3);
    leftForm->addRow(chkPrint);
    leftForm->addRow(chkShowJobs);
    leftForm->addRow(chkManually);
    leftForm->addRow(chkSundayOff);
    leftForm->addRow(QStringLiteral("Create Customers On the Spot At Order Time"),
                     cboCreateCustomer);
    leftForm->addRow(QStringLiteral("Print Jobs In Order Form"), cboJobNamePrint);
    leftForm->addRow(QStringLiteral("Order Form Print Settings"), cboPrintSettings);
    leftForm->addRow(chkPersonalAccounts);
    leftForm->addRow(QStringLiteral("Receipt Print Settings"), cboReceipt);
    leftForm->addRow(chkQuickDelivery);
    leftForm->addRow(chkGSTEnabled);
    leftForm->addRow(chkDiscountBeforeTax);
    leftForm->addRow(chkInclusive);
    leftForm->addRow(chkReset, dtpDate);

    cmdUpdate = new QPushButton(QStringLiteral("Update"));
    cmdClose = new QPushButton(QStringLiteral("X"));
    cmdClose->setToolTip(QStringLiteral("Close"));
    lblHowToConfigure = link(QStringLiteral("How to Configure"));
    txtSMSAPI = multiLineBox();
    txtPart2 = multiLineBox();
    txtPart3 = multiLineBox();
    chkSendOwner = new QCheckBox(QStringLiteral("Send user activity to owner via at mobile no."));
    txtOwnerMobileNo = multiLineBox(255);
    cboSearch = ui::dropDownList(nullptr, "cboSearch",
                                 {QStringLiteral("Order No."), QStringLiteral("Customer Name"),
                                  QStringLiteral("Area"), QStringLiteral("City"),
                                  QStringLiteral("House No."), QStringLiteral("Ward No."),
                                  QStringLiteral("Phone/Mob")});
    chkJobDetails = new QCheckBox(QStringLiteral("Show Jobs in Order Form List"));
    chkSkip = new QCheckBox(QStringLiteral("Skip On Series, Delivery Mode and Color"));

    auto *right = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    auto *heading = ui::headingLabel(OptionsCaption);
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(cmdUpdate);
    top->addWidget(cmdClose);
    right->addLayout(top);
    auto *sms = new QGroupBox(QStringLiteral("SMS API Settings"));
    auto *smsForm = new QFormLayout(sms);
    smsForm->addRow(QStringLiteral("SMS API"), lblHowToConfigure);
    smsForm->addRow(QStringLiteral("Part 1"), txtSMSAPI);
    smsForm->addRow(QStringLiteral("Part 2"), txtPart2);
    smsForm->addRow(QStringLiteral("Part 3"), txtPart3);
    smsForm->addRow(chkSendOwner, txtOwnerMobileNo);
    right->addWidget(sms);
    auto *rightForm = new QFormLayout;
    rightForm->addRow(QStringLiteral("In Delivery Search By Deault on"), cboSearch);
    rightForm->addRow(chkJobDetails);
    rightForm->addRow(chkSkip);
    right->addLayout(rightForm);
    right->addStretch();

    // The hidden group.
    fraHidden = new QGroupBox(this);
    fraHidden->setVisible(false);
    // The one-character boxes are never typed into; a longer stored text is carried whole.
    txtAllowRestrictedEntries = ui::textBox(nullptr, "txtAllowRestrictedEntries", 0);
    txtMaintainBillingDetails = ui::textBox(nullptr, "txtMaintainBillingDetails", 0);
    txtAskForBillPrinting = ui::textBox(nullptr, "txtAskForBillPrinting", 0);
    txtPrintCompanyName = ui::textBox(nullptr, "txtPrintCompanyName", 0);
    txtPartyLastPrice = ui::textBox(nullptr, "txtPartyLastPrice", 0);
    for (QLineEdit *e : {txtAllowRestrictedEntries, txtMaintainBillingDetails,
                         txtAskForBillPrinting, txtPrintCompanyName})
        data::installKeyFilter(e, data::KeyPressYesNo);
    cboItemValuationPrice = ui::dropDownList(
        nullptr, "cboItemValuationPrice",
        {QStringLiteral("SelfVal"), QStringLiteral("SalePrice"), QStringLiteral("PurchasePrice"),
         QStringLiteral("MRP"), QStringLiteral("Average"), QStringLiteral("MinimumSale"),
         QStringLiteral("FIFO")});
    cboClosingStockValuation =
        ui::dropDownList(nullptr, "cboClosingStockValuation",
                         {QStringLiteral("Automatic"), QStringLiteral("Manual")});
    cboPrintWhat = ui::dropDownList(nullptr, "cboPrintWhat",
                                    {QStringLiteral("Bill"), QStringLiteral("Bill Standard 1"),
                                     QStringLiteral("Bill Standard 2"), QStringLiteral("Slip"),
                                     QStringLiteral("Preview Bill")});
    txtBillFooter4 = ui::textBox(nullptr, "txtBillFooter4", 255);
    txtOT6 = ui::textBox(nullptr, "txtOT6", 255);
    txtOT7 = ui::textBox(nullptr, "txtOT7", 255);
    txtOT8 = ui::textBox(nullptr, "txtOT8", 255);
    txtOT9 = ui::textBox(nullptr, "txtOT9", 255);
    chkOT11 = new QCheckBox(QStringLiteral("Send"));
    chkOT12 = new QCheckBox(QStringLiteral("Send"));
    chkOT13 = new QCheckBox(QStringLiteral("Send"));
    chkOT14 = new QCheckBox(QStringLiteral("Send"));
    auto *hidden = new QFormLayout(fraHidden);
    hidden->addRow(
        QStringLiteral("Allow restricted entries in Payment/Receipt/Journal/Contra Transactions"),
        txtAllowRestrictedEntries);
    hidden->addRow(QStringLiteral("Maintain billing details in Purchase Transactions"),
                   txtMaintainBillingDetails);
    hidden->addRow(QStringLiteral("Ask for bill printing after sale transaction"),
                   txtAskForBillPrinting);
    hidden->addRow(QStringLiteral("Print Company Name in Reports (Ledger Printing Etc.)"),
                   txtPrintCompanyName);
    hidden->addRow(QStringLiteral("Show party's last price"), txtPartyLastPrice);
    hidden->addRow(QStringLiteral("Item Valuation Price"), cboItemValuationPrice);
    hidden->addRow(QStringLiteral("Closing Stock Valuation "), cboClosingStockValuation);
    hidden->addRow(QStringLiteral("Print What"), cboPrintWhat);
    hidden->addRow(QStringLiteral("Bill Footer4"), txtBillFooter4);
    hidden->addRow(new QLabel(QStringLiteral("Automatically Send SMS On")));
    const QStringList events{QStringLiteral("Booking"), QStringLiteral("Delivery"),
                             QStringLiteral("Store"), QStringLiteral("Shop")};
    const QList<QLineEdit *> texts{txtOT6, txtOT7, txtOT8, txtOT9};
    const QList<QCheckBox *> sends{chkOT11, chkOT12, chkOT13, chkOT14};
    for (int i = 0; i < 4; ++i) {
        auto *row = new QHBoxLayout;
        row->addWidget(texts[i]);
        row->addWidget(sends[i]);
        hidden->addRow(events[i], row);
    }

    // The SMS help panel.
    fraSMS = new QFrame(this);
    fraSMS->setAutoFillBackground(true);
    QPalette yellow = fraSMS->palette();
    yellow.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    fraSMS->setPalette(yellow);
    fraSMS->setFrameShape(QFrame::Box);
    auto *help = new QVBoxLayout(fraSMS);
    auto *intro = new QLabel(QStringLiteral(
        "SMS API is the Http Command that you will get from your Bulk SMS Service Provider. "
        "Using SMS API you can send SMS to your Visitors. You need SMS Pack and Working Internet "
        "Connection in order to Send SMS Successfully."));
    intro->setWordWrap(true);
    help->addWidget(intro);
    auto *helpTop = new QHBoxLayout;
    helpTop->addWidget(new QLabel(QStringLiteral("How to Decide Part 1, Part 2  & Part 3")));
    lblGotIt = link(QStringLiteral("Thanks, Got It"));
    lblCloseHelp = link(QStringLiteral("X"));
    helpTop->addWidget(lblGotIt);
    helpTop->addStretch();
    helpTop->addWidget(lblCloseHelp);
    help->addLayout(helpTop);
    // An example only: nothing typed into these boxes is stored.
    const QString host = QStringLiteral("sms.example.in");
    const QString sample = QStringLiteral("kyte9076");
    auto example = [help](const QString &label, const QString &text) {
        auto *l = new QLabel(label);
        l->setWordWrap(true);
        help->addWidget(l);
        auto *box = new QPlainTextEdit(text);
        box->setFixedHeight(64);
        help->addWidget(box);
    };
    example(QStringLiteral("Suppose you are got the following API From your Bulk SMS Provider"),
            QStringLiteral("http://") + host + QStringLiteral("/api/pushsms.php?\n") +
                QStringLiteral("usr=USERNAME&pwd=") + sample + QStringLiteral(" \n") +
                QStringLiteral("&sndr=MYHOTEL&Mobile=98765xxxx,89745xxxx&message=T\n") +
                QStringLiteral("his is sample text sms to show you how api works&type=4\n"));
    example(QStringLiteral("Part 1 = Part of SMS From \"Http\" to \"Mobile No.\" is Part 1,  "
                           "Include '=' Sign  also\nExample of Part 1"),
            QStringLiteral("http://") + host +
                QStringLiteral("/api/pushsms.php?usr=USERNAME&pwd=") + sample +
                QStringLiteral(" &sndr=MYHOTEL&Mobile="));
    example(QStringLiteral("Part 2 = Part of SMS API After Entering Mobile No.'s to Message is "
                           "Part 2"),
            QStringLiteral("&Message=\n"));
    example(QStringLiteral("Part 3 is Optional. if there is some Part of API after entering the "
                           "whole Message then you need to define it here"),
            QStringLiteral("&type=4\n"));

    auto *main = new QHBoxLayout(this);
    main->addWidget(left);
    main->addLayout(right);
    main->addWidget(fraSMS);

    connect(cmdUpdate, &QPushButton::clicked, this, &frmOptions::cmdUpdate_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmOptions::cmdClose_Click);
    connect(lblHowToConfigure, &QLabel::linkActivated, fraSMS, &QWidget::show);
    connect(lblGotIt, &QLabel::linkActivated, fraSMS, &QWidget::hide);
    connect(lblCloseHelp, &QLabel::linkActivated, fraSMS, &QWidget::hide);
}

void frmOptions::bindColumns()
{
    m_bindings = {
        {QStringLiteral("AllowRestrictedEntries"), Kind::TextBox, txtAllowRestrictedEntries},
        {QStringLiteral("MaintainBillingDetails"), Kind::TextBox, txtMaintainBillingDetails},
        {QStringLiteral("AskForBillPrinting"), Kind::TextBox, txtAskForBillPrinting},
        {QStringLiteral("PrintWhat"), Kind::MappedList, cboPrintWhat},
        {QStringLiteral("ClosingStockValuation"), Kind::MappedList, cboClosingStockValuation},
        {QStringLiteral("PrintCompanyName"), Kind::TextBox, txtPrintCompanyName},
        {QStringLiteral("PartyLastPrice"), Kind::TextBox, txtPartyLastPrice},
        {QStringLiteral("ItemValuationPrice"), Kind::TextList, cboItemValuationPrice},
        {QStringLiteral("BillFooter1"), Kind::TextList, cboDefaultSearch},
        {QStringLiteral("ON1"), Kind::NumberBox, txtON1},
        {QStringLiteral("BillFooter2"), Kind::TextBox, txtBillFooter2},
        {QStringLiteral("BillFooter3"), Kind::TextList, cboBillFooter3},
        {QStringLiteral("BillFooter4"), Kind::TextBox, txtBillFooter4},
        {QStringLiteral("OT1"), Kind::YesNoCheck, chkPrint},
        {QStringLiteral("OT2"), Kind::YesNoCheck, chkShowJobs},
        {QStringLiteral("ON2"), Kind::NumberBox, txtServiceTaxPercentage},
        {QStringLiteral("OT3"), Kind::YesNoCheck, chkManually},
        {QStringLiteral("OT4"), Kind::YesNoCheck, chkSundayOff},
        {QStringLiteral("OM1"), Kind::TextBox, txtSMSAPI},
        {QStringLiteral("OM2"), Kind::TextBox, txtPart2},
        {QStringLiteral("OM3"), Kind::TextBox, txtPart3},
        {QStringLiteral("OT6"), Kind::TextBox, txtOT6},
        {QStringLiteral("OT7"), Kind::TextBox, txtOT7},
        {QStringLiteral("OT8"), Kind::TextBox, txtOT8},
        {QStringLiteral("OT9"), Kind::TextBox, txtOT9},
        {QStringLiteral("OT10"), Kind::TextBox, txtOwnerMobileNo},
        {QStringLiteral("OT11"), Kind::YesNoCheck, chkOT11},
        {QStringLiteral("OT12"), Kind::YesNoCheck, chkOT12},
        {QStringLiteral("OT13"), Kind::YesNoCheck, chkOT13},
        {QStringLiteral("OT14"), Kind::YesNoCheck, chkOT14},
        {QStringLiteral("OT15"), Kind::YesNoCheck, chkSendOwner},
        {QStringLiteral("OT5"), Kind::FirstTextList, cboCreateCustomer},
        {QStringLiteral("ON3"), Kind::PositionList, cboJobNamePrint},
        {QStringLiteral("ON4"), Kind::PositionList, cboPrintSettings},
        {QStringLiteral("ON5"), Kind::InvertedCheck, chkPersonalAccounts},
        {QStringLiteral("ON6"), Kind::PositionList, cboReceipt},
        {QStringLiteral("ON7"), Kind::OneZeroCheck, chkQuickDelivery},
        {QStringLiteral("ON8"), Kind::OneZeroCheck, chkGSTEnabled},
        {QStringLiteral("ON9"), Kind::OneZeroCheck, chkDiscountBeforeTax},
        {QStringLiteral("ON10"), Kind::OneZeroCheck, chkInclusive},
        {QStringLiteral("ON11"), Kind::OneZeroCheck, chkReset}, // with OD1, see below
        {QStringLiteral("ON12"), Kind::PositionList, cboSearch},
        {QStringLiteral("ON13"), Kind::OneZeroCheck, chkJobDetails},
        {QStringLiteral("ON14"), Kind::OneZeroCheck, chkSkip},
    };
}

void frmOptions::Form_Load()
{
    fraSMS->hide();
    txtON1->setFocus();
    if (!data::OpenCompanyDatabase())
        return;
    try {
        const db::Recordset row = admin::readOptionsRow();
        LoadOptions(row);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmOptions::LoadOptions(const db::Recordset &row)
{
    // A failure stops the load at its column; the controls after it keep their start state.
    for (const Binding &b : m_bindings) {
        const QVariant value = row.value(b.column);
        loadControl(b, value);
        if (b.column == QLatin1String("ON11") && chkReset->isChecked()) {
            const QDate from = db::variantDate(row.value(QStringLiteral("OD1")));
            if (from.isValid())
                dtpDate->setDate(from);
        }
    }
}

void frmOptions::loadControl(const Binding &b, const QVariant &value)
{
    const bool isNull = value.isNull();
    const double number = db::variantNumber(value);
    const QString text = db::variantText(value);
    switch (b.kind) {
    case Kind::YesNoCheck:
        static_cast<QCheckBox *>(b.control)->setChecked(text == QLatin1String("Y"));
        break;
    case Kind::OneZeroCheck:
        static_cast<QCheckBox *>(b.control)->setChecked(!isNull && number == 1);
        break;
    case Kind::InvertedCheck:
        static_cast<QCheckBox *>(b.control)->setChecked(isNull || number == 0);
        break;
    case Kind::PositionList: {
        auto *c = static_cast<QComboBox *>(b.control);
        const bool inList =
            !isNull && number == std::floor(number) && number >= 0 && number < c->count();
        c->setCurrentIndex(inList ? int(number) : 0);
        break;
    }
    case Kind::TextList:
    case Kind::FirstTextList: {
        auto *c = static_cast<QComboBox *>(b.control);
        const int i = isNull ? -1 : c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        c->setCurrentIndex(i >= 0 ? i : (b.kind == Kind::FirstTextList ? 0 : -1));
        break;
    }
    case Kind::MappedList: {
        // Stored as the item's position; an item's own text is recognised as well.
        auto *c = static_cast<QComboBox *>(b.control);
        int i = isNull ? -1 : c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        for (int k = 0; i < 0 && !isNull && k < c->count(); ++k) {
            if (text == QString::number(k))
                i = k;
        }
        c->setCurrentIndex(i);
        break;
    }
    case Kind::NumberBox:
        static_cast<QLineEdit *>(b.control)->setText(text);
        break;
    case Kind::TextBox:
        if (auto *edit = qobject_cast<QLineEdit *>(b.control)) {
            edit->setText(text);
        } else {
            auto *box = static_cast<QPlainTextEdit *>(b.control);
            box->setPlainText(text);
            // The gateway command is stored back exactly as read unless it is edited.
            box->setProperty(LoadedText, text);
            box->setProperty(ShownText, box->toPlainText());
        }
        break;
    }
}

bool frmOptions::storeControl(const Binding &b, QVariant &value) const
{
    switch (b.kind) {
    case Kind::YesNoCheck:
        value = static_cast<QCheckBox *>(b.control)->isChecked() ? QStringLiteral("Y")
                                                                 : QStringLiteral("N");
        return true;
    case Kind::OneZeroCheck:
        value = static_cast<QCheckBox *>(b.control)->isChecked() ? 1.0 : 0.0;
        return true;
    case Kind::InvertedCheck:
        value = static_cast<QCheckBox *>(b.control)->isChecked() ? 0.0 : 1.0;
        return true;
    case Kind::PositionList:
        value = double(static_cast<QComboBox *>(b.control)->currentIndex());
        return true;
    case Kind::TextList:
    case Kind::FirstTextList: {
        auto *c = static_cast<QComboBox *>(b.control);
        value = c->currentIndex() < 0 ? QString() : c->currentText();
        if (value.toString().isNull())
            value = QStringLiteral("");
        return true;
    }
    case Kind::MappedList: {
        const int i = static_cast<QComboBox *>(b.control)->currentIndex();
        if (i < 0)
            return false;
        value = QString::number(i);
        return true;
    }
    case Kind::NumberBox:
        value = leadingNumber(static_cast<QLineEdit *>(b.control)->text());
        return true;
    case Kind::TextBox: {
        QString text;
        if (auto *edit = qobject_cast<QLineEdit *>(b.control)) {
            text = edit->text();
        } else {
            auto *box = static_cast<QPlainTextEdit *>(b.control);
            text = box->toPlainText();
            if (box->property(LoadedText).isValid() && text == box->property(ShownText).toString())
                text = box->property(LoadedText).toString();
        }
        value = text.isNull() ? QStringLiteral("") : text;
        return true;
    }
    }
    return false;
}

admin::ColumnValues frmOptions::SaveOptions() const
{
    admin::ColumnValues columns;
    for (const Binding &b : m_bindings) {
        QVariant value;
        if (!storeControl(b, value))
            continue;
        if (b.control == chkReset) {
            columns.append({QStringLiteral("OD1"),
                            chkReset->isChecked() ? QVariant(dtpDate->date()) : QVariant()});
        }
        columns.append({b.column, value});
    }
    return columns;
}

void frmOptions::cmdUpdate_Click()
{
    // Only a position that may open the window may store it.
    try {
        if (!data::isAllowed(data::CurrentUserPosition, QStringLiteral("Options"),
                             QStringLiteral("View"))) {
            ui::message(QStringLiteral("No Rights"), ui::Buttons::Ok, ui::Icon::Critical);
            return;
        }
        admin::storeOptions(SaveOptions()); // one statement: the whole row or nothing
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    ui::message(QStringLiteral("Options updated"), ui::Buttons::Ok, ui::Icon::Information,
                OptionsCaption);
}

void frmOptions::cmdClose_Click()
{
    close();
}
