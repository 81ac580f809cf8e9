#pragma once

#include "data/Keys.h"
#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace db {
class Database;
}

// Small shared queries on the company database: the rights lookup and single-column lookups
// (the next key is Keys.h's, included here). Column and table names come from our own code; values
// are bound. Errors reach the caller as DbError.
namespace data {

// The rights of the signed-in user are those of the position his Users row holds when they are
// asked, read by his id (CurrentUserID): a position asked for that is his as he signed in
// (CurrentUserPosition) is read as that one, so a user another counter moved works with the
// rights he holds now. A user stored on "SUPER USER" has every right. Any other position (or
// any position while nobody is signed in) is read as it is given.

// The right of `position` for `entry` and `action` ("Add", "Modify", "Delete", "View",
// "Print", with that case): the stored text (Null stays Null), an empty text when no row
// matches or the action is none of the five. Position and entry match regardless of case.
// Only "N" denies. The signed-in user whose row or position is gone is answered "N".
QVariant UserRight(const QString &position, const QString &entry, const QString &action);
// True unless the right is "N": the test every window makes.
bool isAllowed(const QString &position, const QString &entry, const QString &action);
// The same, read on `database` (a store's own connection, inside its transaction).
bool isAllowed(db::Database &database, const QString &position, const QString &entry,
               const QString &action);

// The position whose rights `position` stands for, read on `database`: for the signed-in user's
// own, the one his row holds now. Refuses (platform::Refusal, userGoneText or positionGoneText)
// the signed-in user whose row is gone, or whose position is no longer one (positionExists).
QString actingPosition(db::Database &database, const QString &position);
// "Your user COUNTER2 no longer exists: ask the super user."
QString userGoneText(const QString &userName);
// "Your position MANAGER no longer exists: ask the super user."
QString positionGoneText(const QString &position);

// The entries and actions of the rights the stores ask.
namespace rights {
inline const QString Add = QStringLiteral("Add");
inline const QString Modify = QStringLiteral("Modify");
inline const QString Delete = QStringLiteral("Delete");
inline const QString View = QStringLiteral("View");
inline const QString Print = QStringLiteral("Print");
inline const QString Sales = QStringLiteral("Sales");
inline const QString Purchase = QStringLiteral("Purchase");
inline const QString User = QStringLiteral("User");
inline const QString AccountVouchers = QStringLiteral("Account Vouchers");
inline const QString Customer = QStringLiteral("Customer");
inline const QString Items = QStringLiteral("Items");
inline const QString InventoryReports = QStringLiteral("Inventory Reports");
inline const QString Options = QStringLiteral("Options");
inline const QString MyInfo = QStringLiteral("My Info");
inline const QString SmsTemplates = QStringLiteral("SMS Templates");
} // namespace rights

// The words of a refusal of `action` on `entry`: "No Rights" where the program has always
// said so (orders, delivery bills, users, options, SMS templates), else "You are not allowed to add
// receipts." and the like ("You are not allowed to change Company Info." for "My Info").
QString noRightText(const QString &entry, const QString &action);
// Refuses (platform::Refusal, noRightText) `action` on `entry` to `position` whose right is
// "N", and first the signed-in user no longer stored or on a position no longer there
// (actingPosition). Every store that writes, deletes or prints calls it first, on its own
// connection inside its transaction, so a right taken away, a position deleted or a user moved
// or deleted by another counter while a window stays open holds.
void checkRight(db::Database &database, const QString &position, const QString &entry,
                const QString &action);

// "Can Add Delivery", the right "View" on "Inventory Reports": a new delivery (a bill, or lines
// handed over whole, not stored before) needs it beside "Add" on "Sales". Saving a stored bill
// again does not.
inline const QString NoDeliveryRightText = QStringLiteral("You are not allowed to deliver orders.");
bool mayDeliver(const QString &position);
// Refuses (platform::Refusal, NoDeliveryRightText) a new delivery to `position` without the
// right, read on `database` inside the delivery's transaction (the signed-in user gone as
// checkRight refuses him).
void checkMayDeliver(db::Database &database, const QString &position);

// Whether `position` is one a user may hold: "SUPER USER" always, else a row of Position of that
// name (letter case aside, as the rights are found).
bool positionExists(db::Database &database, const QString &position);

// A column of one row; an empty text when there is no row or the value is Null.
QVariant AccountField(qint64 accountId, const QString &column);
QVariant VoucherField(qint64 voucherId, const QString &column);
QVariant CompanyField(const QString &column);
// A column as stored (Null stays Null); no row throws the no-current-record error 3021.
QVariant ItemField(qint64 itemId, const QString &column);
QVariant JobField(qint64 jobId, const QString &column);
QVariant AccountNameOf(qint64 accountId);
QVariant ItemNameOf(qint64 itemId);
QVariant JobNameOf(qint64 jobId);

// Whole rows, every column: the row of `id` in `key` of `table` (empty when there is none),
// whether that row exists, and the first row of the one-row tables Company and Options
// (empty when the table has none).
db::Recordset RowOf(const QString &table, const QString &key, qint64 id);
bool RowExists(const QString &table, const QString &key, qint64 id);
db::Recordset CompanyRow();
db::Recordset OptionsRow();

// Refuses (platform::Refusal) a document's customer no longer in the master: "ASHA is no
// longer a customer: choose the customer again." (`name` as the document shows it). A save
// calls it inside its transaction, so a customer deleted meanwhile never owns the document.
void checkCustomerStillExists(db::Database &database, qint64 accountId, const QString &name);

// The masters a document or a master names by key.
enum class Master { Customer, Item, Job, Category, DeliveryMode, Series };
// The refusal of a master gone: "Starch is no longer a job: choose the job again."
QString noLongerMasterText(Master kind, const QString &name);
// Refuses (platform::Refusal, noLongerMasterText) the master `id` of `kind` that is no longer in
// the file; id 0 (none chosen, "N.A.") passes. A save calls it inside its transaction for each
// master a row it adds or changes names, so a master deleted meanwhile (its key never given
// again) is never stored on a document.
void checkMasterStillExists(db::Database &database, Master kind, qint64 id, const QString &name);

// A stored document as a window opened it: its book (Voucher.TransactionType) and number, and
// the digest of its own rows as the window read them (data::documentDigest; empty: not compared).
struct OpenedDocument
{
    QString book;
    QString number;
    QByteArray digest;
};
// Refuses (platform::Refusal) saving the stored document `voucherId` again when its voucher is
// gone, or holds another book or number than `opened` (not compared when its book is empty):
// "Order 12 is no longer stored: it was deleted or renumbered meanwhile." (`noun` "Order").
// `numberColumn` is the Voucher column the number is read from. Called inside the transaction.
void checkDocumentStillStored(db::Database &database, qint64 voucherId,
                              const OpenedDocument &opened, const QString &noun,
                              const QString &numberColumn = QStringLiteral("VchNo"));

// Tags of an order: each garment line's Qty times its item's current NoOfTags.
double TagCount(qint64 voucherId);
// The job names of a garment line joined by ", ".
QString JobNamesOf(qint64 voucherId, qint64 transactionId);
#ifndef LORVANE_CORE
// Reads the account row; a failure shows the standard error box.
void OpenAccountRecord(qint64 accountId);
#endif

} // namespace data
