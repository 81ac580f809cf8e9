/*
 * Adds a message panel to the address book window and sends its text to the ticked customers. The
 * text is typed or copied from a template, and cmdSendSMS_Click decides by its content which way
 * it goes. A text without personal parts is sent with one list of numbers, and the reply appears
 * in lblStatus. A personalised one is queued per customer, after which a separate program is
 * started with a delay. The panel reads the ticks and numbers straight from the window's list lv1,
 * so the column positions here must match that list.
 */
#include "messaging/AddressBookSms.h"

#include "data/ErrorReporter.h"
#include "data/TextHelpers.h"
#include "masters/frmAddressBook.h"
#include "messaging/BulkSms.h"
#include "messaging/SendingNotice.h"
#include "messaging/SmsGateway.h"
#include "messaging/SmsTemplates.h"
#include "platform/core/AppFolder.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace messaging {

namespace {

// The address book's list: the row's text is the AccountID, then Phone, Mobile1, Mobile2.
enum AddressBookColumn { BookId = 0, BookPhone = 5, BookMobile1 = 6, BookMobile2 = 7 };

const QString SenderProgram = QStringLiteral("SendSMS.exe");

// Makes a label that looks like a link. QLabel has no clicked signal, so the clicks are picked up
// in eventFilter, and a new link must be added both there and to the constructor's loop.
QLabel *linkLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 192));
    l->setPalette(p);
    return l;
}

} // namespace

// In milliseconds, so two seconds unless changed. It is read when a send is made, so a new value
// counts from the next send on.
int AddressBookSms::senderStartDelayMs = 2000;

// The window becomes the QObject parent, which both deletes the panel with the window and lets
// of() find it. The signals are connected before the templates are read, so that the first
// template's text updates the counters. A database error there is reported, and the panel stays in
// place without templates.
AddressBookSms::AddressBookSms(frmAddressBook *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("AddressBookSms"));
    buildPanel();
    connect(cmdSendSMS, &QPushButton::clicked, this, &AddressBookSms::cmdSendSMS_Click);
    connect(txtMessage, &QPlainTextEdit::textChanged, this, &AddressBookSms::txtMessage_Change);
    connect(GridSMS, &widgets::Grid::cellDoubleClicked, this, [this] { GridSMS_DblClick(); });
    for (QLabel *link : {Label6, lblDefine, lblSelect})
        link->installEventFilter(this);
    // Called once by hand so that the counters show figures even when no template sets the text.
    txtMessage_Change();
    try {
        FillSmsTemplateGrid();
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Finds the panel by the object name given in the constructor. The class declares no Q_OBJECT, so
// its type alone would not tell it from other QObjects; the name must stay the same in both
// places.
AddressBookSms *AddressBookSms::of(const frmAddressBook *window)
{
    return window->findChild<AddressBookSms *>(QStringLiteral("AddressBookSms"),
                                               Qt::FindDirectChildrenOnly);
}

// Creates the widgets as children of the window's own frame fraSMS, then arranges them there. It
// must run before the constructor connects any signals, as the widget pointers are set here.
void AddressBookSms::buildPanel()
{
    QFrame *frame = m_window->fraSMS;
    Label1 = new QLabel(QStringLiteral("SEND SMS TO SELECTED CUSTOMERS"), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(QFont(QStringLiteral("Trebuchet MS"), 11, QFont::Bold));
    Label6 = linkLabel(QStringLiteral("X"), frame);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label3 = new QLabel(QStringLiteral("Send this message to the selected customers"), frame);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtMessage = new QPlainTextEdit(frame);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    // The panel sits under the customer list: compact, so the list keeps its rows.
    txtMessage->setFixedHeight(96);
    lblLength = new QLabel(frame);
    lblLength->setObjectName(QStringLiteral("lblLength"));
    lblSMS = new QLabel(frame);
    lblSMS->setObjectName(QStringLiteral("lblSMS"));
    cmdSendSMS = new QPushButton(QStringLiteral("Send S&MS"), frame);
    cmdSendSMS->setObjectName(QStringLiteral("cmdSendSMS"));
    cmdSendSMS->setMinimumHeight(36);
    lblDefine = linkLabel(QStringLiteral("Define a New SMS Template"), frame);
    lblDefine->setObjectName(QStringLiteral("lblDefine"));
    lblSelect = linkLabel(QStringLiteral("Select SMS Template to Send"), frame);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    lblStatus = new QLabel(QStringLiteral("To Enable sending SMS, make sure you have correctly "
                                          "entered SMS API in Options"),
                           frame);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    GridSMS = new widgets::Grid(frame);
    GridSMS->setObjectName(QStringLiteral("GridSMS"));
    GridSMS->setFixedHeight(130);
    GridSMS->hide(); // uncovered by choosing a template or a personalised send

    auto *title = new QHBoxLayout;
    title->addWidget(Label1, 1);
    title->addWidget(Label6);
    auto *counts = new QGridLayout;
    counts->addWidget(new QLabel(QStringLiteral("Total Characters"), frame), 0, 0);
    counts->addWidget(lblLength, 0, 1);
    counts->addWidget(new QLabel(QStringLiteral("No. of SMS"), frame), 1, 0);
    counts->addWidget(lblSMS, 1, 1);
    auto *side = new QVBoxLayout;
    side->addLayout(counts);
    side->addWidget(cmdSendSMS);
    side->addWidget(lblDefine);
    side->addWidget(lblSelect);
    side->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(txtMessage, 3);
    middle->addLayout(side, 1);
    // The frame must already have a QVBoxLayout, since the panel is appended to it and no new
    // layout is made.
    auto *layout = qobject_cast<QVBoxLayout *>(frame->layout());
    layout->addLayout(title);
    layout->addWidget(Label3);
    layout->addLayout(middle);
    layout->addWidget(lblStatus);
    layout->addWidget(GridSMS);
    // Maximum keeps the frame from growing taller than its size hint, so spare height goes to the
    // rest of the window.
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// Reads the templates afresh into the grid and m_templates. Callers catch the DbError that the
// read may throw.
void AddressBookSms::FillSmsTemplateGrid()
{
    GridSMS->setRedraw(false);
    GridSMS->clearAll();
    GridSMS->setMinRowHeight(17);
    GridSMS->addColumn(QStringLiteral("Message"), 333);
    // Cleared and refilled together with the grid: row n of the grid must be entry n here, because
    // GridSMS_DblClick looks the text up by row number.
    m_templates.clear();
    const QList<SmsTemplateRow> rows = customerMasterTemplates();
    // The first template replaces whatever is in the message box, also when the grid is refilled
    // later. With no templates the text stays as it is.
    if (!rows.isEmpty())
        txtMessage->setPlainText(rows.first().text);
    for (const SmsTemplateRow &r : rows) {
        m_templates.append(r.text);
        // The grid splits a row at tabs: the text shows with blanks, the row keeps it whole.
        GridSMS->addItem(QString(r.text).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    }
    GridSMS->fitColumns();
    GridSMS->setRedraw(true);
}

void AddressBookSms::txtMessage_Change()
{
    const QString text = txtMessage->toPlainText();
    lblLength->setText(QString::number(smsCharacterCount(text)));
    lblSMS->setText(QString::number(SmsPartCount(text)));
}

// The window is opened by its registered name. A template defined there appears in this grid after
// the next lblSelect_Click, which reads the templates again.
void AddressBookSms::lblDefine_Click()
{
    ui::openWindow(QStringLiteral("frmSMSTemplate"));
}

void AddressBookSms::lblSelect_Click()
{
    GridSMS->show();
    try {
        FillSmsTemplateGrid();
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Takes the text from m_templates and not from the cell, where tabs were replaced by blanks. The
// range test covers a double click with no current row.
void AddressBookSms::GridSMS_DblClick()
{
    const int row = GridSMS->currentRow();
    if (row >= 0 && row < m_templates.size())
        txtMessage->setPlainText(m_templates.at(row));
}

// Hides the frame and destroys nothing, so the message and the templates are still there when it
// is shown again.
void AddressBookSms::Label6_Click()
{
    m_window->fraSMS->hide();
}

void AddressBookSms::cmdSendSMS_Click()
{
    if (isPersonalisedText(txtMessage->toPlainText()))
        QueuePersonalisedSms();
    else
        SendBulkSms();
}

// Collects one number per ticked customer, offering Mobile1, Mobile2 and Phone to firstNumber in
// that order. Customers without a number are skipped: three ticked rows of which one has none give
// two numbers. If nothing is left, it returns without a message.
void AddressBookSms::SendBulkSms()
{
    const QTreeWidget *list = m_window->lv1;
    QStringList numbers;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = list->topLevelItem(r);
        if (row->checkState(BookId) != Qt::Checked)
            continue;
        const QString number =
            firstNumber(row->text(BookMobile1), row->text(BookMobile2), row->text(BookPhone));
        if (!number.isEmpty())
            numbers.append(number);
    }
    if (numbers.isEmpty())
        return;
    try {
        // The inner block ends the notice before the reply is shown. If the sending throws,
        // unwinding removes the notice too, so the error is reported without it on the screen.
        std::optional<QString> reply;
        {
            SendingNotice notice(m_window, QStringLiteral("Sending SMS"));
            // The namespace must be written out: inside the class the plain name means the member
            // function, which takes no arguments.
            reply = messaging::SendBulkSms(numbers, txtMessage->toPlainText());
        }
        // No reply leaves the former status text standing.
        if (reply)
            lblStatus->setText(*reply);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

// Builds the recipients from the ticked rows, with the AccountID so that the text can be filled
// per customer. Unlike in SendBulkSms, a customer with an empty number is passed on too. Failures
// come in two kinds: the callback counts a single customer left out, while a thrown DbError ends
// the whole step before any program is started.
void AddressBookSms::QueuePersonalisedSms()
{
    GridSMS->show();
    const QTreeWidget *list = m_window->lv1;
    QList<SmsRecipient> recipients;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = list->topLevelItem(r);
        if (row->checkState(BookId) == Qt::Checked)
            recipients.append({qint64(data::NumOrZero(row->text(BookId))),
                               firstNumber(row->text(BookMobile1), row->text(BookMobile2),
                                           row->text(BookPhone))});
    }
    int queued = 0;
    int leftOut = 0;
    // Keeps the first error to show and just counts the others. If the callback runs for two of
    // five customers, the box gives the first error and "Customers left out: 2".
    std::optional<db::DbError> firstFailure;
    try {
        queued = messaging::QueuePersonalisedSms(recipients, txtMessage->toPlainText(),
                                                 [&](const db::DbError &e) {
                                                     if (!firstFailure)
                                                         firstFailure = e;
                                                     ++leftOut;
                                                 });
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
        return;
    }
    if (firstFailure) {
        // One box for the customers whose text could not be made, not one each.
        const QString number =
            QStringLiteral("Info No. : ") + QString::number(firstFailure->number());
        ui::message(number + QLatin1Char('\n') + firstFailure->description() +
                        QStringLiteral("\n\nCustomers left out: %1").arg(leftOut),
                    ui::Buttons::Ok, ui::Icon::None, number, m_window);
    }
    // With nothing queued there is no work for the sender program, so it is neither looked for nor
    // started.
    if (queued == 0)
        return;
    // The path is worked out and tested before the pause, so a missing program is reported at
    // once. The timer's lambda holds its own copy of the path and does not use the panel, so
    // closing the address book during the pause does not stop the start.
    const QString sender = platform::appPath(SenderProgram);
    if (!QFileInfo::exists(sender)) {
        ui::message(QStringLiteral("SendSMS.Exe File is Missing From your Application Folder\n"
                                   "Try Downloading New version of your application then try "
                                   "again"),
                    ui::Buttons::Ok, ui::Icon::None, QString(), m_window);
        return;
    }
    // The window stays usable during the pause; the sender starts on its own afterwards.
    QTimer::singleShot(senderStartDelayMs, [sender] { shell::startProgram(sender); });
}

// Turns a mouse release on one of the three link labels into its click method, whichever button it
// was. Returning true ends the handling of that event; other events and other objects go on to the
// base class.
bool AddressBookSms::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label6)
            Label6_Click();
        else if (watched == lblDefine)
            lblDefine_Click();
        else if (watched == lblSelect)
            lblSelect_Click();
        else
            return QObject::eventFilter(watched, event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Hands the address book a function that makes the panel. The pointer from new is not kept,
// because the constructor makes the window the owner.
void installAddressBookSms()
{
    frmAddressBook::setSmsPanelInstaller([](frmAddressBook *w) { new AddressBookSms(w); });
}

} // namespace messaging
