/*
 * Creates a company from the template database and writes a company's own details and financial
 * year. createCompany checks its input first, then builds folder, database, details and first
 * user, and ends with the row in the company list. SaveFields does the detail writing both for it
 * and for saveCompanyInfo, which puts a rights check in front. Creation switches the global data
 * path and the open company database over to the new folder, so its steps depend on their order,
 * and one handler undoes them on failure.
 */
#include "companies/CompanyCreation.h"

#include "companies/DailyBackup.h"

#include "companies/CompanyLists.h"
#include "companies/CompanyStore.h"
#include "data/CompanyRecord.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/Passwords.h"
#include "data/RecordValues.h"
#include "data/TaxCodes.h"
#include "data/Upgrade.h"
#include "platform/core/FileOps.h"
#include "platform/core/Refusal.h"
#include "platform/db/Rows.h"

#include <QDir>
#include <QFileInfo>

namespace companies {

namespace {

// Updates the first row of `table`, or adds one when the table is empty.
void writeFirstRow(db::Database &database, const QString &table, const QStringList &columns,
                   const db::Params &values)
{
    // Columns and values pair up by position, so `values` needs an entry for each column.
    db::NamedValues named;
    for (qsizetype i = 0; i < columns.size(); ++i)
        named.append({columns.at(i), values.at(i)});
    if (!db::updateFirstRow(database, table, named))
        db::insertRow(database, table, named);
}

// Empty text, never Null, for an empty field.
QString text(const QString &s)
{
    return data::record::entered(s);
}

} // namespace

// For "India   {91}" the brace is at index 8, so left(7) keeps the name and two of its three
// blanks. An entry without a brace, or with one at the very start, comes back whole.
QString isdCodeOf(const QString &countryEntry)
{
    const int brace = countryEntry.indexOf(QLatin1Char('{'));
    if (brace < 1)
        return countryEntry;
    return countryEntry.left(brace - 1);
}

// For "India   {91}" the part from index 9 is "91}", and dropping the brace leaves "91". An entry
// without a brace gives a null string.
QString countryCodeOf(const QString &countryEntry)
{
    const int brace = countryEntry.indexOf(QLatin1Char('{'));
    if (brace < 0)
        return QString();
    QString code = countryEntry.mid(brace + 1);
    code.remove(QLatin1Char('}'));
    return code;
}

// January to March belong to the year that began the April before: 15 February 2024 gives 1 April
// 2023 to 31 March 2024.
YearBounds financialYearHolding(const QDate &day)
{
    const int startYear = day.month() >= 4 ? day.year() : day.year() - 1;
    return {QDate(startYear, 4, 1), QDate(startYear + 1, 3, 31)};
}

void checkFinancialYear(const QDate &start, const QDate &end)
{
    const QString format = QStringLiteral("dd-MM-yyyy");
    // An invalid QDate sorts before each valid one, so a missing end fails here. A missing start
    // with a valid end passes, but the second check refuses it, as `latest` is then invalid too.
    if (!(end > start))
        throw platform::Refusal(
            QStringLiteral("The financial year must close after it starts (%1).")
                .arg(start.toString(format)),
            QString(), platform::Severity::Exclamation);
    // 1 March of the next year less a day is the end of February, 28 or 29 alike.
    const QDate latest = start.month() == 2 && start.day() == 29 ? QDate(start.year() + 1, 2, 28)
                                                                 : start.addYears(1).addDays(-1);
    // A start of 1 April 2024 allows 31 March 2025. addYears turns 29 February 2024 into 28
    // February 2025, and a day less would be the 27th, hence the separate case above.
    if (end > latest)
        throw platform::Refusal(QStringLiteral("A financial year is at most 12 months: starting on "
                                               "%1, it closes by %2.")
                                    .arg(start.toString(format), latest.toString(format)),
                                QString(), platform::Severity::Exclamation);
}

void SaveFields(db::Database &database, const CompanyFields &f)
{
    checkFinancialYear(f.StartDate, f.EndDate);
    const QStringList &countries = countryEntries();
    // An index outside the list gives an empty entry, and both country fields are then stored
    // empty.
    const QString entry = countries.value(f.CountryIndex);
    db::Transaction transaction(database);
    // Loaded first and then overwritten, so what CompanyFields does not carry keeps its stored
    // value, DealsIn apart. The stored GSTIN is also what the new one is checked against.
    data::CompanyRecord c = data::loadCompanyRecord(database);
    data::checkGstinChange(c.GSTNo, f.GSTNo);
    c.CompanyName = text(f.CompanyName);
    c.DealsIn = text(QString());
    c.Address = text(f.Address);
    c.Address2 = text(f.Address2);
    c.City = text(f.City);
    c.phone = text(f.phone);
    c.Mobile = text(f.Mobile);
    c.email = text(f.email);
    c.WebSite = text(f.WebSite);
    c.GSTNo = text(data::gstinAsStored(f.GSTNo));
    c.ITPAN = text(f.ITPAN);
    c.ContactPerson = text(f.ContactPerson);
    c.Pincode = text(f.Pincode);
    c.State = text(f.State);
    c.StateCode = text(f.StateCode);
    c.Distt = text(f.Distt);
    c.Area = text(f.Area);
    c.InstalledBy = text(f.InstalledBy);
    c.InstalledByMobile = text(f.InstalledByMobile);
    // ISDCode receives the name part of the entry and Country the dialling code.
    c.ISDCode = text(isdCodeOf(entry));
    c.Country = text(countryCodeOf(entry));
    c.CountryIndex = f.CountryIndex;
    data::saveCompanyRecord(database, c);
    writeFirstRow(database, QStringLiteral("FinancialYear"),
                  {QStringLiteral("StartDate"), QStringLiteral("EndDate")},
                  {f.StartDate, f.EndDate});
    transaction.commit();
}

void saveCompanyInfo(db::Database &database, const QString &position, const CompanyFields &fields)
{
    // The rights check and the write share this transaction; SaveFields opens its own inside it.
    db::Transaction transaction(database);
    data::checkRight(database, position, data::rights::MyInfo, data::rights::View);
    SaveFields(database, fields);
    transaction.commit();
}

CreatedCompany createCompany(const CompanyFields &fields, const QString &dataPath,
                             const QString &userName, const QString &password)
{
    // SaveFields makes both checks again later, but at this point nothing has been created. The
    // empty string stands in for the stored GSTIN, which a new company does not have yet.
    checkFinancialYear(fields.StartDate, fields.EndDate);
    data::checkGstinChange(QString(), fields.GSTNo);
    const QString templateFile = data::templateFile();
    if (!QFileInfo(templateFile).isFile())
        throw db::DbError(platform::fileerr::FileNotFound,
                          QStringLiteral("mstdb.mst File does not exist at \n%1")
                              .arg(QDir::toNativeSeparators(templateFile)));

    // creationRoot names the parent folder without making it, so a refusal leaves the disk
    // untouched.
    checkFolderOnOwnDisk(creationRoot(dataPath), QStringLiteral("No company was created."));
    const NewCompanyFolder made = makeCreationFolder(dataPath, NextCompanyId());
    const QString previousDataPath = data::DataPath;
    try {
        platform::copyFileAtomically(templateFile,
                                     QDir(made.folder).filePath(data::CompanyDatabaseName));

        // Another company is coming: a daily copy of the last one stops first.
        cancelDailyBackup();
        data::CloseCompanyDatabase();
        // Set before openCompany, which is to open the database in the new folder.
        data::DataPath = made.folder;
        try {
            data::openCompany();
        } catch (const db::DbError &e) {
            // The separate type lets the caller tell a failed opening from other database errors;
            // the outer handler still cleans up.
            throw OpenFailure(e.number(), e.description());
        }
        // The upgrade hands its error back, so it is thrown here to reach the same cleanup.
        if (const std::optional<db::DbError> failure = data::upgradeCompanyDatabase())
            throw *failure;

        db::Database &company = data::CompanyDb();
        {
            db::Transaction transaction(company);
            SaveFields(company, fields);
            const qint64 userId = data::NextId(QStringLiteral("Users"), QStringLiteral("UserID"));
            company.execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, "
                                           "UserPosition, Password) VALUES (?, ?, ?, ?, ?)"),
                            {userId, userName, userName, QStringLiteral("SUPER USER"),
                             data::hashPassword(password)});
            transaction.commit();
        }

        // The list row comes last: a company is listed only once it is whole.
        db::Database &list = data::CompanyListDb();
        // The list is a different database with a transaction of its own. If this one fails, the
        // company's rows are already committed, and the handler removes them with the folder. The
        // number is the one from makeCreationFolder, which may lie above NextCompanyId().
        db::Transaction transaction(list);
        list.execute(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, City, phone, "
                                    "Mobile, email, WebSite, CSTNo, Path, StartDate, EndDate) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {made.companyNumber, text(fields.CompanyName), text(fields.City),
                      text(fields.phone), text(fields.Mobile), text(fields.email),
                      text(fields.WebSite), text(QString()), made.folder, fields.StartDate,
                      fields.EndDate});
        transaction.commit();
    } catch (...) {
        // Closed before the folder goes, since an open file can block its removal. The path
        // returns to the earlier folder, but the company that was open before is not opened again
        // here.
        data::CloseCompanyDatabase();
        data::DataPath = previousDataPath;
        made.remove();
        throw;
    }
    return {made.folder, made.companyNumber};
}

} // namespace companies
