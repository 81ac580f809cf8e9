/*
 * Runs the entry cycle shared by the small master windows: a row is added, or opened from the
 * list, then stored or deleted, and the window returns to idle with a fresh list. The form's mode
 * tells whether an add is under way, and the hidden key box tells whether a stored row is open.
 * Database work is left to the derived window's virtual hooks, whose Refusal and DbError
 * exceptions are caught and shown here. After a failure the handler returns early, so the typed
 * values stay in their boxes for another try.
 */
#include "masters/MasterEntryWindow.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/TextHelpers.h"
#include "masters/MasterHelpers.h"
#include "platform/core/Refusal.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Rows.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace masters {

// WA_DeleteOnClose makes Qt delete the window when it closes, so it must be created with new. A
// child widget paints its palette's window colour only with autoFillBackground set.
MasterEntryWindow::MasterEntryWindow(const QString &word, QWidget *parent)
    : QWidget(parent), m_word(word)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void MasterEntryWindow::createButtons()
{
    const auto button = [this](const char *caption, const char *name) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdAdd = button("&New", "cmdAdd");
    cmdUpdate = button("&Update", "cmdUpdate");
    cmdDelete = button("&Delete", "cmdDelete");
    cmdClose = button("&Close", "cmdClose");
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Call it after createButtons() and after fraInformation is built, since both are handed to the
// form. m_form does not exist before this, so a window adds its own fields afterwards.
void MasterEntryWindow::setUpEntry(QTreeWidget *list, QLineEdit *name, QLineEdit *key)
{
    m_list = list;
    m_nameBox = name;
    m_keyBox = key;
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { openListRow(); });
    m_form = new ui::EntryForm(this);
    m_form->setButtons(cmdAdd, cmdUpdate, cmdDelete, cmdClose);
    m_form->setEntryAreas({fraInformation});
    m_form->addTextBox(name);
    data::installKeyFilter(name, data::KeyPressNoQuotes);
    m_form->addField(list);
}

void MasterEntryWindow::loadEntry()
{
    ClearTextBoxes();
    // The database is opened before FillList(), which reads from it.
    data::OpenCompanyDatabase();
    FillList();
    m_form->setMode(ui::EntryMode::Idle);
    m_form->resetFieldColours();
}

void MasterEntryWindow::cmdAdd_Click()
{
    // The button works in two steps: the first click empties the boxes and opens the entry, and a
    // click while adding stores it.
    if (m_form->mode() != ui::EntryMode::Adding) {
        ClearTextBoxes();
        m_form->setMode(ui::EntryMode::Adding);
        m_form->resetFieldColours();
        m_nameBox->setFocus();
        return;
    }
    if (m_nameBox->text().isEmpty()) {
        ui::info(QStringLiteral("Fill up %1 Name").arg(m_word));
        m_nameBox->setFocus();
        return;
    }
    if (!fieldsAccepted())
        return;
    m_form->resetFieldColours();
    try {
        // addRow() runs first, so the key box is filled only when the row was stored; backToIdle()
        // empties it again below.
        m_keyBox->setText(QString::number(addRow()));
    } catch (const platform::Refusal &refusal) {
        // The mode stays Adding after a refusal, so the next click tries to store the same entry
        // again.
        ui::showRefusal(refusal, this);
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    ui::info(QStringLiteral("New %1 has been Added.").arg(m_word));
    backToIdle();
}

void MasterEntryWindow::backToIdle()
{
    // Emptying the boxes also drops the key, so a second click on Update or Delete cannot act on
    // the row just handled.
    ClearTextBoxes();
    FillList();
    m_form->setMode(ui::EntryMode::Idle);
}

void MasterEntryWindow::openListRow()
{
    // Loading a row now would overwrite the values typed for the new one.
    if (m_form->mode() == ui::EntryMode::Adding) {
        ui::info(QStringLiteral("Save your transaction first"));
        return;
    }
    QTreeWidgetItem *item = m_list->currentItem();
    if (m_list->topLevelItemCount() == 0 || !item)
        return;
    try {
        // The row is read again by its key because the list may be older than the table. If it has
        // been deleted meanwhile, the error thrown below is shown by this method's own catch.
        const db::Recordset row = readRow(item->text(0).toLongLong());
        if (row.isEmpty())
            throw db::noCurrentRecord();
        LoadFields(row);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    // Reached only after the fields are loaded, so a failed read leaves the mode as it was.
    m_form->setMode(ui::EntryMode::Editing);
    m_nameBox->setFocus();
    m_nameBox->selectAll();
}

void MasterEntryWindow::cmdUpdate_Click()
{
    // An empty key box means no row is open. This also stops an update during an add, since
    // starting one clears the key.
    if (m_keyBox->text().isEmpty()) {
        ui::info(QStringLiteral("No %1 to update").arg(m_word));
        return;
    }
    if (m_nameBox->text().isEmpty()) {
        ui::info(QStringLiteral("Fill up %1 Name").arg(m_word));
        m_nameBox->setFocus();
        return;
    }
    if (!fieldsAccepted())
        return;
    try {
        updateRow();
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    // The list is read again before the message, so it already shows the new name behind it.
    backToIdle();
    ui::info(QStringLiteral("%1 Updated").arg(m_word));
}

void MasterEntryWindow::cmdDelete_Click()
{
    if (m_keyBox->text().isEmpty()) {
        ui::info(QStringLiteral("No %1 to Delete.").arg(m_word));
        return;
    }
    const qint64 key = m_keyBox->text().toLongLong();
    try {
        // Use is checked before the question, so the user is not asked to confirm a delete that
        // would be refused.
        const QString used = useMessage(key);
        if (!used.isEmpty()) {
            ui::message(used, ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("Can Not Delete"));
            return;
        }
        // The question takes the name from the stored row, not from the name box, where it may
        // have been edited without saving.
        const db::Recordset row = readRow(key);
        if (row.isEmpty())
            throw db::noCurrentRecord();
        const QString question =
            QStringLiteral("%1 Name: %2\nAre you sure you want to Delete this %1?")
                .arg(m_word, rowName(row));
        if (ui::message(question, ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return;
        // deleteRow() may still refuse if the key came into use while the question was open; the
        // catch below shows that refusal.
        deleteRow(key);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        return;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    backToIdle();
    ui::info(QStringLiteral("%1 Deleted").arg(m_word));
}

void MasterEntryWindow::cmdClose_Click()
{
    // The form gets a callback for emptying the boxes, because only the derived window knows which
    // ones it has.
    if (m_cancelAsks)
        m_form->closeOrCancel([this] { ClearTextBoxes(); });
    else
        ui::closeWindow(this);
}

MasterEntryWindow::~MasterEntryWindow()
{
    // Needs the form made by setUpEntry(). The child widgets still exist here, as QWidget's
    // destructor runs later.
    m_form->release();
}

} // namespace masters
