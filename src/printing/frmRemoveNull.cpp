/*
 * Runs the null repair on the company database from a single button and reports the outcome in a
 * box. The click handler opens the database, repairs it under the wait pointer and only then shows
 * the error or "OK".
 */
#include "printing/frmRemoveNull.h"

#include "data/Databases.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowShape.h"
#include "printing/NullRepair.h"
#include "printing/WindowHelpers.h"

#include <QPushButton>

#include <optional>

frmRemoveNull::frmRemoveNull(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRemoveNull"));
    ui::setWindowShape(this, {ui::Placement::Centred, ui::Frame::Titled, true});
    setWindowTitle(QStringLiteral("Remove Null"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(257, 178); // 3855 x 2670 twips
    cmdRemoveNull = new QPushButton(QStringLiteral("Remove Null"), this);
    cmdRemoveNull->setObjectName(QStringLiteral("cmdRemoveNull"));
    cmdRemoveNull->setGeometry(72, 60, 121, 45); // 1080, 900, 1815 x 675 twips
    connect(cmdRemoveNull, &QPushButton::clicked, this, &frmRemoveNull::cmdRemoveNull_Click);
}

void frmRemoveNull::cmdRemoveNull_Click()
{
    if (!data::OpenCompanyDatabase()) // it has shown why
        return;
    // Carries the error out of the inner block. The block's end restores the normal pointer, so
    // the box does not open under the wait pointer.
    std::optional<db::DbError> failure;
    {
        const printing::WaitCursor wait;
        // Only db::DbError is turned into a box; other exceptions leave the handler.
        try {
            printing::RemoveNulls(data::CompanyDb());
        } catch (const db::DbError &e) {
            failure = e;
        }
    }
    if (failure) {
        ui::errorBox(failure->number(), failure->description(), false, this);
        return;
    }
    ui::message(QStringLiteral("OK"), ui::Buttons::Ok, ui::Icon::None, QString(), this);
}
