/*
 * Lists the SMS templates event by event in LV1 and edits one of them in fraMessage, a frame laid
 * over that list. Opening a row copies its event, id and text into txtMessageType, txtMessageID
 * and the editor; saving and deleting then work from those fields, not from the row. An id that
 * reads as 0 means a template not stored yet, and the controls that need a stored one are hidden
 * for it. After a change the list is read again from the database, and m_loading keeps that
 * reading from being taken for ticks made by the user.
 */
#include "messaging/frmSMSTemplate.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "messaging/SmsGateway.h"
#include "messaging/SmsTemplates.h"
#include "platform/core/Refusal.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace messaging;

namespace {

const QColor TemplateHeaderBlue(33, 121, 158);
const QColor TemplateStripe(237, 243, 243);

// A label paints no background of its own by default, so the palette's Window colour shows only
// because autoFillBackground is switched on.
QLabel *whiteOnBlue(const QString &text, QWidget *parent, int pointSize)
{
    auto *l = new QLabel(text, parent);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, TemplateHeaderBlue);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setFont(QFont(QStringLiteral("Trebuchet MS"), pointSize, QFont::Bold));
    l->setContentsMargins(8, 4, 8, 4);
    return l;
}

// Text that is empty or not a number gives 0, which the window takes as "no stored template"; " 42
// " gives 42.
qint64 templateIdOf(const QString &text)
{
    return text.trimmed().toLongLong();
}

} // namespace

// The order matters: buildWindow creates the widgets that the entry form, the connections and the
// event filters are then given, and Form_Load fills the list last, when the handlers are already
// connected.
frmSMSTemplate::frmSMSTemplate(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSMSTemplate"));
    setWindowTitle(QString());
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Untitled, false});
    // The window is created without an owner when it is opened from the registry, so closing it is
    // what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();

    m_form = new ui::EntryForm(this);
    m_form->addTextBox(txtMessage);
    m_form->addField(chkSetDefault);
    m_form->setCancelButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &frmSMSTemplate::cmdClose_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSMSTemplate::cmdOK_Click);
    connect(cmdSaveNew, &QPushButton::clicked, this, &frmSMSTemplate::cmdSaveNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSMSTemplate::cmdDelete_Click);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { LV1_DblClick(); });
    // itemChanged comes for a change in any column and also for changes made by code. The column
    // test leaves the other columns out, and m_loading inside LV1_ItemCheck leaves out the filling
    // of the list.
    connect(LV1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == ColProcess)
            LV1_ItemCheck(item);
    });
    connect(LV2, &QListWidget::itemDoubleClicked, this, [this] { LV2_DblClick(); });
    connect(txtMessage, &QPlainTextEdit::textChanged, this, &frmSMSTemplate::txtMessage_Change);
    // The filter gives the two lists their keys and lets lblClose act as a button, since a QLabel
    // has no clicked signal.
    LV1->installEventFilter(this);
    LV2->installEventFilter(this);
    lblClose->installEventFilter(this);

    Form_Load();
}

// This body runs before QWidget's destructor deletes the child widgets, so the form is released
// while the fields it was given still exist.
frmSMSTemplate::~frmSMSTemplate()
{
    m_form->release();
}

// Static, so that the right can be asked before a window is built. It covers viewing only:
// storing, deleting and enabling pass the user's position along and can still be refused. A
// database error is left to the caller.
bool frmSMSTemplate::mayOpen()
{
    return data::isAllowed(data::CurrentUserPosition, QStringLiteral("SMS Templates"),
                           QStringLiteral("View"));
}

void frmSMSTemplate::buildWindow()
{
    lblHeader = whiteOnBlue(QStringLiteral("SMS Template"), this, 16);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(lblHeader, 1);
    header->addWidget(cmdClose);

    auto *hint = new QLabel(QStringLiteral("Double Click to Edit Any SMS Template"), this);
    hint->setFont(QFont(QStringLiteral("Trebuchet MS"), 10, QFont::Bold));

    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setHeaderLabels(
        {QStringLiteral("Send SMS On"), QStringLiteral("SMS Template"), QStringLiteral("ID")});
    LV1->setColumnWidth(ColProcess, 170);
    LV1->setColumnWidth(ColTemplate, 730);
    LV1->setColumnWidth(ColId, 60);
    LV1->setFont(QFont(QStringLiteral("Trebuchet MS"), 9));

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 6);
    main->addLayout(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(hint);
    body->addWidget(LV1, 1);
    main->addLayout(body, 1);

    // The editing frame lies over the middle of the list.
    fraMessage = new QFrame(this);
    // The frame is put in no layout, so it can cover part of the list; its place is set by hand at
    // the end of this method.
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    fraMessage->setFrameShape(QFrame::Box);
    fraMessage->setAutoFillBackground(true);
    lblMessageType = whiteOnBlue(QStringLiteral("Set SMS Template"), fraMessage, 11);
    lblMessageType->setObjectName(QStringLiteral("lblMessageType"));
    lblClose = whiteOnBlue(QStringLiteral("X"), fraMessage, 11);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setCursor(Qt::PointingHandCursor);
    auto *title = new QHBoxLayout;
    title->setSpacing(0);
    title->addWidget(lblMessageType, 1);
    title->addWidget(lblClose);

    txtMessage = new QPlainTextEdit(fraMessage);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setFont(QFont(QStringLiteral("Trebuchet MS"), 11));
    LV2 = new QListWidget(fraMessage);
    LV2->setObjectName(QStringLiteral("LV2"));
    chkSetDefault = new QCheckBox(QStringLiteral("Send This Message By Default"), fraMessage);
    chkSetDefault->setObjectName(QStringLiteral("chkSetDefault"));
    lblLength = new QLabel(QStringLiteral("0"), fraMessage);
    lblLength->setObjectName(QStringLiteral("lblLength"));
    lblSMS = new QLabel(QStringLiteral("0"), fraMessage);
    lblSMS->setObjectName(QStringLiteral("lblSMS"));
    cmdSaveNew = new QPushButton(QStringLiteral("&Make a Copy"), fraMessage);
    cmdSaveNew->setObjectName(QStringLiteral("cmdSaveNew"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), fraMessage);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), fraMessage);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));

    auto *edit = new QVBoxLayout;
    edit->addWidget(new QLabel(QStringLiteral("Edit SMS"), fraMessage));
    edit->addWidget(txtMessage, 1);
    auto *counters = new QHBoxLayout;
    counters->addWidget(new QLabel(QStringLiteral("Appx. Characters"), fraMessage));
    counters->addWidget(lblLength);
    counters->addSpacing(20);
    counters->addWidget(new QLabel(QStringLiteral("Appx No. of SMS"), fraMessage));
    counters->addWidget(lblSMS);
    counters->addStretch(1);
    edit->addLayout(counters);
    edit->addWidget(chkSetDefault);
    auto *fields = new QVBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("Choose Dynamic Field"), fraMessage));
    fields->addWidget(LV2, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(edit, 3);
    columns->addLayout(fields, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cmdSaveNew, cmdOK, cmdDelete}) {
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    auto *frame = new QVBoxLayout(fraMessage);
    frame->setContentsMargins(1, 1, 1, 8);
    frame->addLayout(title);
    auto *inside = new QVBoxLayout;
    inside->setContentsMargins(8, 4, 8, 0);
    inside->addLayout(columns, 1);
    inside->addLayout(buttons);
    frame->addLayout(inside, 1);

    // These two hidden fields are the editing state: LV1_DblClick fills them, and save and
    // cmdDelete_Click read them. They belong to the window, not to the frame, and take no part in
    // the layout.
    txtMessageID = new QLineEdit(this);
    txtMessageID->setObjectName(QStringLiteral("txtMessageID"));
    txtMessageID->hide();
    txtMessageType = new QLineEdit(this);
    txtMessageType->setObjectName(QStringLiteral("txtMessageType"));
    txtMessageType->hide();

    // The size is fixed because the frame's geometry below is absolute and would not follow a
    // resize.
    setFixedSize(1014, 565);
    // Centred across the window: 127 + 760 + 127 = 1014. Downwards it spans 90 to 510 of 565, so
    // the header stays uncovered.
    fraMessage->setGeometry(127, 90, 760, 420);
}

// If the company database cannot be opened, the error is reported and the window still comes up,
// with an empty list. ListSmsTemplates reports its own database errors, so the catch here is for
// openCompany.
void frmSMSTemplate::Form_Load()
{
    ui::StripeListView(LV1, TemplateStripe);
    ClearTextBoxes();
    try {
        data::openCompany();
        ListSmsTemplates();
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
    // The keyboard starts on the first template, which Enter opens, not on Close.
    setTabOrder(LV1, cmdClose);
    if (LV1->topLevelItemCount() > 0 && !LV1->currentItem())
        LV1->setCurrentItem(LV1->topLevelItem(0), ColTemplate);
    LV1->setFocus();
}

// Emptying the id also means that a save from here on would store a new template, so this is
// called once the edited one is done with. The counters follow through the editor's textChanged
// signal.
void frmSMSTemplate::ClearTextBoxes()
{
    txtMessage->clear();
    txtMessageID->clear();
    txtMessageType->clear();
}

// Also the way out of the editing frame, which it hides first. When an event cannot be read, the
// error is reported, the events after it are left out and the rows already added stay.
void frmSMSTemplate::ListSmsTemplates()
{
    fraMessage->hide();
    // Setting a check state on a row emits itemChanged. Without this flag each row loaded would be
    // written back to the database and would queue another reload, without end.
    m_loading = true;
    LV1->clear();
    try {
        for (const QString &process : smsProcesses())
            LoadProcessTemplates(process);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
    m_loading = false;
}

// One row for each template of the event, with the id in the ID column, from where templateIdOf
// reads it back.
void frmSMSTemplate::LoadProcessTemplates(const QString &process)
{
    const QList<SmsTemplateRow> rows = processTemplates(process);
    if (rows.isEmpty()) {
        // An event without templates still gets a row, with an empty id, so that opening it is the
        // way to write its first template.
        auto *item = new QTreeWidgetItem(LV1, {process, QString(), QString()});
        item->setCheckState(ColProcess, Qt::Unchecked);
        return;
    }
    for (const SmsTemplateRow &r : rows) {
        auto *item = new QTreeWidgetItem(LV1, {process, r.text, QString::number(r.processId)});
        item->setCheckState(ColProcess, r.enabled ? Qt::Checked : Qt::Unchecked);
        // The default flag has no column of its own; it travels in the user data of the ID cell,
        // where LV1_DblClick looks for it.
        item->setData(ColId, Qt::UserRole, r.isDefault);
    }
}

// Works from the current row and not from a signal's argument, because the event filter calls it
// for the keyboard as well. With no current row nothing opens.
void frmSMSTemplate::LV1_DblClick()
{
    QTreeWidgetItem *item = LV1->currentItem();
    if (!item)
        return;
    const QString process = item->text(ColProcess);
    const qint64 id = templateIdOf(item->text(ColId));
    lblMessageType->setText(QStringLiteral("Set SMS Template For ") + process);
    txtMessageType->setText(process);
    txtMessage->setPlainText(item->text(ColTemplate));
    txtMessageID->setText(item->text(ColId));
    // The box shows whether the template is its event's default now.
    chkSetDefault->setChecked(id != 0 && item->data(ColId, Qt::UserRole).toBool());
    FillSmsDynamicFields(process);
    // Copying, deleting and making default need a stored template. For an event's first one (id 0)
    // they are hidden, and save relies on the hidden box to pass "not default".
    cmdSaveNew->setVisible(id != 0);
    cmdDelete->setVisible(id != 0);
    chkSetDefault->setVisible(id != 0);
    fraMessage->show();
    // The frame shares its parent with the list, so it is raised to lie on top of it.
    fraMessage->raise();
    txtMessage->setFocus();
    txtMessage->moveCursor(QTextCursor::End);
}

// The list is emptied first, since the fields of the event opened before may not apply to this
// one.
void frmSMSTemplate::FillSmsDynamicFields(const QString &process)
{
    LV2->clear();
    LV2->addItems(smsFieldNames(process));
}

// With "Dear " in the editor and a field called Name, the text becomes "Dear {Name}".
void frmSMSTemplate::LV2_DblClick()
{
    const QListWidgetItem *item = LV2->currentItem();
    if (!item)
        return;
    // The placeholder always goes to the end of the text.
    txtMessage->setPlainText(txtMessage->toPlainText() + QLatin1Char('{') + item->text() +
                             QLatin1Char('}'));
    // setPlainText puts the cursor back at the start; moving it to the end lets the user type on
    // after the placeholder.
    txtMessage->moveCursor(QTextCursor::End);
}

// Runs for typing and for text set by code alike, so opening a template or inserting a field
// updates both counters without a call of its own. The text is handed over as it stands,
// placeholders unfilled.
void frmSMSTemplate::txtMessage_Change()
{
    const QString text = txtMessage->toPlainText();
    lblLength->setText(QString::number(smsCharacterCount(text)));
    lblSMS->setText(QString::number(SmsPartCount(text)));
}

// Stores the editor's text under the id in txtMessageID, or as a new template when that reads as
// 0. True means stored, with the fields cleared and the frame hidden; on false the frame, the text
// and the id are left as they were, so the user can try again.
bool frmSMSTemplate::save()
{
    // Taken before the call, because the id field is overwritten with the stored id below and
    // would no longer tell a new template from an old one.
    const bool isNew = templateIdOf(txtMessageID->text()) == 0;
    try {
        const qint64 id = saveSmsTemplate(
            data::CurrentUserPosition, templateIdOf(txtMessageID->text()), txtMessageType->text(),
            txtMessage->toPlainText(), chkSetDefault->isVisible() && chkSetDefault->isChecked());
        txtMessageID->setText(QString::number(id));
    } catch (const platform::Refusal &refusal) {
        // The right taken away while the window was open: the text stays, nothing stored.
        ui::showRefusal(refusal, this);
        return false;
    } catch (const db::DbError &e) {
        // Nothing was stored; the frame stays open with the text.
        data::ReportDatabaseError(e.number(), e.description());
        return false;
    }
    ui::message(isNew ? QStringLiteral("SMS Template has been saved.")
                      : QStringLiteral("SMS Template updated successfully"),
                ui::Buttons::Ok, ui::Icon::Information, QStringLiteral(" "), this);
    ClearTextBoxes();
    ListSmsTemplates();
    return true;
}

// The result needs no handling here: save has already told the user and left the frame open on
// failure.
void frmSMSTemplate::cmdOK_Click()
{
    save();
}

// An empty id makes save store the text as a new template, leaving the opened one as it is. If
// that fails, the id is put back: with template 7 open, a later OK then updates 7 instead of
// adding another.
void frmSMSTemplate::cmdSaveNew_Click()
{
    const QString openedId = txtMessageID->text();
    txtMessageID->clear();
    if (!save())
        txtMessageID->setText(openedId);
}

// The fields are cleared and the list reloaded only after the delete has gone through; a "No", a
// refusal or a database error leaves the frame open with its text.
void frmSMSTemplate::cmdDelete_Click()
{
    const QString process = txtMessageType->text();
    const qint64 id = templateIdOf(txtMessageID->text());
    if (id == 0)
        return;
    if (ui::message(QStringLiteral("Are you sure to delete This SMS Template\nApplied On : ") +
                        process + QStringLiteral("Msg = ") + txtMessage->toPlainText(),
                    ui::Buttons::YesNo, ui::Icon::Question,
                    QStringLiteral("Delete SMS : ") + process, this) != ui::Answer::Yes)
        return;
    try {
        deleteSmsTemplate(data::CurrentUserPosition, id);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        return;
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
        return;
    }
    ui::message(QStringLiteral("SMS Template deleted successfully"), ui::Buttons::Ok,
                ui::Icon::None, QString(), this);
    ClearTextBoxes();
    ListSmsTemplates();
}

// Writes the tick of a row at once, without a save button. The list is then read again whether or
// not the write succeeded, so a tick that was not stored disappears.
void frmSMSTemplate::LV1_ItemCheck(QTreeWidgetItem *item)
{
    if (m_loading)
        return;
    const qint64 id = templateIdOf(item->text(ColId));
    try {
        // The row of an event without templates has nothing to enable; the reload takes its tick
        // away again.
        if (id != 0)
            setSmsTemplateEnabled(data::CurrentUserPosition, id,
                                  item->checkState(ColProcess) == Qt::Checked);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this); // the list read again shows the tick as stored
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
    // The reload runs once the list has finished with the click that ticked the row.
    QMetaObject::invokeMethod(
        this, [this] { ListSmsTemplates(); }, Qt::QueuedConnection);
}

// Leaves editing without storing. The reload hides the frame, and opening a row fills the editor
// afresh, so the unsaved text is dropped.
void frmSMSTemplate::lblClose_Click()
{
    ListSmsTemplates();
}

// Closes one layer at a time: with the frame open the first press only hides it, and the next one
// closes the window. Unlike lblClose, this does not read the list again.
void frmSMSTemplate::cmdClose_Click()
{
    if (fraMessage->isVisible()) {
        fraMessage->hide();
        return;
    }
    ui::closeWindow(this);
}

// Returning true ends the event here, so the list does not also apply its own handling of the key.
// Everything else goes on to the base class.
bool frmSMSTemplate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblClose && event->type() == QEvent::MouseButtonRelease) {
        lblClose_Click();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Space opens the row too; the tick is the mouse's.
        if (watched == LV1 && (enter || key == Qt::Key_Space)) {
            LV1_DblClick();
            return true;
        }
        if (watched == LV2 && enter) {
            LV2_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
