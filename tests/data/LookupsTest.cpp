/*
 * Checks the lookups that read user rights, next keys, single fields, tag counts and job names
 * from the company database, and the password functions used at sign-in. Each fixture test starts
 * with a new company, writes the rows it needs through exec and then asks the functions about
 * them. The test of the signed-in user also sets global variables, which outlive the fixture, so
 * it resets them at its end. Passwords are tested first on their own and then through a stored
 * user.
 */
#include "data/Lookups.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Passwords.h"
#include "platform/core/Refusal.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace data;

class Lookups : public ::testing::Test
{
protected:
    void SetUp() override { app.createCompany(); }
    void exec(const QString &sql, const db::Params &p = {}) { CompanyDb().execute(sql, p); }
    test::TestApp app;
};

TEST_F(Lookups, RightsDenyOnlyOnN)
{
    // One row holds each kind of value: Y, N, Null and a small y. Of these, N alone denies.
    exec(QStringLiteral(
             "INSERT INTO UserProfile (Position, Entry, [Add], Modify, [Delete], View, Print) "
             "VALUES (?, ?, 'Y', 'N', NULL, 'N', 'y')"),
         {QStringLiteral("CLERK"), QStringLiteral("Customer")});
    const QString p = QStringLiteral("CLERK"), e = QStringLiteral("Customer");
    EXPECT_EQ(UserRight(p, e, QStringLiteral("Add")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(UserRight(p, e, QStringLiteral("Modify")).toString(), QStringLiteral("N"));
    EXPECT_TRUE(UserRight(p, e, QStringLiteral("Delete")).isNull());
    // The right's name is matched with its letter case: "view" gives an empty text although View
    // holds N. Position and entry match in any case, as the call with "clerk" and "CUSTOMER"
    // shows.
    EXPECT_EQ(UserRight(p, e, QStringLiteral("view")).toString(), QString());
    EXPECT_EQ(UserRight(QStringLiteral("OTHER"), e, QStringLiteral("View")).toString(), QString());
    EXPECT_EQ(
        UserRight(QStringLiteral("clerk"), QStringLiteral("CUSTOMER"), QStringLiteral("Modify"))
            .toString(),
        QStringLiteral("N"));
    EXPECT_FALSE(isAllowed(p, e, QStringLiteral("View")));
    EXPECT_TRUE(isAllowed(p, e, QStringLiteral("Delete")));
    EXPECT_TRUE(isAllowed(p, e, QStringLiteral("Print")));
    // A position made of quotes is a value like any other.
    EXPECT_TRUE(isAllowed(QStringLiteral("x' OR '1'='1"), e, QStringLiteral("View")));
}

// With a user signed in, the rights asked for his position as he signed in are those of the
// position his row holds when they are asked: moved, the new one's (letter case aside; SUPER USER
// has every right, whatever rows an older file holds under that name); his position or his row
// gone, none, and a store's check says why. Any other position, or any while nobody is signed in,
// is read as given.
TEST_F(Lookups, TheSignedInUsersRightsAreThoseOfThePositionHisRowHoldsNow)
{
    // CASHIER is left out on purpose, so that a user row can name a position that does not exist.
    exec(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (1, 'CLERK'), "
                        "(2, 'PACKER')"));
    // PACKER gets no row and is therefore allowed. The N for SUPER USER must have no effect.
    exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, [Add]) VALUES "
                        "('CLERK', 'Customer', 'N'), ('SUPER USER', 'Customer', 'N')"));
    exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition) VALUES (5, 'ravi', "
                        "'CLERK')"));
    // These stay as they were at sign-in through all the cases, while the Users row changes
    // underneath.
    CurrentUserID = 5;
    CurrentUserPosition = QStringLiteral("CLERK");
    CurrentUserName = QStringLiteral("ravi");
    const QString clerk = QStringLiteral("CLERK"), customer = QStringLiteral("Customer"),
                  add = QStringLiteral("Add");
    const struct
    {
        const char *stored;  // his row's position; null: his row deleted
        const char *refusal; // of a store's check; null: allowed
    } cases[] = {
        {"CLERK", "You are not allowed to add customers."},
        {"PACKER", nullptr},
        {"packer", nullptr},
        {"SUPER USER", nullptr},
        {"CASHIER", "Your position CASHIER no longer exists: ask the super user."},
        {nullptr, "Your user ravi no longer exists: ask the super user."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "his row deleted");
        // The row is built anew for each case, as the last one needs it gone.
        exec(QStringLiteral("DELETE FROM Users WHERE UserID = 5"));
        if (c.stored)
            exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition) VALUES (5, "
                                "'ravi', ?)"),
                 {QLatin1String(c.stored)});
        // The call passes CLERK each time, but the stored row decides: with PACKER stored, CLERK's
        // N no longer applies and the right is given.
        EXPECT_EQ(isAllowed(clerk, customer, add), c.refusal == nullptr);
        // A vanished position or user must read as N too, although no UserProfile row says so.
        // CASHIER read as given would be allowed, having no row.
        EXPECT_EQ(UserRight(clerk, customer, add).toString() == QLatin1String("N"),
                  c.refusal != nullptr);
        try {
            // Returns when the right is given and throws when it is not, so the next line is
            // reached just in the allowed cases.
            checkRight(CompanyDb(), clerk, customer, add);
            EXPECT_EQ(c.refusal, nullptr);
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, QLatin1String(c.refusal ? c.refusal : "(allowed)"));
        }
        // Another position is read as it is given.
        EXPECT_TRUE(isAllowed(QStringLiteral("PACKER"), customer, add));
    }
    // The last case deleted the user's row, which no longer matters: CLERK's own profile answers,
    // N for Add and Null for Modify.
    CurrentUserID = 0; // nobody signed in: the position as given
    EXPECT_FALSE(isAllowed(clerk, customer, add));
    EXPECT_TRUE(isAllowed(clerk, customer, QStringLiteral("Modify")));
    // Cleared so that later tests in the same process do not run with ravi signed in.
    CurrentUserPosition.clear();
    CurrentUserName.clear();
}

TEST_F(Lookups, NextKeysAndFields)
{
    // An empty table starts at 1.
    EXPECT_EQ(NextAccountID(), 1);
    for (int id : {1, 2, 7})
        exec(QStringLiteral(
                 "INSERT INTO Account (AccountID, AccountName, Email) VALUES (?, ?, NULL)"),
             {id, QStringLiteral("Name %1").arg(id)});
    // One past the highest key: 1, 2 and 7 give 8, and the gap from 3 to 6 is not filled.
    EXPECT_EQ(NextAccountID(), 8);
    EXPECT_EQ(NextId(QStringLiteral("Users"), QStringLiteral("UserID")), 1);
    EXPECT_EQ(AccountField(7, QStringLiteral("AccountName")).toString(), QStringLiteral("Name 7"));
    EXPECT_EQ(AccountField(99, QStringLiteral("AccountName")).toString(), QString());
    EXPECT_EQ(AccountField(1, QStringLiteral("Email")).toString(), QString());
    // A stored Null comes back from AccountField as an empty text that is not null, while
    // ItemField below passes the Null on.
    EXPECT_FALSE(AccountField(1, QStringLiteral("Email")).isNull());
    EXPECT_THROW(AccountField(1, QStringLiteral("Email; DROP TABLE Account")), db::DbError);
    EXPECT_EQ(CompanyField(QStringLiteral("CompanyName")).toString(), QString());

    exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES (1, "
                        "'Shirt', NULL, 3), (2, 'Tie', 'T', 1)"));
    EXPECT_TRUE(ItemField(1, QStringLiteral("ItemShortName")).isNull());
    EXPECT_EQ(ItemNameOf(2).toString(), QStringLiteral("Tie"));
    // A missing item throws error 3021, unlike AccountField, which gives an empty text for a
    // missing account.
    try {
        ItemNameOf(5);
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.number(), 3021);
    }
}

TEST_F(Lookups, TagsComeFromTheItemsCurrentCountAndJobNamesJoin)
{
    exec(QStringLiteral(
        "INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES (1, 'Shirt', 3), (2, 'Tie', 1)"));
    exec(QStringLiteral("INSERT INTO [Transaction] (TransactionID, VoucherID, ItemID, Qty) VALUES "
                        "(1, 10, 1, 2), (2, 10, 2, 1), (3, 10, 9, 5)"));
    // Quantity times tags per item: 2 x 3 for the shirts and 1 x 1 for the tie make 7. With 2 tags
    // per shirt it is 2 x 2 + 1 = 5, so the count is worked out when asked.
    EXPECT_EQ(TagCount(10), 7.0);
    exec(QStringLiteral("UPDATE Items SET NoOfTags = 2 WHERE ItemID = 1"));
    EXPECT_EQ(TagCount(10), 5.0);

    exec(QStringLiteral("INSERT INTO Details (VoucherID, TransactionID, JobName) VALUES (10, 1, "
                        "'Wash'), (10, 1, 'Press')"));
    EXPECT_EQ(JobNamesOf(10, 1), QStringLiteral("Wash, Press"));
    // A line without jobs gives an empty text.
    EXPECT_EQ(JobNamesOf(10, 2), QString());
}

TEST(Passwords, HashesMatchRegardlessOfCaseAndPlainTextIsReplaced)
{
    const QString h = hashPassword(QStringLiteral("Secret1"));
    EXPECT_TRUE(isPasswordHash(h));
    EXPECT_FALSE(h.contains(QStringLiteral("Secret1"), Qt::CaseInsensitive));
    EXPECT_NE(h, hashPassword(QStringLiteral("Secret1"))); // salted
    EXPECT_TRUE(verifyPassword(QStringLiteral("sECRET1"), h));
    EXPECT_FALSE(verifyPassword(QStringLiteral("Secret2"), h));
    EXPECT_FALSE(verifyPassword(QString(), h));
    // A stored value that is not a hash is compared as plain text, again without regard to case.
    EXPECT_TRUE(verifyPassword(QStringLiteral("abc"), QStringLiteral("ABC")));
}

TEST_F(Lookups, APlainStoredPasswordIsHashedAtItsFirstMatch)
{
    exec(QStringLiteral(
        "INSERT INTO Users (UserID, UserName, Password) VALUES (1, 'ADMIN', 'pass')"));
    // A failed attempt must leave the stored text as it is; the replacement waits for a match.
    EXPECT_FALSE(checkUserPassword(CompanyDb(), 1, QStringLiteral("wrong")));
    EXPECT_EQ(CompanyDb().scalar(QStringLiteral("SELECT Password FROM Users")).toString(),
              QStringLiteral("pass"));
    EXPECT_TRUE(checkUserPassword(CompanyDb(), 1, QStringLiteral("PASS")));
    const QString stored =
        CompanyDb().scalar(QStringLiteral("SELECT Password FROM Users")).toString();
    EXPECT_TRUE(isPasswordHash(stored));
    // The hash was made when PASS was typed, and pass must still match it, so changing the stored
    // form locks nobody out over letter case.
    EXPECT_TRUE(checkUserPassword(CompanyDb(), 1, QStringLiteral("pass")));
}
