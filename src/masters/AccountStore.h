#pragma once

#include "data/Money.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Customers in the company's Account table: reading one, saving a new one, rewriting one,
// the test for use in documents, and deleting one. Errors reach the caller as DbError.
namespace masters {

struct AccountRecord
{
    qint64 accountId = 0;
    QString accountName;
    data::Money opBal; // to the paisa
    QString dc = QStringLiteral("D");
    QString address, address2, area, city, state;
    QString stateCode; // OT23
    QString phone, mobile1, mobile2;
    QString gstNo;       // OT21
    QString adharCardNo; // OT22
    QString panNo;       // ITPAN
    QString email, remarks;
    QString partyType;
    QDate dob, doa; // invalid = none
    qint64 categoryId = 0;
    QString categoryName;
    qint64 deliveryModeId = 0;
    QString deliveryModeName;
    QString reference, occupation;
    // Read only: what the window shows and the delete question names.
    QString tag;
    QString accountsGroupName;
    bool dcIsNull = false;
};

// The party types offered, in their order.
const QStringList &partyTypes();
// The party type a new customer starts with, and a customer stored without one shows:
// "Within State B2B Party".
QString defaultPartyType();
// The entry a stored party type shows as; older names show under their present ones, an
// unknown text as "N.A." and Null as "Within State B2B Party".
QString partyTypeEntry(const QString &stored, bool isNull);

// The account, or nothing when no row has that id.
std::optional<AccountRecord> loadAccount(qint64 accountId);

// The choices of the customer window's lists: categories and delivery modes (id, name, by
// name), and the distinct values an Account column holds (Address, City...: our own
// column names only).
db::Recordset categoryChoices();
db::Recordset deliveryModeChoices();
db::Recordset accountColumnValues(const QString &column);
// Another customer whose name is `name`, letter case and blanks at its ends aside as the
// search lists fold names (the lowest id of them), to be asked about before a customer is added
// under that name or `accountId` renamed to it. Nothing when `name` is the customer's own
// stored name. Names are stored without blanks at their ends.
struct SameNamedCustomer
{
    QString name;
    QString mobile;
};
std::optional<SameNamedCustomer> otherCustomerNamed(const QString &name, qint64 accountId = 0);

// Stores a new customer under the next AccountID, taken inside the saving transaction, and
// returns that id. New customers carry Tag "Y". Both refuse an Op.Bal past the shop's amount
// cap (platform::Refusal) and store it to the paisa. The GSTIN is stored as
// data::gstinAsStored() makes it; one that is not a GSTIN throws data::checkGstinChange()'s
// refusal, nothing written. A category or delivery mode chosen that is gone by then is refused
// (data::checkMasterStillExists), nothing written. Each store below refuses first, inside its
// transaction, a `position` whose right on "Customer" for its action ("Add", "Modify",
// "Delete") is "N" (data::checkRight).
qint64 addAccount(const QString &position, const AccountRecord &account);
// Rewrites the customer's row; its Tag is kept. No row with that id throws 3021. A GSTIN other
// than the stored one is checked as addAccount checks it; the stored one is not checked again.
// So are a category and a delivery mode other than the stored ones.
void updateAccount(const QString &position, const AccountRecord &account);

enum class AccountUse { None, Posting, OrderLine, Voucher };
// The first document table that names the account: postings, order lines, vouchers.
AccountUse accountUse(qint64 accountId);
// Refuses a pre-defined account (Tag "N") and one that documents name; no row with that
// id throws 3021.
void checkAccountMayBeDeleted(qint64 accountId);
// Deletes the account after checkAccountMayBeDeleted, made again inside its transaction; no row
// with that id throws 3021.
void deleteAccount(const QString &position, qint64 accountId);

} // namespace masters
