/*
 * Lists the database logs kept aside for one company and brings a chosen one back into its
 * database. The folder shown in txtCompany decides which company is meant: companyFile builds the
 * database path from it, and both the listing and the bringing back use that path. The constructor
 * starts with the current data path, and setCompany may then point the window at another folder,
 * which lists the logs again. After each attempt, successful or not, the list is read afresh.
 */
#include "companies/frmRepair.h"

#include "companies/DataFiles.h"
#include "data/Globals.h"
#include "platform/core/Settings.h"
#include "platform/db/KeptLogs.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongWork.h"
#include "platform/ui/WindowShape.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmRepair::frmRepair(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRepair"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Titled, true});
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Repair"));

    auto *hint = new QLabel(QStringLiteral("Close the company in every program, select a kept "
                                           "log and click Bring Back."),
                            this);
    hint->setStyleSheet(QStringLiteral("color: red;"));
    txtCompanyName = new QLineEdit(this);
    txtCompany = new QLineEdit(this);
    // Shown, not typed in: the keyboard starts on the list of kept logs.
    for (QLineEdit *box : {txtCompanyName, txtCompany}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setSelectionMode(QAbstractItemView::SingleSelection);
    LV1->setHeaderLabels({QStringLiteral("Kept Log"), QStringLiteral("Set Aside On"),
                          QStringLiteral("Size (KB)"), QStringLiteral("File")});
    // The hidden column carries each log's full path, which cmdRepair_Click needs; the visible
    // first column shows just the file name.
    LV1->setColumnHidden(ColFile, true);
    LV1->header()->setSectionResizeMode(ColKeptLog, QHeaderView::Stretch);
    LV1->header()->setStretchLastSection(false);
    LV1->setMinimumHeight(140);
    cmdRepair = new QPushButton(QStringLiteral("&Bring Back"), this);
    Command1 = new QPushButton(QStringLiteral("E&xit"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Company Name"), txtCompanyName);
    form->addRow(QStringLiteral("Current Path"), txtCompany);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRepair);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Logs Kept Aside"), this));
    layout->addWidget(LV1, 1);
    layout->addLayout(buttons);
    resize(640, 360);

    connect(cmdRepair, &QPushButton::clicked, this, [this] { cmdRepair_Click(); });
    // Enter on a kept log brings it back, as Bring Back does (asked first).
    connect(LV1, &QTreeWidget::itemActivated, this, [this] { cmdRepair_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { ui::closeWindow(this); });
    // A button has a single shortcut, so this replaces the one that the & in its caption gave it.
    // It must therefore come after the caption is set.
    Command1->setShortcut(QKeySequence(Qt::Key_Escape));

    txtCompany->setText(QDir::toNativeSeparators(data::DataPath));
    Form_Load();
}

// The folder has to be in its box before Form_Load runs, because the listing takes the path from
// there. The rows then always belong to the company shown.
void frmRepair::setCompany(const QString &name, const QString &folder)
{
    txtCompanyName->setText(name);
    txtCompany->setText(QDir::toNativeSeparators(folder));
    Form_Load();
}

QString frmRepair::companyFile() const
{
    // The box holds the path with the system's own separators, so it is turned back first:
    // C:\Data\Shop becomes C:/Data/Shop. An empty folder gives an empty result, because QDir would
    // take an empty path as the current directory.
    const QString folder = QDir::fromNativeSeparators(txtCompany->text());
    return folder.isEmpty() ? QString() : QDir(folder).filePath(data::CompanyDatabaseName);
}

void frmRepair::Form_Load()
{
    // Cleared before anything can fail, so an empty path or a DbError leaves an empty list and not
    // the rows of another company. Any item pointer taken earlier is invalid from here on.
    LV1->clear();
    const QString file = companyFile();
    if (file.isEmpty())
        return;
    const QLocale c = QLocale::c();
    QList<db::logpath::KeptLog> kept;
    try {
        kept = db::logpath::keptLogsAt(file);
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
        return;
    }
    for (const db::logpath::KeptLog &log : std::as_const(kept)) {
        auto *item = new QTreeWidgetItem(LV1);
        item->setText(ColKeptLog, QFileInfo(log.file).fileName());
        item->setText(ColSetAside, log.setAside.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")));
        // Rounds up to whole kilobytes: 1 byte and 1024 bytes both give 1, 1025 bytes give 2, and
        // 0 stays 0. The C locale writes the number the same way on every system.
        item->setText(ColSize, c.toString((log.size + 1023) / 1024));
        item->setText(ColFile, log.file);
    }
    for (int column : {ColSetAside, ColSize})
        LV1->resizeColumnToContents(column);
    // Selecting the first row lets Bring Back work at once; without a current item cmdRepair_Click
    // would only report that there is no log.
    if (LV1->topLevelItemCount() > 0)
        LV1->setCurrentItem(LV1->topLevelItem(0));
}

void frmRepair::cmdRepair_Click()
{
    // A row exists only when companyFile gave a path, so past this check that path is not empty.
    QTreeWidgetItem *item = LV1->currentItem();
    if (!item) {
        ui::message(QStringLiteral("No log is kept aside beside this company's file."),
                    ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Repair"), this);
        return;
    }
    if (ui::message(QStringLiteral("Bring the log kept aside on %1 back into the company? Every "
                                   "program must have the company closed.")
                        .arg(item->text(ColSetAside)),
                    ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Repair"),
                    this) != ui::Answer::Yes)
        return;
    try {
        // The copy and check run off the window's thread, a bar showing how far they came.
        companies::BringBackKeptLog(
            companyFile(), item->text(ColFile), platform::Settings::companyPassword(),
            [](const std::function<void(platform::Progress *)> &work) { ui::runLongWork(work); });
    } catch (const db::DbError &e) {
        ui::infoBox(e.number(), e.description(), this);
        // The list is read again after a failure too, as the files on disk may no longer match the
        // rows. This deletes `item`, so it must not be used afterwards.
        Form_Load();
        return;
    }
    ui::message(QStringLiteral("The kept log was brought back into the company."), ui::Buttons::Ok,
                ui::Icon::Information, QStringLiteral("Repair"), this);
    Form_Load();
}
