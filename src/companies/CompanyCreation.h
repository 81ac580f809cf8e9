#pragma once

#include "platform/db/DbError.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}

// Making a new company and writing a company's own details: the work behind the company
// window, apart from its controls.
namespace companies {

// The company's own row and its financial year, as the window's fields hold them.
struct CompanyFields
{
    QString CompanyName;
    QString Address;
    QString Address2;
    QString City;
    QString Pincode;
    QString State;
    QString StateCode;
    QString Distt;
    QString Area;
    QString Mobile;
    QString phone;
    QString email;
    QString WebSite;
    QString ContactPerson;
    QString GSTNo;
    QString ITPAN;
    QString InstalledBy;
    QString InstalledByMobile;
    int CountryIndex = 95;
    QDate StartDate;
    QDate EndDate;
};

// The parts of a country entry "India   {91}": the name with the blanks before the brace
// less one ("India  "), and the dialling code ("91").
QString isdCodeOf(const QString &countryEntry);
QString countryCodeOf(const QString &countryEntry);

// The financial year (1 April to 31 March) that holds `day`: a new company's first year.
struct YearBounds
{
    QDate start, end;
};
YearBounds financialYearHolding(const QDate &day);

// A company's financial year closes after it starts and at most 12 months on: by the day
// before the same date a year later (a start of 29 February closes by 28 February). Throws
// platform::Refusal otherwise, naming the latest or earliest end allowed.
void checkFinancialYear(const QDate &start, const QDate &end);

// Writes the first Company row and the first FinancialYear row (adding them when the
// tables are empty), in one transaction. Empty fields are written as empty text; DealsIn
// is always written empty; the GSTIN as data::gstinAsStored() makes it. Throws DbError; a
// year checkFinancialYear refuses, or a GSTIN other than the stored one that is not a GSTIN
// (data::checkGstinChange()), throws its refusal, nothing written (createCompany too, before
// anything is made).
void SaveFields(db::Database &database, const CompanyFields &fields);
// Company Info saved by the signed-in user: SaveFields, refused first (data::checkRight) inside
// its transaction when `position` holds "N" for "View" on "My Info".
void saveCompanyInfo(db::Database &database, const QString &position, const CompanyFields &fields);

// Raised when a step has already shown its own box (the database openers do).
struct AlreadyReported
{
};

// The new company's database did not open; the window shows it as the openers do.
class OpenFailure : public db::DbError
{
public:
    using db::DbError::DbError;
};

struct CreatedCompany
{
    QString folder;
    int companyNumber = 0;
};

// Makes the company: the next company number, its folder under `dataPath` (the stored
// data path; "" or Null stands for the application folder), the template copied into it,
// the database opened (DataPath names the folder) and upgraded, its Company and
// FinancialYear rows and first user (the password stored only as a hash) in one
// transaction, and last its row in the company list. A failure takes the new folder away
// again and leaves DataPath as it was. Throws DbError (OpenFailure when the new database
// does not open).
CreatedCompany createCompany(const CompanyFields &fields, const QString &dataPath,
                             const QString &userName, const QString &password);

} // namespace companies
