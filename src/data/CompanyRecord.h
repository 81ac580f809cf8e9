#pragma once

#include <QString>

#include <optional>

namespace db {
class Database;
}

// The company's own row (the first Company row of its database), by name: the heading of
// every print and the details the company windows show. Every reader takes it from here; the
// company's creation and details windows write it through saveCompanyRecord. Texts keep a
// Null apart from an empty text (QString::isNull()) and write it back as Null.
namespace data {

struct CompanyRecord
{
    bool Found = false; // the table has a row; every field is empty when it has none
    QString CompanyName;
    QString DealsIn;
    QString Address;
    QString Address2;
    QString City;
    QString phone; // shown as "Whatsapp"
    QString Mobile;
    QString email;
    QString WebSite;
    QString ITPAN; // "PAN No."
    QString TINNo;
    QString CSTNo;
    QString DutyType;          // read as the company's own GST number by the returns
    QString ReturnHeadingNote; // OT4: the tenth heading column of the GSTR-3B print
    QString DLNo1;
    QString DLNo2;
    QString SubName;
    QString Stockist;
    QString ContactPerson;
    QString State;
    QString StateCode;
    QString GSTNo;
    QString Pincode;
    QString Distt;
    QString Area;
    QString InstalledBy;
    QString InstalledByMobile;
    QString ISDCode;                 // the country's name followed by blanks ("India  ")
    QString Country;                 // the dialling code ("91")
    std::optional<int> CountryIndex; // in the list of countries; none when Null

    friend bool operator==(const CompanyRecord &, const CompanyRecord &) = default;
};

// The first Company row of `database` (Found false when there is none). A column an older
// file lacks reads as Null, so the company list and the restore read any company's file.
// Throws DbError.
CompanyRecord loadCompanyRecord(db::Database &database);
// The same from the open company.
CompanyRecord loadCompanyRecord();

// Writes every field into the first Company row, or adds the row when the table has none;
// one statement, every value bound. Throws DbError.
void saveCompanyRecord(db::Database &database, const CompanyRecord &company);

} // namespace data
