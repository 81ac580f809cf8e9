/*
 * Keeps the staff positions and the rights rows that belong to them. Rights rows are tied to a
 * position by its name, not its id, so they are replaced as a set: the rows under the name are
 * deleted, then one is inserted for each rights entry. Adding, updating and deleting each open a
 * transaction, check the signed-in user inside it, and commit last, so a refusal on the way leaves
 * the commit unreached. The entry and action lists drive both the writing and the reading of
 * rights, and a right without a stored answer reads as granted.
 */
#include "admin/Positions.h"

#include "admin/Company.h"
#include "admin/Refusal.h"
#include "admin/Users.h"
#include "data/Databases.h"
#include "data/Lookups.h"
#include "platform/db/Transaction.h"

#include <QSet>

namespace admin {

namespace {

// Only inserts, so deleteRights has to run first: readPositionRights answers from the first row of
// an entry, and an older row left in place would hide the new one.
void writeRights(const QString &name, const PositionRights &rights)
{
    for (const RightsEntry &e : rightsEntries()) {
        const auto answer = [&](const QString &action) -> QVariant {
            if (!e.grid && action != QLatin1String("View"))
                return QVariant(); // single-box entries write View only
            // An entry or action absent from the map is stored as Y; to refuse a right the caller
            // must set it to false.
            return rights.value(e.entry).value(action, true) ? QStringLiteral("Y")
                                                             : QStringLiteral("N");
        };
        company().execute(
            QStringLiteral("INSERT INTO UserProfile (Position, Entry, [Add], Modify, [Delete], "
                           "View, Print) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {name, e.entry, answer(QStringLiteral("Add")), answer(QStringLiteral("Modify")),
             answer(QStringLiteral("Delete")), answer(QStringLiteral("View")),
             answer(QStringLiteral("Print"))});
    }
}

// NOCASE makes the match ignore ASCII letter case, so rows stored under Cashier also go when the
// name is CASHIER.
void deleteRights(const QString &name)
{
    company().execute(QStringLiteral("DELETE FROM UserProfile WHERE Position = ? COLLATE NOCASE"),
                      {name});
}

// Builds a LIKE pattern that matches the typed text literally at the start of a name. The
// backslash is doubled first; done last, it would also double those put before % and _. For
// example 5%_a becomes 5\%\_a%, where only the final % is a wildcard. The query using it must name
// the backslash in its ESCAPE clause.
QString likePrefix(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped + QLatin1Char('%');
}

} // namespace

// The grid flag decides whether an entry carries all the actions or View alone. An entry added
// here gets its row when a position is next saved; until then it reads as granted for positions
// already stored.
const QList<RightsEntry> &rightsEntries()
{
    static const QList<RightsEntry> entries{
        {QStringLiteral("Sales"), QStringLiteral("Sales"), QStringLiteral("Delivery"), true},
        {QStringLiteral("Purchase"), QStringLiteral("Purchase"), QStringLiteral("Order Booking"),
         true},
        {QStringLiteral("User"), QStringLiteral("User"), QStringLiteral("User"), true},
        {QStringLiteral("Account Vouchers"), QStringLiteral("AV"), QStringLiteral("Receipts"),
         true},
        {QStringLiteral("Account Reports"), QStringLiteral("AccountReports"),
         QStringLiteral("Display Account Reports"), false},
        {QStringLiteral("Customer"), QStringLiteral("Customer"), QStringLiteral("Customers"), true},
        {QStringLiteral("Items"), QStringLiteral("Items"), QStringLiteral("Items"), true},
        {QStringLiteral("Order Register"), QStringLiteral("OrderRegister"),
         QStringLiteral("Display Order Form Registers"), false},
        {QStringLiteral("Bill Register"), QStringLiteral("BillRegister"),
         QStringLiteral("Display Receipt && Balance Lists"), false},
        {QStringLiteral("Inventory Reports"), QStringLiteral("InventoryReports"),
         QStringLiteral("Can Add Delivery"), false},
        {QStringLiteral("Order Totals"), QStringLiteral("OrderTotals"),
         QStringLiteral("Display Order Form Totals"), false},
        {QStringLiteral("Bill Totals"), QStringLiteral("BillTotals"),
         QStringLiteral("Display Bill Totals  "), false},
        {QStringLiteral("Options"), QStringLiteral("Options"), QStringLiteral("Options"), false},
        {QStringLiteral("My Info"), QStringLiteral("MyInfo"), QStringLiteral("My Info"), false},
        {QStringLiteral("SMS Templates"), QStringLiteral("SMSTemplates"),
         QStringLiteral("SMS Templates"), false},
        {QStringLiteral("To Store"), QStringLiteral("ToStore"), QStringLiteral("To Store"), false},
        {QStringLiteral("To Shop"), QStringLiteral("ToShop"), QStringLiteral("To Shop"), false},
    };
    return entries;
}

// readPositionRights also uses these words as column names of UserProfile, so their spelling has
// to match the table and the INSERT in writeRights.
const QStringList &rightsActions()
{
    static const QStringList actions{QStringLiteral("Add"), QStringLiteral("Modify"),
                                     QStringLiteral("Delete"), QStringLiteral("View"),
                                     QStringLiteral("Print")};
    return actions;
}

// An empty prefix gives the pattern % alone, which lists every named position.
db::Recordset listPositions(const QString &prefix)
{
    return company().query(
        QStringLiteral("SELECT PositionID, PositionName FROM Position "
                       "WHERE PositionName LIKE ? ESCAPE '\\' ORDER BY PositionID"),
        {likePrefix(prefix)});
}

namespace {

// A position's name as the staff tell names apart: without blanks at its ends, a run of blanks
// inside read as one, letter case aside.
QString positionNameKey(const QString &name)
{
    return name.simplified().toCaseFolded();
}

} // namespace

// Names are compared here through the key, because SQLite's NOCASE neither joins runs of blanks
// nor folds letters beyond ASCII. The price is reading all the position names on each call.
bool positionNameExists(const QString &name)
{
    const QString key = positionNameKey(name);
    const db::Recordset rs = company().query(QStringLiteral("SELECT PositionName FROM Position"));
    for (int r = 0; r < rs.recordCount(); ++r)
        if (positionNameKey(db::variantText(rs.at(r, QStringLiteral("PositionName")))) == key)
            return true;
    return false;
}

void checkNewPositionName(const QString &name)
{
    // The reserved name is compared by key as well, so other letter case or extra blanks do not
    // make it a different name.
    if (positionNameKey(name) == positionNameKey(SuperUserPosition))
        throw Refusal(QStringLiteral("SUPER USER is the super user's own position: give this "
                                     "position another name."),
                      QStringLiteral("Can Not Create Position"), platform::Severity::Exclamation);
    // Rights are found by the name, so two positions may not share one.
    if (positionNameExists(name))
        throw Refusal(QStringLiteral("Master Already Exists"),
                      QStringLiteral("Can Not Create Position"));
}

// Users refer to their position by its name, so the name is looked up here and not the id.
bool positionInUse(const QString &name)
{
    return !company()
                .query(QStringLiteral(
                           "SELECT UserID FROM Users WHERE UserPosition = ? COLLATE NOCASE"),
                       {name})
                .isEmpty();
}

// Callers take an empty result to mean that no position has this id.
QString positionName(qint64 positionId)
{
    return db::variantText(company().scalar(
        QStringLiteral("SELECT PositionName FROM Position WHERE PositionID = ?"), {positionId}));
}

qint64 addPosition(const QString &signedIn, const QString &typedName, const PositionRights &rights)
{
    // Only the blanks at the ends are cut; a run of blanks inside the name is stored as typed,
    // though the duplicate check reads it as one.
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        throw Refusal(QStringLiteral("Fill up Position Name"));
    // Opened before the checks, so that the name test, the choice of the new id and the inserts
    // belong to the same transaction.
    db::Transaction tx(company());
    checkSuperUserNow(signedIn);
    checkNewPositionName(name);
    const qint64 id = data::NextId(QStringLiteral("Position"), QStringLiteral("PositionID"));
    company().execute(
        QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (?, ?)"),
        {id, name});
    deleteRights(name); // rows left behind under this name would govern it otherwise
    writeRights(name, rights);
    tx.commit();
    return id;
}

void updatePosition(const QString &signedIn, qint64 positionId, const PositionRights &rights)
{
    db::Transaction tx(company());
    checkSuperUserNow(signedIn);
    // The name is fixed once saved: the stored one is the key of the rights rows.
    const QString name = positionName(positionId);
    if (name.isEmpty())
        throw Refusal(QStringLiteral("No Position to update"));
    // Replacing the rows instead of updating them also creates rows for entries the position did
    // not have yet and reduces duplicates to one.
    deleteRights(name);
    writeRights(name, rights);
    tx.commit();
}

// Reports by throwing and returns normally when the position may go. deletePosition runs it again
// inside its transaction, so a check made earlier is not relied on there.
void checkPositionMayBeDeleted(qint64 positionId)
{
    const QString name = positionName(positionId);
    if (name.isEmpty())
        throw Refusal(QStringLiteral("No Position to Delete."));
    if (positionInUse(name))
        throw Refusal(QStringLiteral("This Position has been used in users and can not be deleted"),
                      QStringLiteral("Can Not Delete"), platform::Severity::Critical);
}

void deletePosition(const QString &signedIn, qint64 positionId)
{
    db::Transaction tx(company());
    checkSuperUserNow(signedIn);
    checkPositionMayBeDeleted(positionId);
    // The name has to be read before the Position row is deleted, as it is the only key to the
    // rights rows.
    const QString name = positionName(positionId);
    company().execute(QStringLiteral("DELETE FROM Position WHERE PositionID = ?"), {positionId});
    deleteRights(name);
    tx.commit();
}

// Starts with every shown right granted and lets the stored rows override that. A name without
// rows therefore has all rights, and in a stored row only the exact text N refuses: an empty
// column grants.
PositionRights readPositionRights(const QString &name)
{
    const auto shown = [](const RightsEntry &e) {
        return e.grid ? rightsActions() : QStringList{QStringLiteral("View")};
    };
    PositionRights rights;
    for (const RightsEntry &e : rightsEntries()) {
        for (const QString &a : shown(e))
            rights[e.entry][a] = true;
    }
    const db::Recordset rs = company().query(
        QStringLiteral("SELECT Entry, [Add], Modify, [Delete], View, Print FROM UserProfile "
                       "WHERE Position = ? COLLATE NOCASE ORDER BY rowid"),
        {name});
    QSet<QString> seen;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString entry = db::variantText(rs.at(r, QStringLiteral("Entry")));
        for (const RightsEntry &e : rightsEntries()) {
            // The set holds the spelling from rightsEntries, so rows stored as SALES and Sales
            // count as the same entry and the one with the lower rowid decides. A row that matches
            // no listed entry changes nothing.
            if (e.entry.compare(entry, Qt::CaseInsensitive) != 0 || seen.contains(e.entry))
                continue;
            seen.insert(e.entry); // the lookup answers from the first row
            for (const QString &a : shown(e))
                rights[e.entry][a] = db::variantText(rs.at(r, a)) != QLatin1String("N");
        }
    }
    return rights;
}

} // namespace admin
