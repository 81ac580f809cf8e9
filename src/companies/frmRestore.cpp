/*
 * Lets the user pick a backup file and restores it as a company under the data path, showing the
 * progress. The constructor reads that path once into a hidden field; cmdAdd_Click puts the chosen
 * file in Label1_1, and cmdRestore_Click takes both from there. The decoder reports back through
 * Huffman_Progress, which lets window events run in the middle of the restore, so the disabled
 * buttons and m_busy guard against a second start or a close. Once a restore has been tried, the
 * window closes whatever the outcome.
 */
#include "companies/frmRestore.h"

#include "companies/CompanyStore.h"
#include "companies/DataFiles.h"
#include "companies/FileOps.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString NothingRestored = QStringLiteral("Nothing was restored.");

} // namespace

frmRestore::frmRestore(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRestore"));
    // An accepted close deletes the window, so it has to be created with new, and a pointer to it
    // is not to be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Restore"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    cmdAdd = new QPushButton(QStringLiteral("Select Backup File"), this);
    auto *heading = new QLabel(QStringLiteral("Selected Back Up File Path"), this);
    Label1_1 = new QLabel(this);
    Label1_1->setObjectName(QStringLiteral("Label1(1)"));
    Label1_1->setWordWrap(true);
    cmdRestore = new QPushButton(QStringLiteral("Restore This Data"), this);
    cmdExit = new QPushButton(QStringLiteral("&Close"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    Label3 = new QLabel(this);
    Label3->hide();
    // The two hidden fields hold values rather than take input: the data path read below, and the
    // new company's number, set only after a restore succeeds.
    txtPath = new QLineEdit(this);
    txtPath->hide();
    txtCompanyID = new QLineEdit(this);
    txtCompanyID->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdRestore);
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cmdAdd);
    layout->addWidget(heading);
    layout->addWidget(Label1_1);
    layout->addWidget(Label3);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);

    // Set before any restore can start; the callback holds this window's pointer, and Huffman is a
    // member of the same window.
    Huffman.Progress = [this](int p) { Huffman_Progress(p); };
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRestore, &QPushButton::clicked, this, [this] { cmdRestore_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { companies::closeWindow(this); });

    try {
        // A Null path becomes an empty text. If the read fails, the error is shown and the window
        // still opens, with txtPath left empty.
        const QVariant stored = companies::storedDataPath();
        txtPath->setText(stored.isNull() ? QString() : stored.toString());
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
}

void frmRestore::cmdAdd_Click()
{
    // The described filter first, then the patterns in the form the dialog reads.
    const QString file =
        ui::openFile(QString(), QString(),
                     QStringLiteral("Backup Files (*.bk,*.mbk,*.bkp,*.ebk,*.ebm,*.kbk) "
                                    "(*.bk *.mbk *.bkp *.ebk *.ebm *.kbk)"),
                     this);
    // A cancelled dialog gives an empty name, and the earlier choice then stays.
    if (!file.isEmpty())
        Label1_1->setText(QDir::toNativeSeparators(file));
}

void frmRestore::cmdRestore_Click()
{
    if (Label1_1->text().isEmpty()) {
        ui::message(QStringLiteral("Select Backup File Path and then Click Restore Button..."),
                    ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Select Path ..."),
                    this);
        return;
    }
    Label3->show();
    ProgressBar1->show();
    // The coder lets the window system run while it works: nothing here may start twice.
    cmdAdd->setEnabled(false);
    // They are not enabled again, because every path from here ends in closing the window.
    cmdRestore->setEnabled(false);
    cmdExit->setEnabled(false);

    m_busy = true;
    const QString file = QDir::fromNativeSeparators(Label1_1->text());
    const companies::BackupKind kind = companies::backupKindOf(file);
    if (kind == companies::BackupKind::None) {
        ui::message(NothingRestored +
                        QStringLiteral("\nOnly backup files whose names end in .bk or .bkp "
                                       "can be restored."),
                    ui::Buttons::Ok, ui::Icon::Information, QString(), this);
    } else {
        // The first two kinds of error bring their own number. Other standard exceptions have none
        // and are reported under PathFileAccess.
        try {
            const companies::RestoredCompany restored =
                companies::RestoreBackupFile(file, txtPath->text(), kind, Huffman);
            txtCompanyID->setText(QString::number(restored.companyNumber));
        } catch (const db::DbError &e) {
            data::ReportDatabaseError(e.number(),
                                      e.description() + QLatin1Char('\n') + NothingRestored);
        } catch (const companies::HuffmanError &e) {
            data::ReportDatabaseError(e.number(),
                                      e.description() + QLatin1Char('\n') + NothingRestored);
        } catch (const std::exception &e) {
            data::ReportDatabaseError(companies::fileerr::PathFileAccess,
                                      QString::fromLocal8Bit(e.what()) + QLatin1Char('\n') +
                                          NothingRestored);
        }
    }
    // Cleared before the close below, since closeEvent refuses while it is set.
    m_busy = false;
    ProgressBar1->setValue(0);
    data::DataPath.clear();
    companies::closeWindow(this);
}

void frmRestore::closeEvent(QCloseEvent *event)
{
    // A restore under way keeps its window until it has finished.
    if (m_busy)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

// Runs inside RestoreBackupFile, on the stack of cmdRestore_Click.
void frmRestore::Huffman_Progress(int Procent)
{
    Label3->setText(QStringLiteral("Restoring Database"));
    ProgressBar1->setValue(Procent);
    // Compares the bar's own value, as setValue ignores numbers outside 0 to 100. At 99 the first
    // text stays; at 100 it is replaced before events run, so only the second is painted.
    if (ProgressBar1->value() == 100)
        Label3->setText(QStringLiteral("Saving Compressed File ..."));
    // Without this the label and bar would not repaint until the restore returned, because the
    // work holds the window's thread.
    QApplication::processEvents();
}
