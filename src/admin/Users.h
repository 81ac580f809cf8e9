#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The people who may sign in to the company. Passwords are kept only as salted hashes:
// they are never read back into a box, and an empty password on a change keeps the
// stored one.
namespace admin {

inline const QString SuperUserPosition = QStringLiteral("SUPER USER");

struct UserRow
{
    qint64 id = 0;
    QString name;
    QString position;
};

// The positions a new or opened user may be given: every position, in the order they were
// made, and "SUPER USER" last when the signed-in user holds it.
QStringList positionChoices(const QString &signedInPosition);

// Refuses (Refusal "No Rights") unless the signed-in `signedIn` is stored now on "SUPER USER",
// read by his id (data::actingPosition, which refuses first his user or his position gone): the
// positions and their rights, and the super user's position itself, are the super user's to give.
void checkSuperUserNow(const QString &signedIn);

// Refuses (Refusal "No Rights") unless the signed-in `signedIn` is stored now on "SUPER USER"
// or `user` is stored on the position he is stored on now (letter case aside), both read inside
// the caller's transaction: a clerk changes, renames, sets the password of or deletes only the
// users of his own position.
void checkMayActOnUser(const QString &signedIn, const UserRow &user);

// The user of that name, letter case ignored.
std::optional<UserRow> findUser(const QString &name);
std::optional<UserRow> findUser(qint64 userId);
qint64 nextUserId();

// Each runs in one transaction. They throw Refusal for a rule of the shop and DbError for
// a database failure; nothing is written then. Changing and deleting refuse a user another
// counter moved off the signed-in clerk's position meanwhile (checkMayActOnUser). A name is stored
// without blanks at its ends. Each refuses first, inside its transaction, a signed-in position
// (`signedIn`) whose right on "User" for its action ("Add", "Modify", "Delete") is "N": "No Rights"
// (data::checkRight). Adding and changing refuse then a position that is no longer one
// (data::positionExists): "CASHIER is no longer a position: choose the position again."; and giving
// "SUPER USER" or taking it away (a new user on it, a user moved to or from it) unless the
// signed-in user is stored on it now (checkSuperUserNow).
qint64 addUser(const QString &signedIn, const QString &name, const QString &position,
               const QString &password);
// `openedName` is the name the user had when opened; an empty `newPassword` keeps the
// stored password.
void updateUser(const QString &signedIn, qint64 userId, const QString &openedName,
                const QString &name, const QString &position, const QString &newPassword);
// Refuses the last user, the last "SUPER USER" and the user who is signed in.
void checkUserMayBeDeleted(qint64 userId);
void deleteUser(const QString &signedIn, qint64 userId);

} // namespace admin
