#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The sign-in's work on the company database, apart from its window.
namespace shell {

struct SignedInUser
{
    qint64 userId = 0;
    QString userName; // as stored
    QString position;
};

// The first Users row (by UserID) whose name matches `name` regardless of letter case and of
// blanks at either end, and whose password matches `password`; none when nothing matches. The name
// is a bound value, so any text simply fails to match. A plain stored password is replaced by its
// hash on a match. A matching row without a position throws DbError 94. Throws DbError.
std::optional<SignedInUser> findUser(const QString &name, const QString &password);

// Refuses (platform::Refusal) a user whose position is no longer one (data::positionExists): a
// position without rights rows would give him every right. "Your position CASHIER no longer
// exists: ask the super user." The super user always signs in, and mends such users.
void checkPositionStillHeld(const SignedInUser &user);

// Appends the Login row (the largest LoginNo + 1, or 1) and moves the tutorial tab on, in one
// transaction, and returns the row's number.
qint64 recordLogin(qint64 userId, const QDateTime &at);

// What the main window's caption shows of the open company.
struct CompanyHeading
{
    QString companyName, city;
    // The zero date (30-12-1899) when the company has no financial year row.
    QDate yearStart{1899, 12, 30};
    QDate yearEnd{1899, 12, 30};
};
CompanyHeading readCompanyHeading();

// The main window's caption after a sign-in: program, version, company, year, the user
// name as typed, the position and the data folder.
QString signedInCaption(const CompanyHeading &company, const QString &typedUserName,
                        const QString &position, const QString &dataPath);

} // namespace shell
