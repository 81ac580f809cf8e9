/*
 * Lists the companies found in a data folder and opens the chosen one, handing over to the login
 * window. Two paths fill the list: fill scans the stored data path, and ListChosenFolder scans a
 * folder typed or picked for the moment. Both end in ListFolders, which adds the rows. Hidden
 * columns carry the folder that opening, backup and repair work on, and txtSearch mirrors it for
 * F7. Opening sets data::DataPath first, then opens the database, looks for a kept log, upgrades
 * and signs in, in that order. Key presses arrive through eventFilter, which also turns exceptions
 * into message boxes.
 */
#include "companies/frmCompanyMaster.h"

#include "companies/DailyBackup.h"

#include "companies/CompanyStore.h"
#include "companies/DataFiles.h"
#include "companies/ShellHooks.h"
#include "companies/Windows.h"
#include "companies/frmBackup.h"
#include "companies/frmRepair.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/core/FileOps.h"
#include "platform/core/Settings.h"
#include "platform/db/LogAtPath.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The error number given with "No company is selected.", both when opening and when refreshing.
constexpr int NoSelection = 91;

const QColor LockedBack(0xE0, 0xE0, 0xE0);
const QColor PathText(0x80, 0x00, 0x00);

QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    return l;
}

// The box of a failed open: the number and the description, nothing else.
void openFailed(int number, const QString &description)
{
    ui::message(QString::number(number) + QLatin1Char('\n') + description);
}

// The two defaults suit fill, which shows the plain box; ListChosenFolder passes its own title and
// icon.
void pathNotValid(const QString &title = QString(), ui::Icon icon = ui::Icon::None)
{
    ui::message(QStringLiteral("Path is not Valid\nPlease Enter a valid path"), ui::Buttons::Ok,
                icon, title);
}

} // namespace

// Connects the signals before the first fill, so selecting the first row already puts its folder
// into txtSearch. The activation hook comes last and does not replace that fill, because it reacts
// only when another window was active before.
frmCompanyMaster::frmCompanyMaster(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCompanyMaster"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::None, false});
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("SELECT COMPANY"));
    setFixedSize(1020, 645);

    lblHeader = label(QStringLiteral("SELECT COMPANY"), this);
    QFont headerFont = lblHeader->font();
    headerFont.setPointSizeF(18);
    headerFont.setBold(true);
    lblHeader->setFont(headerFont);

    QFont pathFont(QStringLiteral("Trebuchet MS"));
    pathFont.setPointSizeF(11.25);
    pathFont.setBold(true);

    Label2 = label(QStringLiteral("Look in Data Path"), this);
    txtDefaultPath = new QLineEdit(this);
    txtDefaultPath->setObjectName(QStringLiteral("txtDefaultPath"));
    txtDefaultPath->setFont(pathFont);
    Label3 = label(QStringLiteral("{F2} = Change Data Path Manually"), this);
    Label4 = label(QStringLiteral("{F3} = Select Data Folder"), this);

    lblYoutube = label(QStringLiteral("Watch Getting Started Video on Youtube (Eng,)"), this);
    lblYoutube1 = label(QStringLiteral("(In Hindi)"), this);
    // A QLabel has no clicked signal, so the two links are watched through eventFilter, which acts
    // when the mouse button is released.
    for (QLabel *l : {lblYoutube, lblYoutube1}) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    // The addresses of the videos are settings; without them the links stay hidden.
    lblYoutube->setVisible(
        !platform::Settings::value(QStringLiteral("Help/VideoEnglish")).toString().isEmpty());
    lblYoutube1->setVisible(
        !platform::Settings::value(QStringLiteral("Help/VideoHindi")).toString().isEmpty());

    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setToolTip(QStringLiteral("<DOUBLE CLICK TO OPEN COMPANY>"));
    LV1->setRootIsDecorated(false);
    LV1->setUniformRowHeights(true);
    LV1->setSelectionMode(QAbstractItemView::SingleSelection);
    LV1->setHeaderLabels({QStringLiteral("Company"), QStringLiteral("Company ID"),
                          QStringLiteral("Path"), QStringLiteral("F.Y.  From"),
                          QStringLiteral("DBType"), QStringLiteral("Catalyst"),
                          QStringLiteral("FolderName")});
    // The two visible columns take 667 + 300 = 967 of the window's 1020 pixels, which leaves 53
    // for margins, frame and scroll bar.
    LV1->setColumnWidth(ColCompany, 667);
    LV1->setColumnWidth(ColYearFrom, 300);
    // These columns are storage for the row and not display. ColPath is read when a company is
    // opened, backed up or repaired, and ColCatalyst when it is backed up, so they must be filled
    // even though nobody sees them.
    for (int hidden : {ColCompanyId, ColPath, ColDbType, ColCatalyst, ColFolderName})
        LV1->setColumnHidden(hidden, true);
    data::StripeListView(LV1, QColor(0xED, 0xF3, 0xF3));
    LV1->installEventFilter(this);

    Label1 = label(QStringLiteral("This company is stored at the following database path"), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setReadOnly(true);
    txtSearch->setFont(pathFont);
    // Both path boxes start with the same look. Later lockPathBox changes the background of
    // txtDefaultPath alone; txtSearch stays read-only.
    for (QLineEdit *box : {txtDefaultPath, txtSearch}) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, LockedBack);
        p.setColor(QPalette::Text, PathText);
        box->setPalette(p);
    }
    lockPathBox(true);
    txtDefaultPath->installEventFilter(this);

    cmdCreateCompany = new QPushButton(QStringLiteral("Create a &New Company"), this);
    cmdSetDatabasePath = new QPushButton(QStringLiteral("Set &Database Path"), this);
    cmdBackup = new QPushButton(QStringLiteral("&Backup My Data"), this);
    cmdChangeSession = new QPushButton(QStringLiteral("Restore Data"), this);
    cmdRepair = new QPushButton(QStringLiteral("Re&pair"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    // Enter on a button that has the keyboard presses it, as Space does.
    for (QPushButton *b :
         {cmdCreateCompany, cmdSetDatabasePath, cmdBackup, cmdChangeSession, cmdRepair, cmdClose})
        b->setAutoDefault(true);
    // The index is that of Image2, and the connections below rely on it: 0 sets the database path,
    // 1 restores, 2 creates a company and 3 backs up.
    const QStyle::StandardPixmap pictures[4] = {QStyle::SP_DirIcon, QStyle::SP_DialogOpenButton,
                                                QStyle::SP_FileDialogNewFolder,
                                                QStyle::SP_DialogSaveButton};
    for (int i = 0; i < 4; ++i) {
        Image2[i] = new QToolButton(this);
        Image2[i]->setAutoRaise(true);
        Image2[i]->setIcon(style()->standardIcon(pictures[i]));
        // Without this a click on a picture could take the keyboard away from the list, where the
        // function keys and Enter are handled.
        Image2[i]->setFocusPolicy(Qt::NoFocus);
    }

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(Label2);
    pathRow->addWidget(txtDefaultPath, 1);
    auto *hints = new QHBoxLayout;
    hints->addWidget(Label3);
    hints->addWidget(Label4);
    hints->addStretch();
    hints->addWidget(lblYoutube);
    hints->addWidget(lblYoutube1);
    auto *buttons = new QHBoxLayout;
    // The order on screen differs from the index order, so each picture is paired with its button
    // by hand. Image2[2] comes first because creating a company is the first button.
    const std::pair<QToolButton *, QPushButton *> pairs[] = {{Image2[2], cmdCreateCompany},
                                                             {Image2[0], cmdSetDatabasePath},
                                                             {Image2[3], cmdBackup},
                                                             {Image2[1], cmdChangeSession}};
    for (const auto &[picture, button] : pairs) {
        buttons->addWidget(picture);
        buttons->addWidget(button);
    }
    buttons->addWidget(cmdRepair);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addLayout(pathRow);
    layout->addLayout(hints);
    layout->addWidget(LV1, 1);
    layout->addWidget(Label1);
    layout->addWidget(txtSearch);
    layout->addLayout(buttons);

    connect(cmdCreateCompany, &QPushButton::clicked, this, [this] { cmdCreateCompany_Click(); });
    connect(cmdSetDatabasePath, &QPushButton::clicked, this,
            [this] { cmdSetDatabasePath_Click(); });
    connect(cmdBackup, &QPushButton::clicked, this, [this] { cmdBackup_Click(); });
    connect(cmdChangeSession, &QPushButton::clicked, this, [this] { cmdChangeSession_Click(); });
    connect(cmdRepair, &QPushButton::clicked, this, [this] { cmdRepair_Click(); });
    // This button ends the whole program, whereas Escape on the list closes just this window.
    connect(cmdClose, &QPushButton::clicked, this, [] { companies::EndProgram(); });
    connect(Image2[0], &QToolButton::clicked, this, [this] { cmdSetDatabasePath_Click(); });
    connect(Image2[1], &QToolButton::clicked, this, [this] { cmdChangeSession_Click(); });
    connect(Image2[2], &QToolButton::clicked, this, [this] { cmdCreateCompany_Click(); });
    connect(Image2[3], &QToolButton::clicked, this, [this] { cmdBackup_Click(); });
    // The folder box always names the folder of the selected row, the one F7 compacts.
    connect(LV1, &QTreeWidget::currentItemChanged, this, [this] { showSelectedFolder(); });
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelectedCompany(); });

    try {
        fill();
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
    }
    // The keyboard starts on the list, where Enter opens the selected company (the path box
    // takes typing only after F2).
    LV1->setFocus(Qt::OtherFocusReason);
    // Lists again whenever this window becomes the active child after another child was
    // active (the data path window closing over it, for instance); message boxes of its own
    // do not count, or a box shown while listing would come back for ever.
    ui::onActivated(
        this, [this] { Form_Activate(); }, ui::Activation::AfterAnotherWindow);
}

// Changes the read-only state and the background together, so the colour tells whether the box
// takes typing: grey when locked, the application's tooltip background when open. F2 unlocks it,
// and a successful listing of a typed or picked folder locks it again.
void frmCompanyMaster::lockPathBox(bool locked)
{
    txtDefaultPath->setReadOnly(locked);
    QPalette p = txtDefaultPath->palette();
    p.setColor(QPalette::Base,
               locked ? LockedBack : QApplication::palette().color(QPalette::ToolTipBase));
    txtDefaultPath->setPalette(p);
}

// With no current row the box keeps its earlier text. RefreshSelectedCompany therefore tests for a
// current row before it uses the text.
void frmCompanyMaster::showSelectedFolder()
{
    if (QTreeWidgetItem *item = LV1->currentItem())
        txtSearch->setText(QDir::toNativeSeparators(item->text(ColPath)));
}

// Adds rows to what the list already holds, so callers clear it first.
void frmCompanyMaster::ListFolders(const QString &folder)
{
    QList<companies::ListedCompany> found;
    // The qualifier is needed: inside the class the plain name means this method, which takes one
    // argument.
    companies::ListFolders(folder, found);
    for (const companies::ListedCompany &c : std::as_const(found)) {
        // Giving the tree as parent appends the row and makes the tree its owner, so LV1->clear()
        // deletes it. Pointers to rows must not be kept across a new listing.
        auto *item = new QTreeWidgetItem(LV1);
        item->setText(ColCompany, c.name);
        item->setText(ColCompanyId, c.databaseFile);
        item->setText(ColPath, c.folder);
        item->setText(ColYearFrom, c.startDate);
        item->setText(ColDbType, QStringLiteral("1"));
        item->setText(ColCatalyst, QString());
        // The last part of the path, so D:/Data/C0001 gives C0001.
        item->setText(ColFolderName, QFileInfo(c.folder).fileName());
        // A company that could not be read is still listed, in dark red italics, so that it can be
        // selected for Repair.
        if (!c.readable) {
            item->setForeground(ColCompany, QColor(0xC0, 0x00, 0x00));
            QFont f = item->font(ColCompany);
            f.setItalic(true);
            item->setFont(ColCompany, f);
        }
    }
    // Selects the first row when none is current, so Enter and the buttons have a company to work
    // on at once. An empty folder leaves no selection.
    if (LV1->topLevelItemCount() > 0 && !LV1->currentItem())
        LV1->setCurrentItem(LV1->topLevelItem(0));
}

// Shows the root in the box before testing it, so the user can see which path was found not valid.
// The list is cleared at the start, and each early exit therefore leaves it empty. A refused
// folder throws, and both callers catch that.
void frmCompanyMaster::fill()
{
    LV1->clear();
    const QString root = companies::scanRoot(companies::storedDataPath());
    txtDefaultPath->setText(QDir::toNativeSeparators(root));
    const QString folder = companies::absolutePath(root);
    if (!QFileInfo(folder).isDir()) {
        pathNotValid();
        return;
    }
    // A data folder in a network share is told once, and nothing in it is opened.
    companies::checkFolderOnOwnDisk(folder, QStringLiteral("Nothing was listed."));
    ListFolders(folder);
}

// Goes back to the stored data path, so a folder listed by hand with F2 or F3 is replaced once the
// user returns from another window. The selection also starts again at the first row.
void frmCompanyMaster::Form_Activate()
{
    try {
        fill();
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
    }
}

// Each failure returns with this window still open, so another company can be tried. The window
// closes only after the login window has opened.
void frmCompanyMaster::OpenSelectedCompany()
{
    if (LV1->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *item = LV1->currentItem();
    if (!item) {
        openFailed(NoSelection, QStringLiteral("No company is selected."));
        return;
    }
    // A daily copy of the company open before stops first.
    companies::cancelDailyBackup();
    // Set before the database is opened, because the opener takes no path as an argument. The file
    // path tested for a kept log further down is built from the same value.
    data::DataPath = item->text(ColPath);
    txtSearch->setText(QDir::toNativeSeparators(data::DataPath));
    // Opened anew: a company whose file went from under its windows is closed first.
    data::releaseMovedCompany();
    // The opener shows why a database cannot be opened (a damaged one with its last sound
    // copy); without it there is nothing to upgrade or sign in to.
    const QString file = QDir(data::DataPath).filePath(data::CompanyDatabaseName);
    if (!data::OpenCompanyDatabase())
        return;
    // A log found beside the file and not applied (by this opening, or by the listing's read of
    // the company's name): nothing is saved, not even the sign-in, before the shop has chosen,
    // for a save after it would keep Repair from bringing the log back.
    if (db::logpath::takeLogSetAsideAt(file)) {
        // The database has just been opened, so it is closed again before the message, and neither
        // the upgrade nor the login runs.
        data::CloseCompanyDatabase();
        openFailed(db::err::DiskOrNetwork,
                   QStringLiteral("The company was not opened, so that nothing is saved in it "
                                  "before its kept log is brought back. Press Repair to bring "
                                  "the log's saves back into the company, or open the company "
                                  "again to work on the file as it stands."));
        // The next key goes to Repair, not to the list, where Enter would open the company.
        cmdRepair->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Comes after the log check because an upgrade may write to the file, and before the login so
    // that signing in meets an upgraded database.
    try {
        data::UpgradeCompanyDatabase();
    } catch (const db::DbError &e) {
        openFailed(e.number(), e.description());
        return;
    }
    // Counted while the rows still exist; closing this window deletes it together with its list.
    companies::ListedCompanyCount = LV1->topLevelItemCount();
    if (!ui::openWindow(QStringLiteral("frmLogin"))) {
        openFailed(db::err::Generic, QStringLiteral("The login window is not available."));
        return;
    }
    ui::closeWindow(this);
}

// Reports a missing selection by throwing, since its caller eventFilter shows such errors. An
// exception from the compaction takes the same way out, so the success message is not reached
// after a failure.
void frmCompanyMaster::RefreshSelectedCompany()
{
    if (!LV1->currentItem())
        throw db::DbError(NoSelection, QStringLiteral("No company is selected."));
    if (ui::message(QStringLiteral("Are you sure to refresh this company file"), ui::Buttons::YesNo,
                    ui::Icon::Question, QStringLiteral("Refresh Database"),
                    this) != ui::Answer::Yes)
        return;
    // The folder comes from txtSearch rather than from the row. The two agree because
    // showSelectedFolder follows each change of the current row.
    const QString folder = QDir::fromNativeSeparators(txtSearch->text());
    companies::CompactRepairAccessDB(QDir(folder).filePath(data::CompanyDatabaseName),
                                     platform::Settings::companyPassword());
    // A log at the path that was not the file's was set aside on the way.
    for (const QString &note : db::logpath::takeSetAsideNotes())
        ui::informationMessageBox(db::err::DiskOrNetwork, note, this);
    ui::message(QStringLiteral("Company has been refreshed successfully"), ui::Buttons::Ok,
                ui::Icon::None, QString(), this);
}

// Lists a folder without storing it as the data path. A path that is empty or no folder is turned
// down before the list is cleared, so the old rows stay; a folder refused by the disk check leaves
// the list empty. In both cases the box is not locked again, and a path being typed can be
// corrected.
void frmCompanyMaster::ListChosenFolder(const QString &folder)
{
    const QString absolute = companies::absolutePath(QDir::fromNativeSeparators(folder));
    if (folder.isEmpty() || !QFileInfo(absolute).isDir()) {
        pathNotValid(QStringLiteral("Path not Valid"), ui::Icon::Information);
        return;
    }
    LV1->clear();
    try {
        companies::checkFolderOnOwnDisk(absolute, QStringLiteral("Nothing was listed."));
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
        return;
    }
    ListFolders(absolute);
    lockPathBox(true);
}

// Cancelling the dialog gives an empty text and changes nothing. Otherwise the box and the list
// are brought to the same folder.
void frmCompanyMaster::chooseFolder()
{
    const QString chosen =
        ui::chooseFolder(QStringLiteral("Please select a folder"), QString(), this);
    if (chosen.isEmpty())
        return;
    txtDefaultPath->setText(QDir::toNativeSeparators(chosen));
    ListChosenFolder(chosen);
}

void frmCompanyMaster::cmdCreateCompany_Click()
{
    // Forgets the folder of an earlier company before the creation window opens. This window stays
    // if the other one cannot be opened.
    data::DataPath.clear();
    if (ui::openWindow(QStringLiteral("frmCreateCompany")))
        ui::closeWindow(this);
}

void frmCompanyMaster::cmdSetDatabasePath_Click()
{
    // This window stays open behind it. When the user comes back, Form_Activate reads the stored
    // path again, so a changed path shows up without further work here.
    ui::openWindow(QStringLiteral("frmChangeDatabasePath"));
}

// Gives the current row for backup and repair, or null when the list is empty, no row is current
// or the row has no folder. The callers then return without a message.
QTreeWidgetItem *frmCompanyMaster::selectedCompany() const
{
    QTreeWidgetItem *item = LV1->currentItem();
    return LV1->topLevelItemCount() > 0 && item && !item->text(ColPath).isEmpty() ? item : nullptr;
}

void frmCompanyMaster::cmdBackup_Click()
{
    QTreeWidgetItem *item = selectedCompany();
    if (!item)
        return;
    // Windows are created by name and come back as a general type. The cast gives access to
    // setCompany and yields null if no window, or one of another class, was returned.
    auto *window = qobject_cast<frmBackup *>(ui::createWindow(QStringLiteral("frmBackup")));
    if (!window)
        return;
    ui::showWindow(window);
    // ListFolders leaves the ColCatalyst text empty, and an empty text converts to 0.0, so a row
    // from there passes the company number "0".
    window->setCompany(item->text(ColCompany), item->text(ColPath),
                       QString::number(int(item->text(ColCatalyst).toDouble())));
}

void frmCompanyMaster::cmdChangeSession_Click()
{
    ui::openWindow(QStringLiteral("frmRestore"));
}

void frmCompanyMaster::cmdRepair_Click()
{
    QTreeWidgetItem *item = selectedCompany();
    if (!item)
        return;
    // Works like cmdBackup_Click, but the repair window needs just the name and the folder.
    auto *window = qobject_cast<frmRepair *>(ui::createWindow(QStringLiteral("frmRepair")));
    if (!window)
        return;
    ui::showWindow(window);
    window->setCompany(item->text(ColCompany), item->text(ColPath));
}

// Reads the setting at the moment of the click. An empty address does nothing, in line with the
// hidden links.
void frmCompanyMaster::openVideo(const char *settingKey)
{
    const QString address = platform::Settings::value(QString::fromLatin1(settingKey)).toString();
    if (!address.isEmpty())
        shell::openWebAddress(QUrl(address));
}

// Returning true keeps the key from the watched widget, so Enter on the list does not also trigger
// the list's own handling. Keys not named here go on to the base class and work as usual. Mouse
// releases are passed on even after a link was opened.
bool frmCompanyMaster::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblYoutube)
            openVideo("Help/VideoEnglish");
        else if (watched == lblYoutube1)
            openVideo("Help/VideoHindi");
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Exceptions have to be caught here, because Qt does not support letting them pass out of an
    // event handler into its event loop.
    try {
        if (watched == LV1) {
            switch (key) {
            case Qt::Key_F2:
                lockPathBox(false);
                txtDefaultPath->setFocus();
                return true;
            case Qt::Key_F3:
                chooseFolder();
                return true;
            case Qt::Key_F7:
                RefreshSelectedCompany();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                OpenSelectedCompany();
                return true;
            case Qt::Key_Escape:
                ui::closeWindow(this);
                return true;
            default:
                break;
            }
        } else if (watched == txtDefaultPath) {
            switch (key) {
            case Qt::Key_F2:
                lockPathBox(false);
                return true;
            case Qt::Key_F3:
                chooseFolder();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Works whether or not the box is locked: Enter lists the folder it shows, and
                // after F2 the one that was typed.
                ListChosenFolder(txtDefaultPath->text());
                return true;
            default:
                break;
            }
        }
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
        return true;
    } catch (const std::exception &e) {
        // Other standard exceptions carry no database error number, so they are shown under the
        // number for a path or file access error.
        ui::infoBox(platform::fileerr::PathFileAccess, QString::fromLocal8Bit(e.what()), this);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
