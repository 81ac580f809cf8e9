/*
 * Reads and writes customer rows in the company database and guards each change. A save, an update
 * or a delete opens a transaction, checks the user's right, makes its other checks, writes, and
 * commits last; a refusal thrown on the way leaves before the commit. The insert and the update
 * share one column list and one value list, which must stay in step. Party types pass through a
 * table of older names on reading, so callers see the present names only.
 */
#include "masters/AccountStore.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/TaxCodes.h"
#include "platform/core/Refusal.h"
#include "platform/db/Rows.h"
#include "platform/db/TextFolding.h"
#include "platform/db/Transaction.h"

namespace masters {

namespace {

// These texts are both shown and stored, and partyTypeEntry compares them exactly. Rewording one
// would make rows already stored under the old text show as "N.A." unless the old text is added
// there.
const QString WithinB2B = QStringLiteral("Within State B2B Party");
const QString WithinConsumer = QStringLiteral("Within State Consumer");
const QString OutB2B = QStringLiteral("Out of State B2B Party");
const QString OutConsumer = QStringLiteral("Out of State Consumer");
const QString Composite = QStringLiteral("Composite Dealer");
const QString NotApplicable = QStringLiteral("N.A.");
const QString OpBalCaption = QStringLiteral("Op.Bal");

// An invalid date goes in as Null, matching the record's rule that an invalid date means none.
QVariant dateOrNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The columns a save and an update write, in the order of their values below.
const QStringList &writtenColumns()
{
    // A column added here needs its value at the same place in writtenValues; the SQL pairs them
    // by position alone. AccountID and Tag are left out on purpose of the update: the first picks
    // the row and the second must keep its stored value.
    static const QStringList c{"AccountName",
                               "OpBal",
                               "DC",
                               "Address",
                               "Address2",
                               "Area",
                               "City",
                               "CategoryID",
                               "CategoryName",
                               "Phone",
                               "Mobile1",
                               "Mobile2",
                               "Email",
                               "DOB",
                               "DOA",
                               "Reference",
                               "Remarks",
                               "Occupation",
                               "DeliveryModeID",
                               "DeliveryModeName",
                               "OT21",
                               "OT22",
                               "OT23",
                               "State",
                               "ITPAN",
                               "PartyType"};
    return c;
}

// Works on a copy, so the caller's record keeps the name, GSTIN and balance as they were typed.
db::Params writtenValues(const AccountRecord &account)
{
    // The GSTIN in capitals without blanks, as every GSTIN is stored; the balance to the paisa.
    AccountRecord a = account;
    // otherCustomerNamed trims only the typed name, so names have to be stored without end blanks
    // for its comparison to find them.
    a.accountName = account.accountName.trimmed(); // " asha " is ASHA
    a.gstNo = data::gstinAsStored(account.gstNo);
    const double opBal = a.opBal.roundedAway().toDouble();
    return {a.accountName, opBal,         a.dc,         a.address,         a.address2,
            a.area,        a.city,        a.categoryId, a.categoryName,    a.phone,
            a.mobile1,     a.mobile2,     a.email,      dateOrNull(a.dob), dateOrNull(a.doa),
            a.reference,   a.remarks,     a.occupation, a.deliveryModeId,  a.deliveryModeName,
            a.gstNo,       a.adharCardNo, a.stateCode,  a.state,           a.panNo,
            a.partyType};
}

} // namespace

const QStringList &partyTypes()
{
    static const QStringList types{WithinB2B,   WithinConsumer, OutB2B,
                                   OutConsumer, Composite,      NotApplicable};
    return types;
}

QString defaultPartyType()
{
    return WithinB2B;
}

// The match is exact, letter case included. "TOT Dealer" gives "Composite Dealer", while "tot
// dealer" falls through to "N.A.".
QString partyTypeEntry(const QString &stored, bool isNull)
{
    // Null is settled before the text is looked at, because a missing type and an unknown one give
    // different entries.
    if (isNull)
        return defaultPartyType();
    if (stored == WithinB2B || stored == QLatin1String("Vat Party"))
        return WithinB2B;
    if (stored == WithinConsumer || stored == QLatin1String("Retail Party"))
        return WithinConsumer;
    if (stored == OutB2B || stored == QLatin1String("Out of State Party"))
        return OutB2B;
    if (stored == OutConsumer)
        return OutConsumer;
    if (stored == Composite || stored == QLatin1String("TOT Dealer"))
        return Composite;
    return NotApplicable;
}

// The party type is translated on the way in, so a record loaded here and handed back to
// updateAccount replaces an older stored name with its present one.
std::optional<AccountRecord> loadAccount(qint64 accountId)
{
    const db::Recordset rs = data::OpenCompanyRecordset(
        QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {accountId});
    if (rs.isEmpty())
        return std::nullopt;
    AccountRecord a;
    a.accountId = rs.id("AccountID");
    a.accountName = rs.text("AccountName");
    a.opBal = data::Money::fromVariant(rs.value("OpBal"));
    a.dc = rs.text("DC");
    // Kept beside the text so that a caller can tell a Null DC; writtenValues ignores the flag and
    // writes dc.
    a.dcIsNull = rs.isNull("DC");
    a.address = rs.text("Address");
    a.address2 = rs.text("Address2");
    a.area = rs.text("Area");
    a.city = rs.text("City");
    a.state = rs.text("State");
    a.stateCode = rs.text("OT23");
    a.phone = rs.text("Phone");
    a.mobile1 = rs.text("Mobile1");
    a.mobile2 = rs.text("Mobile2");
    a.gstNo = rs.text("OT21");
    a.adharCardNo = rs.text("OT22");
    a.panNo = rs.text("ITPAN");
    a.email = rs.text("Email");
    a.remarks = rs.text("Remarks");
    a.partyType = partyTypeEntry(rs.text("PartyType"), rs.isNull("PartyType"));
    a.dob = rs.date("DOB");
    a.doa = rs.date("DOA");
    a.categoryId = rs.id("CategoryID");
    a.categoryName = rs.text("CategoryName");
    a.deliveryModeId = rs.id("DeliveryModeID");
    a.deliveryModeName = rs.text("DeliveryModeName");
    a.reference = rs.text("Reference");
    a.occupation = rs.text("Occupation");
    a.tag = rs.text("Tag");
    a.accountsGroupName = rs.text("AccountsGroupName");
    return a;
}

std::optional<SameNamedCustomer> otherCustomerNamed(const QString &typedName, qint64 accountId)
{
    // Blanks at the ends are no part of a name, as the name is stored.
    const QString name = typedName.trimmed();
    db::Database &db = data::CompanyDb();
    // An id of 0 means a new customer, which has no stored name to compare. For an existing one,
    // an unchanged name ends the search: if customer 7 is stored as "Asha" and "ASHA " is typed,
    // nothing is returned even when customer 9 is also called Asha.
    if (accountId != 0) {
        const QVariant own = db.scalar(
            QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {accountId});
        if (!own.isNull() && db::compareFolded(db::variantText(own), name) == 0)
            return std::nullopt;
    }
    // Leaving out accountId keeps the customer from matching itself, and the order by id makes the
    // one row returned the same each time.
    const db::Recordset rs = db.query(
        QStringLiteral("SELECT AccountName, Mobile1 FROM Account WHERE AccountName = ? COLLATE "
                       "NOCASE AND AccountID <> ? ORDER BY AccountID LIMIT 1"),
        {name, accountId});
    if (rs.isEmpty())
        return std::nullopt;
    return SameNamedCustomer{rs.text("AccountName"), rs.text("Mobile1")};
}

namespace {

// The category and delivery mode chosen for the customer, read inside the save's transaction: one
// deleted meanwhile is refused, as a document refuses a master gone. One the customer already had
// stays as it is.
void checkAccountLookups(db::Database &db, const AccountRecord &account,
                         const db::Recordset *stored)
{
    // On an add there is no stored row, so both ids are checked. On an update with category 3
    // stored, choosing 3 again passes without a look-up, while choosing 5 has it checked.
    if (!stored || stored->id(QStringLiteral("CategoryID")) != account.categoryId)
        data::checkMasterStillExists(db, data::Master::Category, account.categoryId,
                                     account.categoryName);
    if (!stored || stored->id(QStringLiteral("DeliveryModeID")) != account.deliveryModeId)
        data::checkMasterStillExists(db, data::Master::DeliveryMode, account.deliveryModeId,
                                     account.deliveryModeName);
}

} // namespace

qint64 addAccount(const QString &position, const AccountRecord &account)
{
    // Needs nothing from the database, so it runs before the transaction is opened.
    data::checkAmount(account.opBal, OpBalCaption, true);
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    data::checkRight(db, position, data::rights::Customer, data::rights::Add);
    // The empty first argument stands for the stored GSTIN, as a new customer has none;
    // updateAccount passes the real one.
    data::checkGstinChange(QString(), account.gstNo);
    checkAccountLookups(db, account, nullptr);
    // Must stay inside the transaction, so that taking the id and inserting the row under it
    // belong to one unit of work.
    const qint64 id = data::NextAccountID();
    QStringList marks;
    // The two extra marks are for AccountID and Tag: 26 written columns make 28 marks.
    for (int i = 0; i < writtenColumns().size() + 2; ++i)
        marks << QStringLiteral("?");
    // The id and the tag come first because the INSERT names those columns ahead of the shared
    // list.
    db::Params values{id, QStringLiteral("Y")};
    values += writtenValues(account);
    db.execute(
        QStringLiteral("INSERT INTO Account (AccountID, Tag, %1) VALUES (%2)")
            .arg(writtenColumns().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
    t.commit();
    return id;
}

void updateAccount(const QString &position, const AccountRecord &account)
{
    data::checkAmount(account.opBal, OpBalCaption, true);
    db::Database &db = data::CompanyDb();
    QStringList sets;
    for (const QString &c : writtenColumns())
        sets << c + QStringLiteral(" = ?");
    db::Params values = writtenValues(account);
    // The id goes last, since its mark stands in the WHERE clause after those of the SET list.
    values << account.accountId;
    db::Transaction t(db);
    data::checkRight(db, position, data::rights::Customer, data::rights::Modify);
    // Read inside the transaction, so the new values are compared with what the row holds now and
    // not with what a window loaded earlier.
    const db::Recordset stored =
        db.query(QStringLiteral("SELECT OT21, CategoryID, DeliveryModeID FROM Account WHERE "
                                "AccountID = ?"),
                 {account.accountId});
    // A missing row skips these checks; the UPDATE below then changes no row and reports it.
    if (!stored.isEmpty()) {
        data::checkGstinChange(stored.text(QStringLiteral("OT21")), account.gstNo);
        checkAccountLookups(db, account, &stored);
    }
    if (db.execute(QStringLiteral("UPDATE Account SET %1 WHERE AccountID = ?")
                       .arg(sets.join(QStringLiteral(", "))),
                   values) == 0)
        throw db::noCurrentRecord();
    t.commit();
}

// The order of the tests decides the answer: an account found in both Tran and Voucher is reported
// as Posting.
AccountUse accountUse(qint64 accountId)
{
    db::Database &db = data::CompanyDb();
    // The table name cannot be a bound value, so it is put into the SQL quoted; Transaction is an
    // SQL keyword and needs the quotes. LIMIT 1 is enough, as only the presence of a row matters.
    const auto used = [&](const char *table) {
        return !db.query(QStringLiteral("SELECT 1 FROM %1 WHERE AccountID = ? LIMIT 1")
                             .arg(db::quoteName(QString::fromLatin1(table))),
                         {accountId})
                    .isEmpty();
    };
    if (used("Tran"))
        return AccountUse::Posting;
    if (used("Transaction"))
        return AccountUse::OrderLine;
    if (used("Voucher"))
        return AccountUse::Voucher;
    return AccountUse::None;
}

// A missing row is reported first, then a pre-defined account, then use in documents, so a
// pre-defined account that is also in use gets the pre-defined message.
void checkAccountMayBeDeleted(qint64 accountId)
{
    const std::optional<AccountRecord> stored = loadAccount(accountId);
    if (!stored)
        throw db::noCurrentRecord();
    if (stored->tag == QLatin1String("N"))
        throw platform::Refusal(
            QStringLiteral("This is a pre-defined master and you can not delete it"),
            QStringLiteral("Can Not Delete"), platform::Severity::Critical);
    if (accountUse(accountId) != AccountUse::None)
        throw platform::Refusal(
            QStringLiteral("This master has been used in transaction and can not be deleted"),
            QStringLiteral("Can Not Delete"), platform::Severity::Critical);
}

void deleteAccount(const QString &position, qint64 accountId)
{
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    data::checkRight(db, position, data::rights::Customer, data::rights::Delete);
    // Another counter may have saved a document on the customer since the window asked.
    checkAccountMayBeDeleted(accountId);
    // The count is tested as well as the earlier check, so a delete that removes no row is never
    // committed as a success.
    if (db.execute(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {accountId}) == 0)
        throw db::noCurrentRecord();
    t.commit();
}

// The id settles the order of names that differ only in letter case, which NOCASE treats as equal.
db::Recordset categoryChoices()
{
    return data::CompanyDb().query(QStringLiteral(
        "SELECT CategoryID, CategoryName FROM Category ORDER BY CategoryName COLLATE NOCASE, "
        "CategoryID"));
}

db::Recordset deliveryModeChoices()
{
    return data::CompanyDb().query(
        QStringLiteral("SELECT DeliveryModeID, DeliveryModeName FROM DeliveryMode "
                       "ORDER BY DeliveryModeName COLLATE NOCASE, DeliveryModeID"));
}

// The column is spliced in as a quoted identifier, because a bound value would be taken as plain
// text; arg fills both marks with it. DISTINCT keeps Null as a value of its own, so the list can
// hold one Null row.
db::Recordset accountColumnValues(const QString &column)
{
    return data::CompanyDb().query(
        QStringLiteral("SELECT DISTINCT %1 FROM Account ORDER BY %1").arg(db::quoteName(column)));
}

} // namespace masters
