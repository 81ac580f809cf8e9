/*
 * Lets the user pick another data path and stores it. The constructor shows the present path,
 * cmdChange_Click replaces the text of the box, and cmdSave_Click reads that text back and stores
 * it. The box is therefore the state shared between the steps, and a choice has no effect until
 * Save. Database errors, including a refused folder, are shown in a box and the window stays open.
 */
#include "companies/frmChangeDatabasePath.h"

#include "companies/CompanyStore.h"
#include "companies/Windows.h"
#include "data/Databases.h"
#include "platform/core/FileOps.h"
#include "platform/db/Rows.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowShape.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the widgets first, then connects them, and reads the stored path last, so a database
// error still leaves a complete window that can be closed.
frmChangeDatabasePath::frmChangeDatabasePath(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChangeDatabasePath"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Titled, true});
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Database Path"));
    resize(440, 297);

    Label11 = new QLabel(QStringLiteral("Current Database Path"), this);
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    // Read-only and never cut: a path cut short would name another folder.
    txtPath->setReadOnly(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    txtPath->setFont(font);
    QPalette p = txtPath->palette();
    p.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    txtPath->setPalette(p);
    cmdChange = new QPushButton(QStringLiteral("&Change"), this);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setShortcut(QKeySequence(Qt::Key_Escape));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdChange);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label11);
    layout->addWidget(txtPath);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(cmdChange, &QPushButton::clicked, this, [this] { cmdChange_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { ui::closeWindow(this); });

    // The company list database has to be open before the path is asked for. If it does not open,
    // the constructor returns with the box empty.
    try {
        if (!data::OpenCompanyListDatabase())
            return;
        txtPath->setText(QDir::toNativeSeparators(companies::defaultPathText()));
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description(), false, this);
    }
}

// Puts the chosen folder into the box and stores nothing. The check comes before setText, so a
// refusal returns with the earlier text untouched.
void frmChangeDatabasePath::cmdChange_Click()
{
    const QString chosen =
        ui::chooseFolder(QStringLiteral("Please Select a Folder"), QString(), this);
    // A folder in a network share is refused as it is chosen: the box keeps the path it had.
    try {
        if (!chosen.isEmpty())
            companies::checkFolderOnOwnDisk(chosen,
                                            QStringLiteral("The data folder was not changed."));
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description(), false, this);
        return;
    }
    txtPath->setText(QDir::toNativeSeparators(chosen));
}

void frmChangeDatabasePath::cmdSave_Click()
{
    try {
        // The box holds the path with the platform's separators. On Windows D:\Data is turned back
        // into D:/Data before it is checked and stored.
        const QString path = QDir::fromNativeSeparators(txtPath->text());
        // Checked again here because the text may be the path loaded at the start, which did not
        // pass through cmdChange_Click. The folder tested is the one creationRoot derives from the
        // path.
        companies::checkFolderOnOwnDisk(companies::creationRoot(path),
                                        QStringLiteral("The data folder was not changed."));
        if (!data::OpenCompanyListDatabase())
            return;
        companies::storeDataPath(path);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description(), false, this);
        return;
    }
    // Reached after storeDataPath has returned without an error. The earlier exits leave the
    // window open, so the user can choose again.
    ui::message(QStringLiteral("Database Path Successfully Changed"), ui::Buttons::Ok,
                ui::Icon::None, QString(), this);
    ui::closeWindow(this);
}
