/*
 * Answers small questions about the company file: what a position may do, what one field of a row
 * holds, and whether a row a window still refers to is there. Every rights question first turns
 * the position passed in into the acting one, using the signed-in user's globals, and then, except
 * for the super user, reads that position's rows in UserProfile. The same rule serves the
 * functions that return an answer and those that throw a refusal worded for the user. Field reads
 * come in two kinds, one giving empty text for a missing row and one throwing.
 */
#include "data/Lookups.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/Refusal.h"

#include <QRegularExpression>

#include <optional>

namespace data {

namespace {

// Names reach the SQL text, so only plain identifiers of our own pass.
QString name(const QString &identifier)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Names cannot be bound like values. An empty name or one with a space, quote or bracket fails
    // here before any SQL is built.
    if (!plain.match(identifier).hasMatch())
        throw db::DbError(db::err::ItemNotFound,
                          QStringLiteral("Item not found in this collection."));
    return db::quoteName(identifier);
}

// A missing row and a Null both give empty text, so the caller cannot tell them apart.
QVariant textOrEmpty(const db::Recordset &rs)
{
    if (rs.isEmpty() || rs.value(0).isNull())
        return QString();
    return rs.value(0);
}

// A Null field stays a null value here, where textOrEmpty would make it empty text.
QVariant asStored(const db::Recordset &rs)
{
    return rs.value(0); // throws 3021 when there is no row
}

db::Recordset oneColumn(const QString &table, const QString &key, qint64 id, const QString &column)
{
    return CompanyDb().query(QStringLiteral("SELECT %1 AS a FROM %2 WHERE %3 = ?")
                                 .arg(name(column), name(table), name(key)),
                             {id});
}

} // namespace

namespace {

QVariant rightOn(db::Database &database, const QString &position, const QString &entry,
                 const QString &action)
{
    static const QStringList actions{QStringLiteral("Add"), QStringLiteral("Modify"),
                                     QStringLiteral("Delete"), QStringLiteral("View"),
                                     QStringLiteral("Print")};
    const db::Recordset rs = database.query(
        // Positions and entries match regardless of case, as the shop's staff type them.
        QStringLiteral("SELECT * FROM UserProfile WHERE Position = ? COLLATE NOCASE "
                       "AND Entry = ? COLLATE NOCASE ORDER BY rowid"),
        {position, entry});
    // An unknown action is answered like a missing row, so its name is never used to read some
    // other column, such as Position.
    if (rs.isEmpty() || !actions.contains(action))
        return QString();
    return rs.value(action);
}

} // namespace

namespace {

const QString SuperUserPosition = QStringLiteral("SUPER USER");

// Whether the rights of `position` allow, read from its rows: "SUPER USER" has every right.
bool positionAllows(db::Database &database, const QString &position, const QString &entry,
                    const QString &action)
{
    // Compared with case, unlike the rows in UserProfile: "Super User" is looked up there like any
    // other position.
    if (position == SuperUserPosition)
        return true;
    // Only a stored "N" denies. A missing row, a Null or an empty mark allows, which is why a
    // vanished position has to be caught beforehand.
    return rightOn(database, position, entry, action).toString() != QLatin1String("N");
}

// The acting position, or none when the signed-in user or his position is gone.
std::optional<QString> actingPositionIfStanding(db::Database &database, const QString &position)
{
    // Only the refusal becomes "none"; a database error still reaches the caller.
    try {
        return actingPosition(database, position);
    } catch (const platform::Refusal &) {
        return std::nullopt;
    }
}

} // namespace

QString userGoneText(const QString &userName)
{
    return QStringLiteral("Your user %1 no longer exists: ask the super user.").arg(userName);
}

QString positionGoneText(const QString &position)
{
    return QStringLiteral("Your position %1 no longer exists: ask the super user.").arg(position);
}

QString actingPosition(db::Database &database, const QString &position)
{
    // A position other than the signed-in one, or any position while nobody is signed in, is
    // returned as given, without a query. Otherwise the Users row decides: if he signed in as
    // "Clerk" and his row now says "Manager", "Clerk" gives "Manager".
    if (CurrentUserID == 0 || position != CurrentUserPosition)
        return position;
    const db::Recordset user = database.query(
        QStringLiteral("SELECT UserPosition FROM Users WHERE UserID = ?"), {CurrentUserID});
    if (user.isEmpty())
        throw platform::Refusal(userGoneText(CurrentUserName), QString(),
                                platform::Severity::Exclamation);
    // A position deleted has no rights rows left, which would allow everything.
    const QString stored = db::variantText(user.value(0));
    if (!positionExists(database, stored))
        throw platform::Refusal(positionGoneText(stored), QString(),
                                platform::Severity::Exclamation);
    return stored;
}

QVariant UserRight(const QString &position, const QString &entry, const QString &action)
{
    db::Database &database = CompanyDb();
    const std::optional<QString> acting = actingPositionIfStanding(database, position);
    // "N" is the mark that denies, so a caller comparing the result with it refuses a vanished
    // user too.
    if (!acting)
        return QStringLiteral("N");
    if (*acting == SuperUserPosition)
        return QString();
    return rightOn(database, *acting, entry, action);
}

bool isAllowed(const QString &position, const QString &entry, const QString &action)
{
    return isAllowed(CompanyDb(), position, entry, action);
}

bool isAllowed(db::Database &database, const QString &position, const QString &entry,
               const QString &action)
{
    const std::optional<QString> acting = actingPositionIfStanding(database, position);
    // With no acting position the rights rows are not read and the answer is no.
    return acting && positionAllows(database, *acting, entry, action);
}

QString noRightText(const QString &entry, const QString &action)
{
    const auto is = [&](const char *name) {
        return entry.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    // checkRight compares with this exact text to choose the severity, so both must change
    // together.
    if (is("Purchase") || is("Sales") || is("User") || is("Options") || is("SMS Templates"))
        return QStringLiteral("No Rights");
    if (is("Inventory Reports"))
        return QStringLiteral(
            "You are not allowed to move garments between the shop and the store.");
    if (is("My Info"))
        return QStringLiteral("You are not allowed to change Company Info.");
    // "Customer" with "Modify" gives "You are not allowed to modify customers."; an entry not
    // replaced below appears in lower case, and "View" becomes "open".
    QString things = entry.toLower();
    if (is("Account Vouchers"))
        things = QStringLiteral("receipts");
    else if (is("Customer"))
        things = QStringLiteral("customers");
    QString verb = action.toLower();
    if (verb == QLatin1String("view"))
        verb = QStringLiteral("open");
    return QStringLiteral("You are not allowed to %1 %2.").arg(verb, things);
}

void checkRight(db::Database &database, const QString &position, const QString &entry,
                const QString &action)
{
    // actingPosition throws its own refusal for a vanished user or position, so the user reads
    // that reason instead of the missing right.
    if (positionAllows(database, actingPosition(database, position), entry, action))
        return;
    const QString text = noRightText(entry, action);
    throw platform::Refusal(text, QString(),
                            text == QLatin1String("No Rights") ? platform::Severity::Critical
                                                               : platform::Severity::Exclamation);
}

bool mayDeliver(const QString &position)
{
    // Delivering is decided by the right to view the inventory reports; checkMayDeliver must ask
    // for the same pair, or the two would disagree.
    return isAllowed(position, rights::InventoryReports, rights::View);
}

void checkMayDeliver(db::Database &database, const QString &position)
{
    if (!positionAllows(database, actingPosition(database, position), rights::InventoryReports,
                        rights::View))
        throw platform::Refusal(NoDeliveryRightText, QString(), platform::Severity::Exclamation);
}

bool positionExists(db::Database &database, const QString &position)
{
    if (position == QLatin1String("SUPER USER"))
        return true;
    // The query selects the constant 1, so a Null result means that no row matched.
    return !database
                .scalar(QStringLiteral(
                            "SELECT 1 FROM Position WHERE PositionName = ? COLLATE NOCASE LIMIT 1"),
                        {position})
                .isNull();
}

// Empty text for an account that is gone, where AccountNameOf throws for the same id.
QVariant AccountField(qint64 accountId, const QString &column)
{
    return textOrEmpty(
        oneColumn(QStringLiteral("Account"), QStringLiteral("AccountID"), accountId, column));
}

QVariant VoucherField(qint64 voucherId, const QString &column)
{
    return textOrEmpty(
        oneColumn(QStringLiteral("Voucher"), QStringLiteral("VoucherID"), voucherId, column));
}

QVariant CompanyField(const QString &column)
{
    return textOrEmpty(
        CompanyDb().query(QStringLiteral("SELECT %1 AS a FROM Company LIMIT 1").arg(name(column))));
}

db::Recordset RowOf(const QString &table, const QString &key, qint64 id)
{
    return CompanyDb().query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(name(table), name(key)), {id});
}

bool RowExists(const QString &table, const QString &key, qint64 id)
{
    return !CompanyDb()
                .query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? LIMIT 1")
                           .arg(name(key), name(table)),
                       {id})
                .isEmpty();
}

db::Recordset CompanyRow()
{
    return CompanyDb().query(QStringLiteral("SELECT * FROM Company ORDER BY rowid LIMIT 1"));
}

db::Recordset OptionsRow()
{
    return CompanyDb().query(QStringLiteral("SELECT * FROM Options ORDER BY rowid LIMIT 1"));
}

// Throws 3021 for an id with no row, so a caller holding an old id must be ready for the error.
QVariant ItemField(qint64 itemId, const QString &column)
{
    return asStored(oneColumn(QStringLiteral("Items"), QStringLiteral("ItemID"), itemId, column));
}

QVariant JobField(qint64 jobId, const QString &column)
{
    return asStored(oneColumn(QStringLiteral("Job"), QStringLiteral("JobID"), jobId, column));
}

QVariant AccountNameOf(qint64 accountId)
{
    return asStored(oneColumn(QStringLiteral("Account"), QStringLiteral("AccountID"), accountId,
                              QStringLiteral("AccountName")));
}

void checkCustomerStillExists(db::Database &database, qint64 accountId, const QString &name)
{
    // Id 0 is looked up like any other, where checkMasterStillExists lets it pass.
    if (database.scalar(QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ?"), {accountId})
            .isNull())
        throw platform::Refusal(noLongerMasterText(Master::Customer, name), QString(),
                                platform::Severity::Exclamation);
}

namespace {

struct KeyedMaster
{
    const char *table;
    const char *key;
    const char *noun; // with its article
    const char *word;
};

// The rows are picked by the enumerator's number, so their order must follow that of Master. A new
// kind needs its row at the same position, or the wrong table is checked and the message names the
// wrong thing.
const KeyedMaster &keyedMasterOf(Master kind)
{
    static const KeyedMaster tables[] = {
        {"Account", "AccountID", "a customer", "customer"},
        {"Items", "ItemID", "an item", "item"},
        {"Job", "JobID", "a job", "job"},
        {"Category", "CategoryID", "a category", "category"},
        {"DeliveryMode", "DeliveryModeID", "a delivery mode", "delivery mode"},
        {"Series", "SeriesID", "a series", "series"},
    };
    return tables[int(kind)];
}

} // namespace

// "Shirt" as an item gives "Shirt is no longer an item: choose the item again." The name is only
// quoted, not looked up.
QString noLongerMasterText(Master kind, const QString &name)
{
    const KeyedMaster &m = keyedMasterOf(kind);
    return QStringLiteral("%1 is no longer %2: choose the %3 again.")
        .arg(name, QLatin1String(m.noun), QLatin1String(m.word));
}

void checkMasterStillExists(db::Database &database, Master kind, qint64 id, const QString &name)
{
    if (id == 0)
        return;
    const KeyedMaster &m = keyedMasterOf(kind);
    // Table and key come from the fixed list above, so they go into the SQL without passing
    // name().
    if (database
            .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                        .arg(QLatin1String(m.table), QLatin1String(m.key)),
                    {id})
            .isNull())
        throw platform::Refusal(noLongerMasterText(kind, name), QString(),
                                platform::Severity::Exclamation);
}

void checkDocumentStillStored(db::Database &database, qint64 voucherId,
                              const OpenedDocument &opened, const QString &noun,
                              const QString &numberColumn)
{
    const db::Recordset stored =
        database.query(QStringLiteral("SELECT TransactionType, %1 FROM Voucher WHERE VoucherID = ?")
                           .arg(name(numberColumn)),
                       {voucherId});
    // The id alone is not enough: the row must still carry the book and number it was opened with.
    // Opened as number 12 and stored now as 15, it is refused as if deleted. An empty book asks
    // only that the row exists.
    if (!stored.isEmpty() &&
        (opened.book.isEmpty() || (db::variantText(stored.row(0).at(0)) == opened.book &&
                                   db::variantText(stored.row(0).at(1)) == opened.number)))
        return;
    // Noun "Order" with number 12 starts the sentence "Order 12"; without a number it starts "The
    // order".
    const QString called = opened.number.isEmpty() ? QStringLiteral("The ") + noun.toLower()
                                                   : noun + u' ' + opened.number;
    throw platform::Refusal(
        called + QStringLiteral(" is no longer stored: it was deleted or renumbered meanwhile."),
        QString(), platform::Severity::Exclamation);
}

QVariant ItemNameOf(qint64 itemId)
{
    return asStored(oneColumn(QStringLiteral("Items"), QStringLiteral("ItemID"), itemId,
                              QStringLiteral("ItemName")));
}

QVariant JobNameOf(qint64 jobId)
{
    return asStored(oneColumn(QStringLiteral("Job"), QStringLiteral("JobID"), jobId,
                              QStringLiteral("JobName")));
}

// Sums pieces times tags over the voucher's lines: 3 pieces with 2 tags and 4 with 1 give 10. The
// join leaves out a line whose item is gone, and a voucher without lines gives 0.
double TagCount(qint64 voucherId)
{
    // The item's current tag count, not the one copied onto the line when it was saved.
    const db::Recordset rs = CompanyDb().query(
        QStringLiteral("SELECT t.Qty AS Qty, i.NoOfTags AS NoOfTags FROM [Transaction] t "
                       "JOIN Items i ON i.ItemID = t.ItemID WHERE t.VoucherID = ?"),
        {voucherId});
    double sum = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVariant qty = rs.at(r, QStringLiteral("Qty"));
        const QVariant tags = rs.at(r, QStringLiteral("NoOfTags"));
        // One Null fails the whole count, since a sum that left the line out would look complete.
        if (qty.isNull() || tags.isNull())
            throw db::DbError(db::err::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        sum += db::variantNumber(qty) * db::variantNumber(tags);
    }
    return sum;
}

QString JobNamesOf(qint64 voucherId, qint64 transactionId)
{
    const db::Recordset rs = CompanyDb().query(
        QStringLiteral("SELECT JobName FROM Details WHERE VoucherID = ? AND TransactionID = ? "
                       "ORDER BY rowid"),
        {voucherId, transactionId});
    // Filled in rowid order, so the list reads the same each time; a line with no jobs gives an
    // empty string.
    QStringList names;
    for (int r = 0; r < rs.recordCount(); ++r)
        names << db::variantText(rs.at(r, QStringLiteral("JobName")));
    return names.join(QStringLiteral(", "));
}

} // namespace data
