#pragma once

#include "platform/db/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Positions and their rights. A position's rights are one row per entry of the program,
// with "Y" or "N" per action. Only "N" denies: a missing row or an empty column allows,
// so a position without rows has every right.
namespace admin {

struct RightsEntry
{
    QString entry;   // as stored in UserProfile.Entry
    QString control; // the name part of its boxes: chkSalesAdd... or chkAccountReports
    QString caption; // the grid row's label, or the single box's caption
    bool grid;       // five boxes (every action) or one box (View only)
};

// The seventeen entries in the order their rows are written.
const QList<RightsEntry> &rightsEntries();
// "Add", "Modify", "Delete", "View", "Print".
const QStringList &rightsActions();

// entry -> action -> allowed. An action that is absent counts as allowed.
using PositionRights = QHash<QString, QHash<QString, bool>>;

// Positions whose names begin with `prefix` (any case), in the order they were made:
// PositionID, PositionName.
db::Recordset listPositions(const QString &prefix = QString());
// Whether another position has this name: blanks at its ends and runs of blanks inside aside,
// and letter case.
bool positionNameExists(const QString &name);
// Refuses (Refusal) a new position's name that is "SUPER USER" or another position's, as
// positionNameExists compares them: the first would take the super user's rights rows.
void checkNewPositionName(const QString &name);
// Whether any user holds the position.
bool positionInUse(const QString &name);

// Each writes the position and all seventeen rights rows in one transaction, or nothing.
// Throw Refusal for a rule of the shop and DbError for a database failure. Each refuses first,
// inside its transaction, the signed-in position `signedIn` unless he is stored on "SUPER USER"
// now (checkSuperUserNow: "No Rights", or his user or position gone). A new position's
// name is stored without blanks at its ends and checked inside the transaction
// (checkNewPositionName). A position is never renamed: its name keys its rights rows.
qint64 addPosition(const QString &signedIn, const QString &name, const PositionRights &rights);
void updatePosition(const QString &signedIn, qint64 positionId, const PositionRights &rights);
// Refuses a missing position and one that users hold.
void checkPositionMayBeDeleted(qint64 positionId);
void deletePosition(const QString &signedIn, qint64 positionId);

// The position's name, empty when there is no such position.
QString positionName(qint64 positionId);
// The rights of the boxes the window shows, as the lookup answers them: every box of an
// entry without a row, and every box whose column is not "N", is allowed.
PositionRights readPositionRights(const QString &name);

} // namespace admin
