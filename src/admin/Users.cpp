/*
 * Finds, adds, changes and deletes rows of Users, and decides who may do so. A write first tidies
 * and checks its input where it has any, then opens a Transaction, checks the signed-in user's
 * right, applies the rules that depend on stored rows, and commits last. Those rules read the
 * database again rather than trust what a window showed earlier. Users on SUPER USER get extra
 * care: giving or taking that position needs a super user, and the last one can be neither moved
 * nor deleted. data::CurrentUserName is the state shared with the rest of the program, and
 * updateUser keeps it in step with a rename.
 */
#include "admin/Users.h"

#include "admin/Company.h"
#include "admin/Refusal.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/Passwords.h"
#include "platform/db/Transaction.h"

namespace admin {

namespace {

const QString Caption = QStringLiteral("User's Information");

std::optional<UserRow> firstUser(const db::Recordset &rs)
{
    // An empty result becomes nullopt, which both findUser overloads hand on as "no such user".
    if (rs.isEmpty())
        return std::nullopt;
    return UserRow{rs.id(QStringLiteral("UserID")), rs.text(QStringLiteral("UserName")),
                   rs.text(QStringLiteral("UserPosition"))};
}

// A name stored before names were trimmed counts without its blanks as well.
bool nameTaken(const QString &name)
{
    // Only the stored side is trimmed here, so callers must pass a name already trimmed: a stored
    // " Clerk " then matches "clerk".
    return !company()
                .query(QStringLiteral(
                           "SELECT UserID FROM Users WHERE trim(UserName) = ? COLLATE NOCASE"),
                       {name})
                .isEmpty();
}

qint64 superUserCount()
{
    return qint64(db::variantNumber(company().scalar(
        QStringLiteral("SELECT count(*) FROM Users WHERE UserPosition = ?"), {SuperUserPosition})));
}

void requireFields(const QString &name, const QString &position)
{
    if (name.isEmpty() || position.isEmpty())
        throw Refusal(QStringLiteral("Fill up all the required fields."), Caption);
}

// A position deleted since the window listed it would leave the user with every right.
void checkPositionStillExists(const QString &position)
{
    if (!data::positionExists(company(), position))
        throw Refusal(position + QStringLiteral(" is no longer a position: choose the position "
                                                "again."),
                      QString(), platform::Severity::Exclamation);
}

} // namespace

void checkSuperUserNow(const QString &signedIn)
{
    if (data::actingPosition(company(), signedIn) != SuperUserPosition)
        throw Refusal(QStringLiteral("No Rights"), QString(), platform::Severity::Critical);
}

QStringList positionChoices(const QString &signedInPosition)
{
    QStringList names;
    const db::Recordset rs =
        company().query(QStringLiteral("SELECT PositionName FROM Position ORDER BY PositionID"));
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString name = db::variantText(rs.at(r, QStringLiteral("PositionName")));
        // An empty name would appear as a blank choice, which requireFields refuses on saving.
        if (!name.isEmpty())
            names << name;
    }
    // This only shapes the list. addUser and updateUser check the stored position themselves
    // before SUPER USER is given.
    if (signedInPosition == SuperUserPosition)
        names << SuperUserPosition;
    return names;
}

std::optional<UserRow> findUser(const QString &name)
{
    // Should two stored names differ only in letter case, the one with the lowest UserID is
    // returned. Unlike nameTaken, this does not ignore blanks around a stored name.
    return firstUser(
        company().query(QStringLiteral("SELECT UserID, UserName, UserPosition FROM Users "
                                       "WHERE UserName = ? COLLATE NOCASE ORDER BY UserID LIMIT 1"),
                        {name}));
}

void checkMayActOnUser(const QString &signedIn, const UserRow &user)
{
    const QString acting = data::actingPosition(company(), signedIn);
    // Without SUPER USER the two positions must match: someone on "Cashier" may act on a user
    // stored on "CASHIER", but not on one stored on "Manager".
    if (acting != SuperUserPosition && user.position.compare(acting, Qt::CaseInsensitive) != 0)
        throw Refusal(QStringLiteral("No Rights"), QString(), platform::Severity::Critical);
}

std::optional<UserRow> findUser(qint64 userId)
{
    return firstUser(company().query(
        QStringLiteral("SELECT UserID, UserName, UserPosition FROM Users WHERE UserID = ?"),
        {userId}));
}

qint64 nextUserId()
{
    // addUser calls this again inside its transaction, so a value a caller fetched earlier is not
    // the one inserted.
    return data::NextId(QStringLiteral("Users"), QStringLiteral("UserID"));
}

qint64 addUser(const QString &signedIn, const QString &typedName, const QString &position,
               const QString &password)
{
    const QString name = typedName.trimmed();
    // Runs on the trimmed name, so a name made only of blanks counts as empty and is refused.
    requireFields(name, position);
    if (password.isEmpty())
        throw Refusal(QStringLiteral("Fill up all the required fields."), Caption);
    db::Transaction tx(company());
    // The right is checked before the name, so a user without it gets that refusal instead of
    // learning whether a name is taken.
    data::checkRight(company(), signedIn, data::rights::User, data::rights::Add);
    if (position == SuperUserPosition)
        checkSuperUserNow(signedIn);
    checkPositionStillExists(position);
    if (nameTaken(name))
        throw Refusal(QStringLiteral("Username : ") + name + QStringLiteral(" already exists"),
                      QString(), platform::Severity::None);
    const qint64 id = nextUserId();
    // UserFullName receives the same text as UserName, and updateUser keeps the two equal.
    company().execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, "
                                     "UserPosition, Password) VALUES (?, ?, ?, ?, ?)"),
                      {id, name, name, position, data::hashPassword(password)});
    tx.commit();
    return id;
}

void updateUser(const QString &signedIn, qint64 userId, const QString &openedName,
                const QString &typedName, const QString &position, const QString &newPassword)
{
    const QString name = typedName.trimmed();
    requireFields(name, position);
    db::Transaction tx(company());
    data::checkRight(company(), signedIn, data::rights::User, data::rights::Modify);
    checkPositionStillExists(position);
    // Read inside the transaction, because the checks below must judge the position stored now.
    // openedName serves only the message and the test for a changed name.
    const std::optional<UserRow> stored = findUser(userId);
    if (!stored)
        throw Refusal(QStringLiteral("User Name: ") + openedName + QStringLiteral(" not found!"),
                      Caption);
    // A clerk changes only the users of his own position as they are stored now.
    checkMayActOnUser(signedIn, *stored);
    // Only a super user makes another or unmakes one.
    if ((stored->position == SuperUserPosition) != (position == SuperUserPosition))
        checkSuperUserNow(signedIn);
    // A new name must be free; the user's own row counts too, as the staff expect of a
    // rename that only changes letter case.
    if (name != openedName.trimmed() && nameTaken(name))
        throw Refusal(QStringLiteral("User Name: ") + name + QStringLiteral(" already exists!"),
                      Caption);
    // Counted before the update, so this user is included: a count of 1 means he is the only one,
    // and moving him would leave nobody who can pass checkSuperUserNow.
    if (stored->position == SuperUserPosition && position != SuperUserPosition &&
        superUserCount() == 1)
        throw Refusal(QStringLiteral("The last SUPER USER must keep the position SUPER USER."),
                      Caption);
    // Text and parameters grow together because placeholders are filled by position. The password
    // must be added before the id: with a new password there are five values, without one there
    // are four, and UserID comes last in both cases.
    QString sql =
        QStringLiteral("UPDATE Users SET UserName = ?, UserFullName = ?, UserPosition = ?");
    db::Params params{name, name, position};
    if (!newPassword.isEmpty()) {
        sql += QStringLiteral(", Password = ?");
        params << data::hashPassword(newPassword);
    }
    sql += QStringLiteral(" WHERE UserID = ?");
    params << userId;
    company().execute(sql, params);
    // The commit comes before the shared name changes, so a failed write leaves CurrentUserName
    // matching the stored row.
    tx.commit();
    // The signed-in user keeps being recognised under the new name.
    if (!data::CurrentUserName.isEmpty() &&
        data::CurrentUserName.compare(stored->name, Qt::CaseInsensitive) == 0)
        data::CurrentUserName = name;
}

void checkUserMayBeDeleted(qint64 userId)
{
    const std::optional<UserRow> user = findUser(userId);
    if (!user)
        throw Refusal(QStringLiteral("No user to delete."), Caption);
    // count(UserName) skips rows whose name is Null, so two rows of which one has no name count as
    // 1 and the delete is refused.
    const double users =
        db::variantNumber(company().scalar(QStringLiteral("SELECT count(UserName) FROM Users")));
    if (users <= 1)
        throw Refusal(QStringLiteral("One User must be available to operate the software"),
                      QString(), platform::Severity::None);
    // The first test keeps an empty CurrentUserName from matching a user stored with an empty
    // name.
    if (!data::CurrentUserName.isEmpty() &&
        user->name.compare(data::CurrentUserName, Qt::CaseInsensitive) == 0)
        throw Refusal(QStringLiteral("User Name: ") + user->name + QLatin1Char('\n') +
                          QStringLiteral("You are signed in as this user and can not delete it."),
                      Caption, platform::Severity::Critical);
    if (user->position == SuperUserPosition && superUserCount() == 1)
        throw Refusal(QStringLiteral("User Name: ") + user->name + QLatin1Char('\n') +
                          QStringLiteral("This is the last SUPER USER and can not be deleted."),
                      Caption, platform::Severity::Critical);
}

void deleteUser(const QString &signedIn, qint64 userId)
{
    db::Transaction tx(company());
    data::checkRight(company(), signedIn, data::rights::User, data::rights::Delete);
    checkUserMayBeDeleted(userId);
    // Must follow checkUserMayBeDeleted, which has thrown for a missing id. In the other order, an
    // unknown id would dereference an empty optional.
    checkMayActOnUser(signedIn, *findUser(userId));
    company().execute(QStringLiteral("DELETE FROM Users WHERE UserID = ?"), {userId});
    tx.commit();
}

} // namespace admin
