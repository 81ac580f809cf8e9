/*
 * Does the sign-in's reading and writing on the company database and shows nothing itself.
 * findUser matches the name and password, checkPositionStillHeld then refuses a user whose
 * position is gone, readCompanyHeading gathers what signedInCaption joins into the window title,
 * and recordLogin writes the Login row. Database failures leave these functions as exceptions, so
 * the caller must be ready to catch them.
 */
#include "shell/SignIn.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/Passwords.h"
#include "platform/core/Refusal.h"
#include "platform/db/Transaction.h"
#include "shell/Globals.h"
#include "shell/LoginPanels.h"

#include <QDir>

namespace shell {

// Several rows can match one name, since case and outer blanks are ignored: " ADMIN " finds both
// "admin" and "Admin ". They are tried in UserID order, and a wrong password for one only moves on
// to the next.
std::optional<SignedInUser> findUser(const QString &typedName, const QString &password)
{
    // Blanks typed around the name are no part of it, nor of a name stored before names
    // were trimmed.
    db::Database &company = data::CompanyDb();
    const db::Recordset candidates =
        company.query(QStringLiteral("SELECT UserID, UserName, UserPosition FROM Users "
                                     "WHERE trim(UserName) = ? COLLATE NOCASE ORDER BY UserID"),
                      {typedName.trimmed()});
    if (candidates.recordCount() == 0) {
        // An unknown name still goes through a password check, its result unused, so that the
        // answer need not come noticeably sooner than for a known name.
        data::verifyAgainstDummy(password);
        return std::nullopt;
    }
    for (int i = 0; i < candidates.recordCount(); ++i) {
        const qint64 id = db::variantNumber(candidates.at(i, QStringLiteral("UserID")));
        if (!data::checkUserPassword(company, id, password))
            continue;
        // Looked at only once the password has matched, so a row without a position does not
        // disturb the sign-in of another user of the same name whose row comes first.
        const QVariant position = candidates.at(i, QStringLiteral("UserPosition"));
        if (position.isNull())
            throw db::DbError(db::err::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        return SignedInUser{id, db::variantText(candidates.at(i, QStringLiteral("UserName"))),
                            db::variantText(position)};
    }
    return std::nullopt;
}

void checkPositionStillHeld(const SignedInUser &user)
{
    if (!data::positionExists(data::CompanyDb(), user.position))
        throw platform::Refusal(data::positionGoneText(user.position), QString(),
                                platform::Severity::Exclamation);
}

// The transaction opens before the number is taken, so that reading the largest LoginNo, inserting
// the row and moving the tab belong together; commit comes last, after all three have succeeded.
qint64 recordLogin(qint64 userId, const QDateTime &at)
{
    db::Database &company = data::CompanyDb();
    db::Transaction t(company);
    const qint64 number = data::NextId(QStringLiteral("Login"), QStringLiteral("LoginNo"));
    company.execute(
        QStringLiteral("INSERT INTO Login (LoginNo, UserID, LoginTime) VALUES (?, ?, ?)"),
        {number, userId, at});
    moveTutorialTabOn(company);
    t.commit();
    return number;
}

CompanyHeading readCompanyHeading()
{
    // Starts out with empty texts and zero dates, which stay for whatever the two tables do not
    // supply.
    CompanyHeading heading;
    const db::Recordset company =
        data::OpenCompanyRecordset(QStringLiteral("SELECT CompanyName, City FROM Company"));
    if (!company.isEmpty()) {
        heading.companyName = company.text(QStringLiteral("CompanyName"));
        heading.city = company.text(QStringLiteral("City"));
    }
    const db::Recordset year =
        data::OpenCompanyRecordset(QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear"));
    if (!year.isEmpty()) {
        const QDate start = year.date(QStringLiteral("StartDate"));
        const QDate end = year.date(QStringLiteral("EndDate"));
        // An empty date must not replace the default, because an invalid QDate would print as
        // nothing in the caption.
        if (start.isValid())
            heading.yearStart = start;
        if (end.isValid())
            heading.yearEnd = end;
    }
    return heading;
}

// Only joins text, so missing data still gives a whole caption: without a financial year row it
// reads "[FY = 30-12-99 to 30-12-99]", the year in two digits.
QString signedInCaption(const CompanyHeading &company, const QString &typedUserName,
                        const QString &position, const QString &dataPath)
{
    const QString format = QStringLiteral("dd-MM-yy");
    return programFileName() + QStringLiteral(" #") + ProgramVersion + QStringLiteral("  ") +
           QStringLiteral("  [") + company.companyName + QStringLiteral(", ") + company.city +
           QStringLiteral("] [FY = ") + company.yearStart.toString(format) +
           QStringLiteral(" to ") + company.yearEnd.toString(format) + QStringLiteral("] User=") +
           typedUserName + QStringLiteral(" [") + position + QStringLiteral("] ") +
           QStringLiteral(" @") + QDir::toNativeSeparators(dataPath);
}

} // namespace shell
