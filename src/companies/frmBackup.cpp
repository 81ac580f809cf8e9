/*
 * Lets the user back up one company's data folder into a folder of their choice. The text boxes
 * hold the state: setCompany fills in the company, the browse button fills in the target, and the
 * create button reads them back to build the file name and run the backup. The window closes
 * itself after a success and stays open after a failure, so the user can try again.
 */
#include "companies/frmBackup.h"

#include "companies/DataFiles.h"
#include "companies/Windows.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "platform/core/FileOps.h"
#include "platform/db/LogAtPath.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowShape.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmBackup::frmBackup(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Titled, true});
    // Closing destroys the window, so nothing entered here carries over to the next one opened.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Backup"));

    auto *hint = new QLabel(QStringLiteral("Select Path and Click on Create Backup."), this);
    hint->setStyleSheet(QStringLiteral("color: red;"));
    auto *heading = new QLabel(QStringLiteral("Select Company To Backup"), this);
    txtCompanyName = new QLineEdit(this);
    txtCompany = new QLineEdit(this);
    txtCompanyID = new QLineEdit(this);
    txtCompanyID->hide();
    txtPath = new QLineEdit(this);
    // Typing is barred: the company comes only from setCompany and the target only from the folder
    // chooser.
    for (QLineEdit *box : {txtCompanyName, txtCompany, txtCompanyID, txtPath})
        box->setReadOnly(true);
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdCreateBackup = new QPushButton(QStringLiteral("Create Backup"), this);
    Command1 = new QPushButton(QStringLiteral("E&xit"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    Label3 = new QLabel(this);
    Label3->hide();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Company Name"), txtCompanyName);
    form->addRow(QStringLiteral("Current Path"), txtCompany);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(txtPath, 1);
    pathRow->addWidget(cmdBrowse);
    form->addRow(QStringLiteral("Select Path Where to Store Backup"), pathRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCreateBackup);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(Label3);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);

    Huffman.Progress = [this](int p) { Huffman_Progress(p); };
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdCreateBackup, &QPushButton::clicked, this, [this] { cmdCreateBackup_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { ui::closeWindow(this); });
    // A button has one shortcut, and setting its text takes it from the & mnemonic. This call must
    // therefore follow the text, and Escape replaces Alt+X.
    Command1->setShortcut(QKeySequence(Qt::Key_Escape));
}

// The folder is shown with native separators and turned back when the backup starts. An empty
// folder stands for the open data path, data::DataPath.
void frmBackup::setCompany(const QString &name, const QString &folder, const QString &companyId)
{
    txtCompany->setText(QDir::toNativeSeparators(folder));
    txtCompanyName->setText(name);
    txtCompanyID->setText(companyId);
}

void frmBackup::cmdBrowse_Click()
{
    // An empty result clears the earlier choice, and the create button then asks for a path again.
    txtPath->setText(QDir::toNativeSeparators(
        ui::chooseFolder(QStringLiteral("Please select a folder"), QString(), this)));
}

void frmBackup::cmdCreateBackup_Click()
{
    // Checked before the progress widgets appear, so a missing path leaves the window unchanged.
    if (txtPath->text().isEmpty()) {
        ui::message(
            QStringLiteral("Select Backup File Path and then Click Create Backup Button..."),
            ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Select Backup Path ..."), this);
        return;
    }
    Label3->show();
    ProgressBar1->show();
    try {
        // cleanPath below drops a trailing slash before the last part is taken: "D:/Data/A1/"
        // gives "A1", where fileName alone would give an empty string.
        const QString source = txtCompany->text().isEmpty()
                                   ? data::DataPath
                                   : QDir::fromNativeSeparators(txtCompany->text());
        // The data folder's name tells two companies of one name apart.
        const QString file = companies::backupFileName(
            QDir::fromNativeSeparators(txtPath->text()), txtCompanyName->text(),
            QFileInfo(QDir::cleanPath(source)).fileName(), QDateTime::currentDateTime());
        companies::backupCompanyDatabase(source, file);
    } catch (const db::DbError &e) {
        // A log at the path that was not the file's, set aside on the way, is named with it.
        data::ReportDatabaseError(e.number(),
                                  (QStringList{e.description()} + db::logpath::takeSetAsideNotes())
                                      .join(QLatin1Char(' ')));
        return;
    } catch (const std::exception &e) {
        // Exceptions of other kinds are reported under the file access number, with what() read in
        // the local 8-bit encoding.
        data::ReportDatabaseError(platform::fileerr::PathFileAccess,
                                  QString::fromLocal8Bit(e.what()));
        return;
    }
    // A backup that succeeded may still have set logs aside; each is told in its own box before
    // the window goes.
    for (const QString &note : db::logpath::takeSetAsideNotes())
        ui::informationMessageBox(db::err::DiskOrNetwork, note, this);
    ProgressBar1->setValue(0);
    ui::closeWindow(this);
}

void frmBackup::Huffman_Progress(int Procent)
{
    // Set on every call, so the saving text below stays only while the bar is at 100.
    Label3->setText(QStringLiteral("Compressing Database"));
    ProgressBar1->setValue(Procent);
    // Reads the bar rather than Procent: the bar ignores a value outside 0 to 100 and keeps its
    // last one.
    if (ProgressBar1->value() == 100)
        Label3->setText(QStringLiteral("Saving Compressed File ... Please Wait...."));
    // Lets the label and bar repaint before control goes back to the coding.
    QApplication::processEvents();
}
