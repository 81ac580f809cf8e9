#include "AdminFixture.h"

#include "admin/Positions.h"
#include "admin/Refusal.h"
#include "admin/Users.h"
#include "admin/frmUsers.h"
#include "data/Passwords.h"
#include "support/SelfProcess.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

class Users : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // The company's first user, as company creation leaves it.
        exec(QStringLiteral(
                 "INSERT INTO Users (UserID, UserName, UserFullName, UserPosition, Password) "
                 "VALUES (1, 'ADMIN', 'ADMIN', 'SUPER USER', ?)"),
             {data::hashPassword(QStringLiteral("admin pw"))});
        admin::addPosition(admin::SuperUserPosition, QStringLiteral("CLERK"), {});
        admin::addPosition(admin::SuperUserPosition, QStringLiteral("PACKER"), {});
    }
    QString stored(const QString &column, qint64 id)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Users WHERE UserID = ?").arg(column), {id})
            .toString();
    }
    bool signIn(qint64 id, const QString &typed)
    {
        return data::checkUserPassword(data::CompanyDb(), id, typed);
    }
    void search(frmUsers *w, const QString &name)
    {
        dialogs.answerText(name);
        w->cmdUpdate->click();
    }
    int users() { return scalar(QStringLiteral("SELECT count(*) FROM Users")).toInt(); }
};

TEST_F(Users, ANewUserIsStoredWithAHashedPasswordAndCanSignIn)
{
    Window<frmUsers> w;
    EXPECT_FALSE(w->fraUser->isEnabled());
    w->cmdAdd->click();
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Save"));
    EXPECT_FALSE(w->cmdUpdate->isEnabled());
    // Every position, and the administrator's own last.
    QStringList offered;
    for (int i = 0; i < w->cboPosition->count(); ++i)
        offered << w->cboPosition->itemText(i);
    EXPECT_EQ(offered, (QStringList{"CLERK", "PACKER", "SUPER USER"}));
    EXPECT_EQ(w->txtUserID->text(), QStringLiteral("2"));

    w->txtUserName->setText(QStringLiteral("Ravi's"));
    w->cboPosition->setCurrentIndex(1);
    w->txtPassword->setText(QStringLiteral("Se'cret 1"));
    w->cmdAdd->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("New user has been added."));
    EXPECT_TRUE(w.closed());

    EXPECT_EQ(stored("UserName", 2), QStringLiteral("Ravi's"));
    EXPECT_EQ(stored("UserFullName", 2), QStringLiteral("Ravi's"));
    EXPECT_EQ(stored("UserPosition", 2), QStringLiteral("PACKER"));
    EXPECT_TRUE(data::isPasswordHash(stored("Password", 2)));
    EXPECT_FALSE(stored("Password", 2).contains(QStringLiteral("cret"), Qt::CaseInsensitive));
    EXPECT_TRUE(signIn(2, QStringLiteral("se'CRET 1")));
    EXPECT_FALSE(signIn(2, QStringLiteral("Secret 1")));
}

TEST_F(Users, SavingIsRefusedWithoutEveryFieldOrUnderATakenName)
{
    Window<frmUsers> w;
    w->cmdAdd->click();
    w->txtUserName->setText(QStringLiteral("admin"));
    w->cmdAdd->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Fill up all the required fields."));
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("User's Information"));
    w->txtPassword->setText(QStringLiteral("x"));
    w->cmdAdd->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Username : admin already exists"));
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Save")); // the entry stays open
    EXPECT_EQ(users(), 1);

    // Esc asks before it drops the entry.
    dialogs.answer(ui::Answer::Yes);
    w->escapePressed();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Cancel operation?"));
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&New"));
    EXPECT_TRUE(w->cmdUpdate->isEnabled());
    w->escapePressed(); // nothing to cancel now
    EXPECT_EQ(dialogs.count(), 3);
}

// A user name is stored without the blanks typed at its ends, so the user signs in with the
// name as it is shown; blanks alone are no name, and a name that differs from a taken one only
// by them is taken, also one stored with them before.
TEST_F(Users, NamesAreStoredWithoutBlanksAtTheirEnds)
{
    const struct
    {
        const char *typed, *stored, *refusal;
    } cases[] = {
        {"  RAVI ", "RAVI", nullptr},
        {"ASHA\t", "ASHA", nullptr},
        {"   ", nullptr, "Fill up all the required fields."},
        {" admin ", nullptr, "Username : admin already exists"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Window<frmUsers> w;
        w->cmdAdd->click();
        w->txtUserName->setText(QLatin1String(c.typed));
        w->cboPosition->setCurrentIndex(0);
        w->txtPassword->setText(QStringLiteral("pw"));
        w->cmdAdd->click();
        if (c.stored) {
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("New user has been added."));
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = ?"),
                             {QLatin1String(c.stored)})
                          .toInt(),
                      1);
        } else {
            EXPECT_EQ(dialogs.lastText(), QLatin1String(c.refusal));
        }
    }
    EXPECT_EQ(users(), 3);

    const qint64 ravi =
        scalar(QStringLiteral("SELECT UserID FROM Users WHERE UserName = 'RAVI'")).toLongLong();
    admin::updateUser(admin::SuperUserPosition, ravi, QStringLiteral("RAVI"),
                      QStringLiteral(" RAVI K  "), QStringLiteral("CLERK"), QString());
    EXPECT_EQ(stored("UserName", ravi), QStringLiteral("RAVI K"));
    exec(QStringLiteral("UPDATE Users SET UserName = 'ASHA  ' WHERE UserName = 'ASHA'"));
    EXPECT_THROW(admin::addUser(test::FullRights, QStringLiteral("asha"), QStringLiteral("CLERK"),
                                QStringLiteral("pw")),
                 admin::Refusal);
    EXPECT_EQ(users(), 3);
}

TEST_F(Users, WithoutAPositionToGiveNoUserIsMade)
{
    data::CurrentUserPosition = QStringLiteral("CLERK");
    exec(QStringLiteral("DELETE FROM Position"));
    Window<frmUsers> w;
    w->cmdAdd->click();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("No Position has been created. Create a Position first."));
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraUser->isEnabled());
    EXPECT_THROW(
        admin::addUser(test::FullRights, QStringLiteral("RAVI"), QString(), QStringLiteral("pw")),
        admin::Refusal);
    EXPECT_EQ(users(), 1);
    // Only the administrator may hand out the administrator's position.
    EXPECT_EQ(admin::positionChoices(QStringLiteral("CLERK")), QStringList());
    EXPECT_EQ(admin::positionChoices(QStringLiteral("Super User")), QStringList());
}

TEST_F(Users, UpdateKeepsTheStoredPasswordUnlessANewOneIsTyped)
{
    const qint64 id = admin::addUser(test::FullRights, QStringLiteral("RAVI"),
                                     QStringLiteral("CLERK"), QStringLiteral("first"));
    const QString firstHash = stored("Password", id);
    Window<frmUsers> w;
    search(w.get(), QStringLiteral("ravi"));
    EXPECT_EQ(w->cmdUpdate->text(), QStringLiteral("&Update"));
    EXPECT_EQ(w->txtUserName->text(), QStringLiteral("RAVI"));
    EXPECT_EQ(w->cboPosition->currentText(), QStringLiteral("CLERK"));
    EXPECT_EQ(w->txtPassword->text(), QString()); // never loaded back

    w->cboPosition->setCurrentText(QStringLiteral("PACKER"));
    w->cmdUpdate->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("User updated"));
    EXPECT_EQ(stored("UserPosition", id), QStringLiteral("PACKER"));
    EXPECT_EQ(stored("Password", id), firstHash);
    EXPECT_TRUE(signIn(id, QStringLiteral("first")));
    EXPECT_EQ(w->cmdUpdate->text(), QStringLiteral("&Search"));

    search(w.get(), QStringLiteral("RAVI"));
    w->txtUserName->setText(QStringLiteral("Ravi K"));
    w->txtPassword->setText(QStringLiteral("second"));
    w->cmdUpdate->click();
    EXPECT_EQ(stored("UserName", id), QStringLiteral("Ravi K"));
    EXPECT_EQ(stored("UserFullName", id), QStringLiteral("Ravi K"));
    EXPECT_TRUE(data::isPasswordHash(stored("Password", id)));
    EXPECT_TRUE(signIn(id, QStringLiteral("second")));
    EXPECT_FALSE(signIn(id, QStringLiteral("first")));
}

TEST_F(Users, RenamesToATakenNameAndDemotingTheLastAdministratorAreRefused)
{
    const qint64 id = admin::addUser(test::FullRights, QStringLiteral("RAVI"),
                                     QStringLiteral("CLERK"), QStringLiteral("pw"));
    Window<frmUsers> w;
    search(w.get(), QStringLiteral("RAVI"));
    w->txtUserName->setText(QStringLiteral("Admin"));
    w->cmdUpdate->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("User Name: Admin already exists!"));
    w->txtUserName->setText(QStringLiteral("ravi")); // only the case differs: still taken
    w->cmdUpdate->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("User Name: ravi already exists!"));
    EXPECT_EQ(w->cmdUpdate->text(), QStringLiteral("&Update")); // still open
    EXPECT_EQ(stored("UserName", id), QStringLiteral("RAVI"));

    EXPECT_THROW(admin::updateUser(admin::SuperUserPosition, 1, QStringLiteral("ADMIN"),
                                   QStringLiteral("ADMIN"), QStringLiteral("CLERK"), QString()),
                 admin::Refusal);
    EXPECT_EQ(stored("UserPosition", 1), QStringLiteral("SUPER USER"));
}

TEST_F(Users, DeletionKeepsAUserTheAdministratorAndTheOneSignedIn)
{
    data::CurrentUserName = QStringLiteral("admin");
    Window<frmUsers> w;
    search(w.get(), QStringLiteral("ADMIN"));
    w->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("One User must be available to operate the software"));

    const qint64 clerk = admin::addUser(test::FullRights, QStringLiteral("RAVI"),
                                        QStringLiteral("CLERK"), QStringLiteral("pw"));
    w->cmdDelete->click(); // the signed-in user
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("signed in")));
    data::CurrentUserName = QStringLiteral("RAVI");
    w->cmdDelete->click(); // the last administrator
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("last SUPER USER")));
    EXPECT_EQ(users(), 2);
    EXPECT_THROW(admin::deleteUser(test::FullRights, 1), admin::Refusal);

    // A second administrator may go, after the question, which shows no trace of a password.
    const qint64 second = admin::addUser(admin::SuperUserPosition, QStringLiteral("OWNER"),
                                         QStringLiteral("SUPER USER"), QStringLiteral("pw"));
    w->cmdClose->click();
    Window<frmUsers> again;
    search(again.get(), QStringLiteral("owner"));
    again->txtUserName->setText(QStringLiteral("RAVI")); // Delete acts on the user opened
    dialogs.answer(ui::Answer::No);
    again->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("User Name: OWNER\nAre you sure you want to Delete this user?"));
    EXPECT_EQ(users(), 3);
    dialogs.answer(ui::Answer::Yes);
    again->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("User Deleted."));
    EXPECT_EQ(stored("UserName", clerk), QStringLiteral("RAVI"));
    EXPECT_EQ(stored("UserName", second), QString());
    for (const QString &text : dialogs.texts())
        EXPECT_FALSE(text.contains(QLatin1Char('*'))) << text.toStdString();
}

TEST_F(Users, AClerkOpensOnlyUsersOfTheSamePositionAndRightsBindTheCommands)
{
    admin::addUser(test::FullRights, QStringLiteral("RAVI"), QStringLiteral("CLERK"),
                   QStringLiteral("pw"));
    admin::addUser(test::FullRights, QStringLiteral("ASHA"), QStringLiteral("PACKER"),
                   QStringLiteral("pw"));
    data::CurrentUserPosition = QStringLiteral("CLERK");
    exec(QStringLiteral("UPDATE UserProfile SET [Add] = 'N', [Delete] = 'N' "
                        "WHERE Position = 'CLERK' AND Entry = 'User'"));
    Window<frmUsers> w;
    EXPECT_TRUE(w->cmdAdd->isHidden());
    EXPECT_FALSE(w->cmdUpdate->isHidden());
    EXPECT_TRUE(w->cmdDelete->isHidden());

    search(w.get(), QStringLiteral("ASHA"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Rights"));
    EXPECT_EQ(w->txtUserName->text(), QString());
    search(w.get(), QStringLiteral("nobody"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("User Name: nobody not found!"));
    search(w.get(), QStringLiteral("RAVI"));
    EXPECT_EQ(w->txtUserName->text(), QStringLiteral("RAVI"));

    // A hidden command refuses when it is reached all the same.
    w->cmdDelete_Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Rights"));
    w->cmdAdd_Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Rights"));
    EXPECT_EQ(users(), 3);
}

// The other counter: deletes the position it is told, and says so.
TEST(UsersCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by the users window's test of a position gone";
    for (QString name = test::SelfProcess::listen(); !name.isEmpty();
         name = test::SelfProcess::listen()) {
        const qint64 id =
            data::CompanyDb()
                .scalar(QStringLiteral("SELECT PositionID FROM Position WHERE PositionName = ?"),
                        {name})
                .toLongLong();
        admin::deletePosition(admin::SuperUserPosition, id);
        test::SelfProcess::say(QStringLiteral("deleted"), name);
    }
    data::CloseAllDatabases();
}

// A position chosen in the users window and deleted by another counter before Save: the new
// user, or the user opened and given it, is refused naming the position, nothing stored, the
// entry left open to choose again; "SUPER USER" needs no row.
TEST_F(Users, APositionDeletedByAnotherCounterBeforeSaveIsRefusedNamingIt)
{
    admin::addPosition(admin::SuperUserPosition, QStringLiteral("IRONER"), {});
    admin::addUser(test::FullRights, QStringLiteral("MEERA"), QStringLiteral("CLERK"),
                   QStringLiteral("pw"));
    test::SelfProcess other(QStringLiteral("UsersCounter.Run"),
                            test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    const auto chosen = [](frmUsers *w, const QString &position) {
        w->cboPosition->setCurrentIndex(w->cboPosition->findText(position));
        ASSERT_EQ(w->cboPosition->currentText(), position);
    };
    const struct
    {
        const char *what;
        QString position;
        std::function<QPushButton *(frmUsers *)> typed;
    } cases[] = {
        {"a new user", QStringLiteral("PACKER"),
         [&](frmUsers *w) {
             w->cmdAdd->click();
             w->txtUserName->setText(QStringLiteral("Ravi"));
             w->txtPassword->setText(QStringLiteral("pw"));
             chosen(w, QStringLiteral("PACKER"));
             return w->cmdAdd;
         }},
        {"a user opened", QStringLiteral("IRONER"),
         [&](frmUsers *w) {
             search(w, QStringLiteral("MEERA"));
             chosen(w, QStringLiteral("IRONER"));
             return w->cmdUpdate;
         }},
    };
    for (const auto &c : cases) {
        Window<frmUsers> w;
        QPushButton *save = c.typed(w.get());
        const QString before = scalar(QStringLiteral("SELECT group_concat(UserName || ':' || "
                                                     "UserPosition, ',') FROM Users"))
                                   .toString();
        other.send(c.position);
        EXPECT_EQ(other.waitFor(QStringLiteral("deleted")), c.position) << c.what;
        save->click();
        EXPECT_EQ(dialogs.lastText(),
                  c.position +
                      QStringLiteral(" is no longer a position: choose the position again."))
            << c.what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(UserName || ':' || UserPosition, ',') "
                                        "FROM Users"))
                      .toString(),
                  before)
            << c.what;
        EXPECT_FALSE(w.closed()) << c.what;
        // The list is read again: the position gone is no longer offered, nor chosen, and
        // Update asks for one rather than storing another.
        EXPECT_EQ(w->cboPosition->findText(c.position), -1) << c.what;
        EXPECT_EQ(w->cboPosition->currentIndex(), -1) << c.what;
        save->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Choose the position again.")) << c.what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(UserName || ':' || UserPosition, ',') "
                                        "FROM Users"))
                      .toString(),
                  before)
            << c.what;
    }
    EXPECT_TRUE(other.finish());
    // The administrator's position is there without a row.
    EXPECT_NO_THROW(admin::addUser(admin::SuperUserPosition, QStringLiteral("BOSS"),
                                   admin::SuperUserPosition, QStringLiteral("pw")));
}

// A user opened in the window shows the position he is stored with, as the list spells it
// (positions match without regard to letter case); one whose position is no longer listed opens
// with none chosen, and Update asks for one instead of giving him the list's first: his rights
// change only by a choice.
TEST_F(Users, AUserOpensOnHisStoredPositionOrOnNoneWhenItIsNoLongerListed)
{
    const qint64 id = admin::addUser(test::FullRights, QStringLiteral("RAVI"),
                                     QStringLiteral("PACKER"), QStringLiteral("pw"));
    const struct
    {
        const char *stored, *shown; // shown: null for none chosen
    } cases[] = {
        {"PACKER", "PACKER"}, {"packer", "PACKER"},
        {"Clerk", "CLERK"},   {"CASHIER", nullptr}, // deleted, or never made in this company
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        exec(QStringLiteral("UPDATE Users SET UserPosition = ? WHERE UserID = ?"),
             {QLatin1String(c.stored), id});
        Window<frmUsers> w;
        search(w.get(), QStringLiteral("RAVI"));
        ASSERT_EQ(w->cmdUpdate->text(), QStringLiteral("&Update"));
        w->cmdUpdate->click();
        if (c.shown) {
            EXPECT_EQ(w->cboPosition->currentText(), QLatin1String(c.shown));
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("User updated"));
            EXPECT_EQ(stored("UserPosition", id), QLatin1String(c.shown));
            continue;
        }
        EXPECT_EQ(w->cboPosition->currentIndex(), -1);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Choose the position again."));
        EXPECT_EQ(stored("UserPosition", id), QLatin1String(c.stored));
        EXPECT_EQ(w->cmdUpdate->text(), QStringLiteral("&Update")); // still open
        w->cboPosition->setCurrentIndex(w->cboPosition->findText(QStringLiteral("CLERK")));
        w->cmdUpdate->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("User updated"));
        EXPECT_EQ(stored("UserPosition", id), QStringLiteral("CLERK"));
    }
}

// "SUPER USER" is offered to give only by a super user, as he is stored when the list is read: a
// super user moved to another position while signed in is offered the positions alone.
TEST_F(Users, SuperUserIsOfferedByThePositionTheSignedInUserHoldsNow)
{
    data::CurrentUserID = 1;
    data::CurrentUserName = QStringLiteral("ADMIN");
    const auto offered = [] {
        Window<frmUsers> w;
        w->cmdAdd->click();
        QStringList names;
        for (int i = 0; i < w->cboPosition->count(); ++i)
            names << w->cboPosition->itemText(i);
        return names;
    };
    EXPECT_EQ(offered(), (QStringList{"CLERK", "PACKER", "SUPER USER"}));
    exec(QStringLiteral("UPDATE Users SET UserPosition = 'CLERK' WHERE UserID = 1"));
    EXPECT_EQ(offered(), (QStringList{"CLERK", "PACKER"}));
}

// Giving "SUPER USER" or taking it away is the super user's, as he is stored when the store asks:
// a clerk with every right on users, or a super user moved to CLERK since he signed in, is refused
// "No Rights" and nothing is stored; a clerk made super user since may. Other work on users is
// theirs alike.
TEST_F(Users, OnlyAUserStoredOnSuperUserNowGivesSuperUserOrTakesItAway)
{
    const struct
    {
        const char *what, *signedInOn, *storedOn;
        bool superUser; // stored on SUPER USER now
    } standings[] = {
        {"a clerk with every right on users", "CLERK", "CLERK", false},
        {"a super user moved to CLERK", "SUPER USER", "CLERK", false},
        {"a clerk moved to SUPER USER", "CLERK", "SUPER USER", true},
        {"a super user", "SUPER USER", "SUPER USER", true},
    };
    // RAVI (6) a clerk, OWNER (7) a second super user.
    const struct
    {
        const char *what;
        bool givesOrTakes;
        std::function<void(const QString &)> store;
    } work[] = {
        {"a user added on SUPER USER", true,
         [](const QString &p) {
             admin::addUser(p, QStringLiteral("MEERA"), admin::SuperUserPosition,
                            QStringLiteral("pw"));
         }},
        {"a clerk moved to SUPER USER", true,
         [](const QString &p) {
             admin::updateUser(p, 6, QStringLiteral("RAVI"), QStringLiteral("RAVI"),
                               admin::SuperUserPosition, QString());
         }},
        {"a super user moved to PACKER", true,
         [](const QString &p) {
             admin::updateUser(p, 7, QStringLiteral("OWNER"), QStringLiteral("OWNER"),
                               QStringLiteral("PACKER"), QString());
         }},
        {"a user added on PACKER", false,
         [](const QString &p) {
             admin::addUser(p, QStringLiteral("MEERA"), QStringLiteral("PACKER"),
                            QStringLiteral("pw"));
         }},
        // a user not of the clerk's position: only a super user reaches him
        {"a super user given a new password", true,
         [](const QString &p) {
             admin::updateUser(p, 7, QStringLiteral("OWNER"), QStringLiteral("OWNER"),
                               admin::SuperUserPosition, QStringLiteral("new"));
         }},
    };
    const auto everyUser = [this] {
        return scalar(QStringLiteral("SELECT group_concat(UserID || ':' || UserName || ':' || "
                                     "UserPosition || ':' || Password, ',') FROM Users"))
            .toString();
    };
    for (const auto &c : standings)
        for (const auto &w : work) {
            const std::string what = w.what + std::string(", by ") + c.what;
            exec(QStringLiteral("DELETE FROM Users WHERE UserID <> 1"));
            exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, UserPosition, "
                                "Password) VALUES (5, 'BOSS', 'BOSS', ?, 'x'), "
                                "(6, 'RAVI', 'RAVI', 'CLERK', 'x'), "
                                "(7, 'OWNER', 'OWNER', 'SUPER USER', 'x')"),
                 {QLatin1String(c.storedOn)});
            data::CurrentUserID = 5;
            data::CurrentUserName = QStringLiteral("BOSS");
            data::CurrentUserPosition = QLatin1String(c.signedInOn);
            const QString before = everyUser();
            try {
                w.store(data::CurrentUserPosition);
                EXPECT_TRUE(c.superUser || !w.givesOrTakes) << what << ": stored";
            } catch (const admin::Refusal &r) {
                EXPECT_FALSE(c.superUser || !w.givesOrTakes)
                    << what << ": " << r.text.toStdString();
                EXPECT_EQ(r.text, QStringLiteral("No Rights")) << what;
                EXPECT_EQ(everyUser(), before) << what;
            }
        }
}

// A clerk opens users of his own position only, a super user any: by the position he is stored
// with when he searches, whatever he signed in on.
TEST_F(Users, SearchOpensUsersByThePositionTheSignedInUserHoldsNow)
{
    admin::addUser(admin::SuperUserPosition, QStringLiteral("RAVI"), QStringLiteral("CLERK"),
                   QStringLiteral("pw"));
    admin::addUser(admin::SuperUserPosition, QStringLiteral("ASHA"), QStringLiteral("PACKER"),
                   QStringLiteral("pw"));
    const struct
    {
        const char *what, *signedInOn, *storedOn;
        QStringList opens; // of RAVI, ASHA and ADMIN
    } cases[] = {
        {"a super user moved to CLERK", "SUPER USER", "CLERK", {"RAVI"}},
        {"a clerk moved to SUPER USER", "CLERK", "SUPER USER", {"RAVI", "ASHA", "ADMIN"}},
        {"a clerk moved to PACKER", "CLERK", "PACKER", {"ASHA"}},
    };
    for (const auto &c : cases) {
        exec(QStringLiteral("DELETE FROM Users WHERE UserID = 9"));
        exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, UserPosition) "
                            "VALUES (9, 'BOSS', 'BOSS', ?)"),
             {QLatin1String(c.storedOn)});
        data::CurrentUserID = 9;
        data::CurrentUserName = QStringLiteral("BOSS");
        data::CurrentUserPosition = QLatin1String(c.signedInOn);
        for (const QString name : {"RAVI", "ASHA", "ADMIN"}) {
            const std::string what = c.what + std::string(", searching ") + name.toStdString();
            Window<frmUsers> w;
            search(w.get(), name);
            if (c.opens.contains(name)) {
                EXPECT_EQ(w->txtUserName->text(), name) << what;
                EXPECT_EQ(w->cmdUpdate->text(), QStringLiteral("&Update")) << what;
            } else {
                EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Rights")) << what;
                EXPECT_EQ(w->txtUserName->text(), QString()) << what;
            }
        }
    }
}

// A clerk not stored on SUPER USER changes, renames, sets the password of or deletes only the
// users stored on his own position as they stand at the store: a user another counter made a
// super user or moved to another position meanwhile is refused, and so is every user of his old
// position once he himself was moved; a super user reaches every user. "No Rights", nothing
// changed.
TEST_F(Users, AClerkChangesOnlyTheUsersStoredOnHisOwnPositionNow)
{
    const struct
    {
        const char *what, *clerkOn, *userOn;
        bool allowed;
    } standings[] = {
        {"a user of his position", "CLERK", "CLERK", true},
        {"a user made a super user meanwhile", "CLERK", "SUPER USER", false},
        {"a user moved to PACKER meanwhile", "CLERK", "PACKER", false},
        {"a user of his old position, he moved to PACKER", "PACKER", "CLERK", false},
        {"a user of the position he was moved to", "PACKER", "PACKER", true},
        {"any user, he made a super user", "SUPER USER", "PACKER", true},
    };
    // MOHAN (6) as the clerk opened him, stored on his position.
    const struct
    {
        const char *what;
        std::function<void(const QString &, const QString &)> store;
    } work[] = {
        {"deleted",
         [](const QString &signedIn, const QString &) { admin::deleteUser(signedIn, 6); }},
        {"renamed",
         [](const QString &signedIn, const QString &position) {
             admin::updateUser(signedIn, 6, QStringLiteral("MOHAN"), QStringLiteral("MOHAN R"),
                               position, QString());
         }},
        {"given a password",
         [](const QString &signedIn, const QString &position) {
             admin::updateUser(signedIn, 6, QStringLiteral("MOHAN"), QStringLiteral("MOHAN"),
                               position, QStringLiteral("new pw"));
         }},
    };
    const auto everyUser = [this] {
        return scalar(QStringLiteral("SELECT group_concat(UserID || ':' || UserName || ':' || "
                                     "UserPosition || ':' || Password, ',') FROM Users"))
            .toString();
    };
    for (const auto &s : standings)
        for (const auto &w : work) {
            const std::string what = std::string(s.what) + ", " + w.what;
            exec(QStringLiteral("DELETE FROM Users WHERE UserID <> 1"));
            exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, UserPosition, "
                                "Password) VALUES (5, 'RAVI', 'RAVI', ?, 'x'), "
                                "(6, 'MOHAN', 'MOHAN', ?, 'x')"),
                 {QLatin1String(s.clerkOn), QLatin1String(s.userOn)});
            data::CurrentUserID = 5;
            data::CurrentUserName = QStringLiteral("RAVI");
            data::CurrentUserPosition = QStringLiteral("CLERK"); // as he signed in
            const QString before = everyUser();
            try {
                w.store(data::CurrentUserPosition, QLatin1String(s.userOn));
                EXPECT_TRUE(s.allowed) << what << ": stored";
                EXPECT_NE(everyUser(), before) << what;
            } catch (const admin::Refusal &r) {
                EXPECT_FALSE(s.allowed) << what << ": " << r.text.toStdString();
                EXPECT_EQ(r.text, QStringLiteral("No Rights")) << what;
                EXPECT_EQ(everyUser(), before) << what;
            }
        }
    data::CurrentUserID = 0;
    data::CurrentUserName.clear();
}
