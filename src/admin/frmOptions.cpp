/*
 * Shows the shop's options in one window and writes them back on Update. The constructor builds
 * the controls, then Form_Load reads the options into m_options and LoadOptions spreads them over
 * the controls. cmdUpdate_Click checks the user's right and two typed numbers, lets SaveOptions
 * collect the controls into a copy of m_options, asks when billNumberRestartWarning returns a
 * text, and stores the copy. LoadOptions and SaveOptions mirror each other, so a new option with a
 * control needs a line in both. The small helpers decide what becomes of a stored value that a
 * control cannot show as it is.
 */
#include "admin/frmOptions.h"

#include "admin/OptionsChecks.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "data/RecordValues.h"
#include "data/ShopOptions.h"
#include "data/TextHelpers.h"
#include "platform/core/Refusal.h"
#include "platform/core/TypedText.h"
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

namespace {

const QString OptionsCaption = QStringLiteral("OPTIONS");
// This caption and the next name the number in question to both of its checks, the one on the box
// in cmdUpdate_Click and the one on its text in SaveOptions.
const QString DaysToDeliveryCaption = QStringLiteral("Days to delivery");
const QString ServiceTaxCaption = QStringLiteral("Service Tax %");
// Stays in dtpDate until LoadOptions finds a valid stored date. SaveOptions takes whatever the box
// holds, so ticking chkReset without touching the date stores 1 April 2018.
const QDate StartDate(2018, 4, 1);
// Names of the two dynamic properties that showMultiLine sets on a box and multiLineText reads
// back; together they tell an unedited box from an edited one.
const char LoadedText[] = "loadedText"; // as stored
const char ShownText[] = "shownText";   // as the box shows it

// A maxLength of 0 sets no limit. QPlainTextEdit has no length limit of its own, so the text is
// cut after each change: with 255, a paste that brings it to 300 characters leaves the first 255.
QPlainTextEdit *multiLineBox(int maxLength = 0)
{
    auto *e = new QPlainTextEdit;
    e->setFixedHeight(48);
    if (maxLength > 0) {
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e, maxLength] {
            const QString t = e->toPlainText();
            if (t.size() > maxLength) {
                // Setting the text fires textChanged again, but the cut text is no longer than
                // maxLength, so the second pass does nothing. It also puts the cursor at the
                // start, hence the move to the end.
                e->setPlainText(t.left(maxLength));
                e->moveCursor(QTextCursor::End);
            }
        });
    }
    return e;
}

// The href leads nowhere; it makes the label clickable, so that linkActivated fires for the
// connections in buildWindow. The text is escaped because the label would otherwise read an
// ampersand or angle bracket as markup.
QLabel *link(const QString &text)
{
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

} // namespace

// The order counts: addAllControls can only find controls that buildWindow has made, and Form_Load
// fills them. Closing deletes the window, so it has to be created with new, as
// registerAdminWindows does, and a pointer to it must not be used after the close.
frmOptions::frmOptions(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Titled, true});
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(OptionsCaption);
    buildWindow();
    (new ui::EntryForm(this))->addAllControls();
    Form_Load();
}

// Controls made with a null parent get one when they are added to a layout that is installed on a
// group box or on this window, and are deleted with it. A control left out of the layouts needs an
// explicit parent, as fraHidden has.
void frmOptions::buildWindow()
{
    txtON1 = ui::textBox(nullptr, "txtON1", 0);
    // The item's text itself is stored and showTextChoice looks for it case-sensitively, so
    // rewording an item makes options stored with the old text show no choice. The same goes for
    // cboBillFooter3 and cboItemValuationPrice.
    cboDefaultSearch = ui::dropDownList(
        nullptr, "cboDefaultSearch",
        {QStringLiteral("AccountName"), QStringLiteral("Address"), QStringLiteral("Area"),
         QStringLiteral("City"), QStringLiteral("Phone"), QStringLiteral("Mobile1"),
         QStringLiteral("Mobile2"), QStringLiteral("Remarks"), QStringLiteral("Occupation"),
         QStringLiteral("CategoryName")});
    // LoadOptions fills this box from GraceDays, and cboBillFooter3 below from ItemSearchField;
    // the control names do not tell which option they carry.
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
    // Stored by its text too, but here LoadOptions has showTextChoice fall back to the first item,
    // so a Null or unknown text shows as Dont Create instead of no choice.
    cboCreateCustomer =
        ui::dropDownList(nullptr, "cboCreateCustomer",
                         {QStringLiteral("Dont Create"), QStringLiteral("Create Without Asking"),
                          QStringLiteral("Ask me before creating")});
    // The position is stored, not the text: Full Name Only is kept as 2. New items belong at the
    // end, since inserting or reordering would change the meaning of numbers already stored. The
    // same holds for cboPrintSettings, cboReceipt and cboSearch.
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
    // Cut to 255 characters on the screen. A longer stored value is shown cut, yet multiLineText
    // still returns the whole of it as long as the box is not edited.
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
    // The group is a child of the window but stands in none of its layouts, so it is deleted with
    // the window and takes no room. It must be hidden explicitly, or showing the window would show
    // it as well.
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
    // For this list and cboPrintWhat the position is stored as text, so Manual here is kept as 1
    // and Slip there as 3. The order of the items is therefore part of the stored data.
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
    // The three lists run in step: index 0 pairs Booking with txtOT6 and chkOT11, index 3 pairs
    // Shop with txtOT9 and chkOT14. A further event needs an entry in each list and a higher loop
    // bound.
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
    // Without this the frame would not fill its background from the palette, and the yellow set
    // below would not be seen.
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

    // Installing this layout gives the widgets of both columns their parent. fraSMS is the third
    // column; a layout leaves out hidden widgets, so it takes room only while the help is open.
    auto *main = new QHBoxLayout(this);
    main->addWidget(left);
    main->addLayout(right);
    main->addWidget(fraSMS);

    connect(cmdUpdate, &QPushButton::clicked, this, &frmOptions::cmdUpdate_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmOptions::cmdClose_Click);
    // The links alone open and close the help, which Form_Load hides at the start. linkActivated
    // passes the link's address, and Qt drops it because show and hide take no argument.
    connect(lblHowToConfigure, &QLabel::linkActivated, fraSMS, &QWidget::show);
    connect(lblGotIt, &QLabel::linkActivated, fraSMS, &QWidget::hide);
    connect(lblCloseHelp, &QLabel::linkActivated, fraSMS, &QWidget::hide);
}

namespace {

void showText(QLineEdit *box, const QString &text)
{
    box->setText(text);
}

// The chosen item's position; a value outside the list chooses the first item.
void showPosition(QComboBox *list, int position)
{
    // A stored 7 in cboJobNamePrint, which has four items, shows item 0. The next Update then
    // stores that 0, because SaveOptions reads only the list's current position.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : 0);
}

// The chosen item's text; a Null or unknown text chooses none, or the first when asked.
void showTextChoice(QComboBox *list, const QString &text, bool firstWhenUnknown)
{
    // findText gives -1 when no item matches, the same value that stands for Null here, so both
    // cases take the same way on the next line.
    const int i =
        text.isNull() ? -1 : list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    list->setCurrentIndex(i >= 0 ? i : (firstWhenUnknown ? 0 : -1));
}

// With nothing chosen this gives an empty text, not a Null one. An option whose stored text the
// list does not know is thus written back empty by the next Update.
QString chosenText(const QComboBox *list)
{
    return list->currentIndex() < 0 ? QStringLiteral("") : list->currentText();
}

// Stored as the item's position in text; an item's own text is recognised as well.
void showMappedChoice(QComboBox *list, const QString &stored)
{
    // The items' own texts are tried first, then the positions. For cboPrintWhat a stored Slip is
    // found at once as item 3, while a stored 3 matches no text and is found by the loop at k = 3.
    // A stored 03 matches neither and chooses nothing, and Null skips both searches.
    int i =
        stored.isNull() ? -1 : list->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
    for (int k = 0; i < 0 && !stored.isNull() && k < list->count(); ++k) {
        if (stored == QString::number(k))
            i = k;
    }
    list->setCurrentIndex(i);
}

// None chosen keeps the stored value.
void takeMappedChoice(const QComboBox *list, QString &stored)
{
    // The position is written whichever form was read, so a stored Slip becomes 3 after an Update.
    // The parameter must come in holding the value as read, which is why SaveOptions starts from a
    // copy of m_options.
    if (list->currentIndex() >= 0)
        stored = QString::number(list->currentIndex());
}

// SaveOptions compares these boxes with a capital Y exactly, so a box holding something else, or
// nothing, counts as no.
QString yesNoText(bool flag)
{
    return flag ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

void frmOptions::showMultiLine(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text);
    // The gateway command is stored back exactly as read unless it is edited.
    box->setProperty(LoadedText, text);
    // Read back from the box, not taken from the parameter, because the two may differ: a stored
    // carriage return plus line feed comes back as a line feed alone, and txtOwnerMobileNo cuts at
    // 255. Comparing with the stored text instead would make such boxes look edited.
    box->setProperty(ShownText, box->toPlainText());
}

// While the box still holds what showMultiLine saw in it, the text as loaded is returned,
// otherwise what is on the screen. Only the texts are compared, so a change typed and then taken
// back counts as no edit. A box that showMultiLine never filled has no such property and gives its
// own text.
QString frmOptions::multiLineText(const QPlainTextEdit *box)
{
    QString text = box->toPlainText();
    if (box->property(LoadedText).isValid() && text == box->property(ShownText).toString())
        text = box->property(LoadedText).toString();
    return data::record::entered(text);
}

// Runs once, as the last step of the constructor. If the company database does not open, the
// controls stay as buildWindow made them. A database error is shown and ends here, so the
// constructor still completes.
void frmOptions::Form_Load()
{
    fraSMS->hide();
    txtON1->setFocus();
    if (!data::OpenCompanyDatabase())
        return;
    try {
        // Kept in the member and not only in the controls, since SaveOptions needs the fields that
        // no control shows and the values that takeMappedChoice may leave as they are.
        m_options = data::loadShopOptions();
        LoadOptions(m_options);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Each helper used here has its counterpart in SaveOptions: showPosition goes with currentIndex,
// showTextChoice with chosenText, showMappedChoice with takeMappedChoice and showMultiLine with
// multiLineText. Changing the way an option is shown means changing how it is read back.
void frmOptions::LoadOptions(const data::ShopOptions &o)
{
    showText(txtAllowRestrictedEntries, yesNoText(o.AllowRestrictedEntries));
    showText(txtMaintainBillingDetails, yesNoText(o.MaintainBillingDetails));
    showText(txtAskForBillPrinting, yesNoText(o.AskForBillPrinting));
    showMappedChoice(cboPrintWhat, o.PrintWhat);
    showMappedChoice(cboClosingStockValuation, o.ClosingStockValuation);
    showText(txtPrintCompanyName, yesNoText(o.PrintCompanyHeading));
    showText(txtPartyLastPrice, yesNoText(o.PartyLastPrice));
    showTextChoice(cboItemValuationPrice, o.ItemValuationPrice, false);
    showTextChoice(cboDefaultSearch, o.CustomerSearchField, false);
    showText(txtON1, QString::number(o.DaysToDelivery));
    showText(txtBillFooter2, o.GraceDays);
    showTextChoice(cboBillFooter3, o.ItemSearchField, false);
    showText(txtBillFooter4, o.BillFooter4);
    chkPrint->setChecked(o.PrintOrderDirect);
    chkShowJobs->setChecked(o.JobsOfItemOnly);
    showText(txtServiceTaxPercentage, o.ServiceTaxPercent.toText());
    chkManually->setChecked(o.ManualRemarksColour);
    chkSundayOff->setChecked(o.SundayOff);
    showMultiLine(txtSMSAPI, o.SmsUrlPart1);
    showMultiLine(txtPart2, o.SmsUrlPart2);
    showMultiLine(txtPart3, o.SmsUrlPart3);
    showText(txtOT6, o.BookingSmsText);
    showText(txtOT7, o.DeliverySmsText);
    showText(txtOT8, o.StoreSmsText);
    showText(txtOT9, o.ShopSmsText);
    showMultiLine(txtOwnerMobileNo, o.OwnerMobile);
    chkOT11->setChecked(o.SendBookingSms);
    chkOT12->setChecked(o.SendDeliverySms);
    chkOT13->setChecked(o.SendStoreSms);
    chkOT14->setChecked(o.SendShopSms);
    chkSendOwner->setChecked(o.SendActivityToOwner);
    showTextChoice(cboCreateCustomer, o.CreateCustomerMode, true);
    showPosition(cboJobNamePrint, o.JobNamePrintMode);
    showPosition(cboPrintSettings, o.OrderPrintMode);
    chkPersonalAccounts->setChecked(!o.PersonalAccountsDisabled); // ticked allows the book switch
    showPosition(cboReceipt, o.ReceiptPrintMode);
    chkQuickDelivery->setChecked(o.QuickBarcodeDelivery);
    chkGSTEnabled->setChecked(o.GstEnabled);
    chkDiscountBeforeTax->setChecked(o.DiscountBeforeTax);
    chkInclusive->setChecked(o.GstInclusive);
    chkReset->setChecked(o.ResetBillNumbers);
    // A QDateEdit cannot be empty, so without a valid stored date the box keeps the one it has,
    // which is StartDate from buildWindow.
    if (o.ResetBillNumbers && o.ResetBillNumbersFrom.isValid())
        dtpDate->setDate(o.ResetBillNumbersFrom);
    showPosition(cboSearch, o.DeliverySearchField);
    chkJobDetails->setChecked(o.JobLinesInOrderList);
    chkSkip->setChecked(o.SkipSeriesModeColour);
}

// Builds the options to be stored without touching m_options or the database. A refusal on the
// way, or a No to the question in cmdUpdate_Click, therefore leaves nothing half changed.
data::ShopOptions frmOptions::SaveOptions() const
{
    data::ShopOptions o = m_options; // what no control shows stays as read
    o.AllowRestrictedEntries = txtAllowRestrictedEntries->text() == QLatin1String("Y");
    o.MaintainBillingDetails = txtMaintainBillingDetails->text() == QLatin1String("Y");
    o.AskForBillPrinting = txtAskForBillPrinting->text() == QLatin1String("Y");
    takeMappedChoice(cboPrintWhat, o.PrintWhat);
    takeMappedChoice(cboClosingStockValuation, o.ClosingStockValuation);
    o.PrintCompanyHeading = txtPrintCompanyName->text() == QLatin1String("Y");
    o.PartyLastPrice = txtPartyLastPrice->text() == QLatin1String("Y");
    o.ItemValuationPrice = chosenText(cboItemValuationPrice);
    o.CustomerSearchField = chosenText(cboDefaultSearch);
    // cmdUpdate_Click has already put the same bounds, 0 and 365, to the box itself. The two calls
    // have to be changed together, or one would accept what the other refuses.
    o.DaysToDelivery = data::checkedWholeNumber(txtON1->text(), DaysToDeliveryCaption, 0, 365);
    o.GraceDays = data::record::entered(txtBillFooter2->text());
    o.ItemSearchField = chosenText(cboBillFooter3);
    o.BillFooter4 = data::record::entered(txtBillFooter4->text());
    o.PrintOrderDirect = chkPrint->isChecked();
    o.JobsOfItemOnly = chkShowJobs->isChecked();
    // The percentage keeps its decimals as typed.
    data::checkedPercentage(txtServiceTaxPercentage->text(), ServiceTaxCaption);
    // The check above is called for its verdict only, its result is not used. The value comes from
    // the typed text through plainNumberText; when that yields no number, Money::fromText gets a
    // Null text.
    o.ServiceTaxPercent = data::Money::fromText(
        platform::plainNumberText(txtServiceTaxPercentage->text(), false).value_or(QString()));
    o.ManualRemarksColour = chkManually->isChecked();
    o.SundayOff = chkSundayOff->isChecked();
    o.SmsUrlPart1 = multiLineText(txtSMSAPI);
    o.SmsUrlPart2 = multiLineText(txtPart2);
    o.SmsUrlPart3 = multiLineText(txtPart3);
    o.BookingSmsText = data::record::entered(txtOT6->text());
    o.DeliverySmsText = data::record::entered(txtOT7->text());
    o.StoreSmsText = data::record::entered(txtOT8->text());
    o.ShopSmsText = data::record::entered(txtOT9->text());
    o.OwnerMobile = multiLineText(txtOwnerMobileNo);
    o.SendBookingSms = chkOT11->isChecked();
    o.SendDeliverySms = chkOT12->isChecked();
    o.SendStoreSms = chkOT13->isChecked();
    o.SendShopSms = chkOT14->isChecked();
    o.SendActivityToOwner = chkSendOwner->isChecked();
    o.CreateCustomerMode = chosenText(cboCreateCustomer);
    o.JobNamePrintMode = cboJobNamePrint->currentIndex();
    o.OrderPrintMode = cboPrintSettings->currentIndex();
    // Negated here and in LoadOptions, because the option says disabled while the box says
    // enabled. Dropping only one of the two negations would flip the setting at each Update.
    o.PersonalAccountsDisabled = !chkPersonalAccounts->isChecked();
    o.ReceiptPrintMode = cboReceipt->currentIndex();
    o.QuickBarcodeDelivery = chkQuickDelivery->isChecked();
    o.GstEnabled = chkGSTEnabled->isChecked();
    o.DiscountBeforeTax = chkDiscountBeforeTax->isChecked();
    o.GstInclusive = chkInclusive->isChecked();
    o.ResetBillNumbers = chkReset->isChecked();
    // The date goes along only with the tick. Without the tick an invalid date takes its place,
    // which LoadOptions passes over, so a date chosen earlier is not remembered once the box is
    // cleared.
    o.ResetBillNumbersFrom = chkReset->isChecked() ? dtpDate->date() : QDate();
    o.DeliverySearchField = cboSearch->currentIndex();
    o.JobLinesInOrderList = chkJobDetails->isChecked();
    o.SkipSeriesModeColour = chkSkip->isChecked();
    return o;
}

// The steps go from the right to the typed numbers, the collected options, the question and at
// last the store, and each way out before the store leaves the database unwritten. Both handlers
// return, so the closing message appears only after storeOptions has ended without throwing. The
// window stays open.
void frmOptions::cmdUpdate_Click()
{
    // Only a position that may open the window may store it.
    try {
        data::checkRight(data::CompanyDb(), data::CurrentUserPosition, data::rights::Options,
                         data::rights::View);
        // The test stops at the first box that is not accepted, so the percentage is looked at
        // only once the days are in order.
        if (!data::WholeNumberAccepted(txtON1, DaysToDeliveryCaption, 0, 365) ||
            !data::PercentAccepted(txtServiceTaxPercentage, ServiceTaxCaption))
            return;
        const data::ShopOptions options = SaveOptions();
        // An empty warning means there is nothing to ask. The question concerns the same constant
        // copy that is stored below, so what the user agrees to is what gets written. An answer
        // other than Yes leads back to the date.
        const QString warning = admin::billNumberRestartWarning(options);
        if (!warning.isEmpty() && ui::message(warning, ui::Buttons::YesNo, ui::Icon::Exclamation,
                                              OptionsCaption) != ui::Answer::Yes) {
            dtpDate->setFocus();
            return;
        }
        admin::storeOptions(data::CompanyDb(), data::CurrentUserPosition, options);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    ui::message(QStringLiteral("Options updated"), ui::Buttons::Ok, ui::Icon::Information,
                OptionsCaption);
}

// Stores nothing, so changes made since the last Update are dropped. The window object itself goes
// too, because of Qt::WA_DeleteOnClose.
void frmOptions::cmdClose_Click()
{
    close();
}
