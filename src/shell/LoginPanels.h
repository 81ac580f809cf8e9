#pragma once

#include <QString>

#include <optional>

namespace db {
class Database;
}

// What the login window's information panels read from the company database. Each throws
// DbError.
namespace shell {

// The tutorial tab to show at this opening (0 to 7), read from the "Cash Negative" row of
// Warning; none without the row. Nothing is written: an opening whose sign-in is cancelled
// saves nothing in the company.
std::optional<int> tutorialTab();
// Moves the tutorial tab on to the next, for the next opening: part of a sign-in's save.
void moveTutorialTabOn(db::Database &company);

// The helpline of the Company row; a Null column stays empty (none).
struct Helpline
{
    std::optional<QString> installedBy;
    std::optional<QString> installedByMobile;
};
// None when the company has no Company row.
std::optional<Helpline> readHelpline();

// What the web forms send of the installation: the columns of the Company row and four
// usage counts (accounts, items, vouchers and ledger postings) as whole numbers.
struct Installation
{
    QString companyName, address, address2, city, phone, mobile, email, webSite, gstNo;
    QString accounts, items, vouchers, ledgers;
};
// None when the company has no Company row.
std::optional<Installation> readInstallation();

} // namespace shell
