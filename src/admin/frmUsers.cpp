/*
 * Creates, changes and deletes the users who sign in, with two buttons that each do two jobs. Add
 * first opens an empty entry and then saves it; Update first searches for a user by name and then
 * stores the changes. The caption on the button tells which step is due, so the captions,
 * m_newEntry, m_openedId and the enabled panel have to change together, and toIdle puts them all
 * back. Add, Update and Delete check the right again on each press, and the position list is built
 * from the position the signed-in user holds at that moment.
 */
#include "admin/frmUsers.h"

#include "admin/Refusal.h"
#include "admin/Users.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "platform/core/Refusal.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The caption serves the window, its heading and its message boxes. Entry is the key for the
// rights looked up in both Form_Load and allowed(), so that hiding a button and refusing a click
// go by the same right.
const QString UsersCaption = QStringLiteral("User's Information");
const QString Entry = QStringLiteral("User");

} // namespace

frmUsers::frmUsers(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUsers"));
    // 200 twips from the top and left.
    ui::setWindowShape(this,
                       {ui::Placement::TopLeft, ui::Frame::Titled, true, false, QPoint(13, 13)});
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(UsersCaption);
    buildWindow();
    (new ui::EntryForm(this))->addAllControls();
    // The context limits Escape to times when the focus is in this window or one of its children;
    // the default would take the key anywhere in the enclosing top-level window.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &frmUsers::escapePressed);
    Form_Load();
}

void frmUsers::buildWindow()
{
    fraUser = new QFrame;
    fraUser->setAutoFillBackground(true);
    QPalette white = fraUser->palette();
    white.setColor(QPalette::Window, Qt::white);
    fraUser->setPalette(white);
    auto *heading = ui::headingLabel(UsersCaption, 14);
    txtUserName = new QLineEdit;
    txtUserName->setMaxLength(15);
    cboPosition = new QComboBox;
    cboPosition->setEditable(false);
    txtPassword = new QLineEdit;
    txtPassword->setMaxLength(15);
    txtPassword->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("User Name:"), txtUserName);
    form->addRow(QStringLiteral("Position:"), cboPosition);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    auto *panel = new QVBoxLayout(fraUser);
    panel->addWidget(heading);
    panel->addLayout(form);

    cmdAdd = new QPushButton(ui::caption::New);
    cmdUpdate = new QPushButton(ui::caption::Search);
    cmdDelete = new QPushButton(ui::caption::Delete);
    cmdClose = new QPushButton(ui::caption::Close);
    // Update and Delete go by m_openedId, not by this hidden box.
    txtUserID = new QLineEdit(this);
    txtUserID->setReadOnly(true);
    txtUserID->hide();

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose})
        buttons->addWidget(b);
    auto *main = new QVBoxLayout(this);
    main->addWidget(fraUser);
    main->addLayout(buttons);

    connect(cmdAdd, &QPushButton::clicked, this, &frmUsers::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmUsers::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmUsers::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmUsers::cmdClose_Click);
}

void frmUsers::Form_Load()
{
    try {
        if (!data::OpenCompanyDatabase())
            return;
        // Buttons the position has no right to are hidden. This is settled once, at opening, so
        // the click handlers ask again through allowed() in case the rights have changed since.
        const QString p = data::CurrentUserPosition;
        cmdAdd->setVisible(data::isAllowed(p, Entry, QStringLiteral("Add")));
        cmdUpdate->setVisible(data::isAllowed(p, Entry, QStringLiteral("Modify")));
        cmdDelete->setVisible(data::isAllowed(p, Entry, QStringLiteral("Delete")));
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    // 200 twips at 15 to the pixel (96 dpi) make 13.3, hence 13.
    move(13, 13);
    fraUser->setEnabled(false);
    m_newEntry = 0;
}

// The refusal has already been shown when this returns false, so callers just return. A DbError is
// not caught here and goes to the handler of the calling click method.
bool frmUsers::allowed(const QString &action)
{
    // "No Rights", or why the clerk signed in has none now (his user or position gone).
    try {
        data::checkRight(data::CompanyDb(), data::CurrentUserPosition, Entry, action);
        return true;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal);
        return false;
    }
}

void frmUsers::ClearUserFields()
{
    txtUserName->clear();
    txtPassword->clear();
    // Search sets "(unchanged)" here; left standing, it would show in the empty password box of a
    // new user, where a password is required.
    txtPassword->setPlaceholderText(QString());
    txtUserID->clear();
}

QStringList frmUsers::positionsOffered()
{
    // "SUPER USER" is the super user's to give: by the position he holds now.
    return admin::positionChoices(
        data::actingPosition(data::CompanyDb(), data::CurrentUserPosition));
}

// Chooses the first position and returns false when there is none to offer. A caller opening an
// existing user must call choosePosition afterwards, or he would appear with the first position in
// the list.
bool frmUsers::FillPositionList()
{
    cboPosition->clear();
    cboPosition->addItems(positionsOffered());
    cboPosition->setCurrentIndex(cboPosition->count() > 0 ? 0 : -1);
    return cboPosition->count() > 0;
}

// A stored "cashier" selects a listed "Cashier", and that spelling is what currentText() then
// hands to the save. When nothing matches, findText gives -1, which leaves the box without a
// choice.
void frmUsers::choosePosition(const QString &position)
{
    // Positions match without regard to letter case; the list's spelling is the one stored.
    cboPosition->setCurrentIndex(cboPosition->findText(position, Qt::MatchFixedString));
}

void frmUsers::readPositionsAgain()
{
    const QString chosen =
        cboPosition->currentIndex() >= 0 ? cboPosition->currentText() : QString();
    cboPosition->clear();
    cboPosition->addItems(positionsOffered());
    // Filling an empty combo box makes Qt select its first item, so the choice must be set again
    // even when there was none: an empty text matches no position and puts the index back to -1. A
    // chosen position that has since gone ends the same way, and positionChosen then asks for
    // another.
    choosePosition(chosen);
}

bool frmUsers::positionChosen()
{
    if (cboPosition->currentIndex() >= 0)
        return true;
    ui::info(QStringLiteral("Choose the position again."), UsersCaption);
    cboPosition->setFocus();
    return false;
}

// Undoes both kinds of entry: a new one disables Update and Delete, an opened user disables Add.
// Resetting m_openedId matters most, since Delete acts on it whenever it is not 0.
void frmUsers::toIdle()
{
    ClearUserFields();
    m_newEntry = 0;
    m_openedId = 0;
    m_openedName.clear();
    cmdAdd->setText(ui::caption::New);
    cmdAdd->setEnabled(true);
    cmdUpdate->setText(ui::caption::Search);
    cmdUpdate->setEnabled(true);
    cmdDelete->setEnabled(true);
    fraUser->setEnabled(false);
}

void frmUsers::cmdAdd_Click()
{
    try {
        if (!allowed(QStringLiteral("Add")))
            return;
        if (cmdAdd->text() == ui::caption::New) {
            // A user always gets a position; without one there is nothing to give.
            if (!FillPositionList()) {
                ui::info(QStringLiteral("No Position has been created. Create a Position first."),
                         UsersCaption);
                return;
            }
            fraUser->setEnabled(true);
            cmdDelete->setEnabled(false);
            cmdUpdate->setEnabled(false);
            ClearUserFields();
            txtUserName->setFocus();
            cmdAdd->setText(ui::caption::Save);
            m_newEntry = 1;
            // A preview of the number, set after ClearUserFields because that empties the box; the
            // ID that addUser returns replaces it on saving.
            txtUserID->setText(QString::number(admin::nextUserId()));
            return;
        }
        // A new user needs a password, whereas Update accepts an empty password box.
        if (txtUserName->text().isEmpty() || txtPassword->text().isEmpty()) {
            ui::info(QStringLiteral("Fill up all the required fields."), UsersCaption);
            return;
        }
        if (!positionChosen())
            return;
        const qint64 id = admin::addUser(data::CurrentUserPosition, txtUserName->text(),
                                         cboPosition->currentText(), txtPassword->text());
        txtUserID->setText(QString::number(id));
        ui::info(QStringLiteral("New user has been added."), UsersCaption);
        toIdle();
        // The window closes after adding a user but stays open after an update. Qt puts off the
        // deletion set by WA_DeleteOnClose until control is back in the event loop, so this method
        // can still return normally.
        close();
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
        afterRefusal();
    } catch (const db::DbError &e) {
        ui::info(e.description(), UsersCaption);
    }
}

void frmUsers::cmdUpdate_Click()
{
    try {
        if (!allowed(QStringLiteral("Modify")))
            return;
        if (cmdUpdate->text() == ui::caption::Search) {
            QString answer;
            ui::inputBox(QStringLiteral("Enter User Name: "), UsersCaption, answer);
            const std::optional<admin::UserRow> user = admin::findUser(answer);
            if (!user) {
                ui::info(QStringLiteral("User Name: ") + answer + QStringLiteral(" not found!"),
                         UsersCaption);
                return;
            }
            // Users of his own position only, unless he is a super user: as he is stored now.
            const QString holding =
                data::actingPosition(data::CompanyDb(), data::CurrentUserPosition);
            // A clerk whose position is A may open users of position A and no others. The test for
            // an empty position keeps two blanks from counting as equal, so a user without a
            // position is opened by a super user alone.
            if (holding != admin::SuperUserPosition &&
                (user->position.isEmpty() || holding != user->position)) {
                ui::message(QStringLiteral("No Rights"), ui::Buttons::Ok, ui::Icon::Critical);
                return;
            }
            FillPositionList();
            txtUserID->setText(QString::number(user->id));
            txtUserName->setText(user->name);
            txtPassword->clear();
            txtPassword->setPlaceholderText(QStringLiteral("(unchanged)"));
            // A position no longer listed is chosen by nobody: Update asks for one, rather than
            // giving him the first.
            choosePosition(user->position);
            cmdUpdate->setText(ui::caption::Update);
            fraUser->setEnabled(true);
            cmdAdd->setEnabled(false);
            // From here on Update and Delete are tied to this user by ID. The name as found is
            // kept apart because the box may be edited before Update passes on both.
            m_openedId = user->id;
            m_openedName = user->name;
            return;
        }
        if (txtUserName->text().isEmpty()) {
            ui::info(QStringLiteral("Fill up all the required fields."), UsersCaption);
            return;
        }
        if (!positionChosen())
            return;
        admin::updateUser(data::CurrentUserPosition, m_openedId, m_openedName, txtUserName->text(),
                          cboPosition->currentText(), txtPassword->text());
        ui::info(QStringLiteral("User updated"), UsersCaption);
        toIdle();
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r); // the user stays open, the name ready to be typed again
        txtUserName->setFocus();
        txtUserName->selectAll();
        afterRefusal();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Called from inside catch blocks, where an exception would escape the neighbouring handlers of
// the same try, so it has to deal with its own. With the panel disabled no entry is open, and the
// list is filled anew by the next New or Search.
void frmUsers::afterRefusal()
{
    // A position deleted meanwhile is no longer offered; the list is read as it stands now.
    try {
        if (fraUser->isEnabled())
            readPositionsAgain();
    } catch (const platform::Refusal &) {
        // His user or position gone: the refusal shown said so.
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmUsers::cmdDelete_Click()
{
    try {
        if (!allowed(QStringLiteral("Delete")))
            return;
        // Only the user opened by Search is deleted, whatever the name box now holds.
        if (m_openedId == 0 || txtUserName->text().isEmpty()) {
            ui::info(QStringLiteral("No user to delete."), UsersCaption);
            return;
        }
        // Comes before the question, so a user who may not be deleted is refused without a
        // confirmation.
        admin::checkUserMayBeDeleted(m_openedId);
        // Read again by ID so that the question names the stored user, not what was typed into the
        // name box.
        const std::optional<admin::UserRow> user = admin::findUser(m_openedId);
        if (ui::message(QStringLiteral("User Name: ") + user->name + QLatin1Char('\n') +
                            QStringLiteral("Are you sure you want to Delete this user?"),
                        ui::Buttons::YesNo, ui::Icon::Question, UsersCaption) != ui::Answer::Yes)
            return;
        admin::deleteUser(data::CurrentUserPosition, m_openedId);
        ClearUserFields();
        ui::info(QStringLiteral("User Deleted."), UsersCaption);
        toIdle();
    } catch (const admin::Refusal &r) {
        ui::showRefusal(r);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmUsers::cmdClose_Click()
{
    close();
}

void frmUsers::escapePressed()
{
    // Escape cancels only the entry of a new user; with a user opened by Search, or when idle, it
    // does nothing.
    if (m_newEntry != 1)
        return;
    if (ui::message(QStringLiteral("Cancel operation?"), ui::Buttons::YesNo, ui::Icon::Question,
                    UsersCaption) == ui::Answer::Yes)
        toIdle();
}
