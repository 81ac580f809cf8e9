#include "MastersFixture.h"

#include "data/Globals.h"
#include "masters/AccountStore.h"
#include "masters/JobStore.h"
#include "masters/frmAccounts.h"
#include "masters/frmJob.h"
#include "platform/core/Refusal.h"
#include "platform/ui/WindowRegistry.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using MasterCodes = MastersTest;

namespace {

const QString CheckW = QStringLiteral("29ABCDE1234F1Z5 is not a GSTIN: its check character "
                                      "should be W.");
const QString Short = QStringLiteral("ABCDE1234F is not a GSTIN: a GSTIN has 15 characters.");

} // namespace

// A new customer's GSTIN is stored in capitals without blanks; one the tool refuses is refused
// by the save, naming it, the box keeping it and the focus; nothing is stored.
TEST_F(MasterCodes, ACustomersGstinIsStoredAsTheToolTakesItOrRefused)
{
    auto *w = show(new frmAccounts);
    const struct
    {
        const char *typed;
        const char *stored; // null: refused
        QString said;
    } cases[] = {
        {" 29abcde1234f1zw ", "29ABCDE1234F1ZW", "New Account has been Added."},
        {"27AAACR5055K1Z7", "27AAACR5055K1Z7", "New Account has been Added."},
        {"9917USA00001ON4", "9917USA00001ON4", "New Account has been Added."},
        {"", "", "New Account has been Added."},
        {"29ABCDE1234F1Z5", nullptr, CheckW},
        {" 29abcde1234f1z5 ", nullptr, CheckW},
        {"ABCDE1234F", nullptr, Short},
        {"29ABCDE1234F1ZW5", nullptr,
         "29ABCDE1234F1ZW5 is not a GSTIN: a GSTIN has 15 characters."},
    };
    int n = 0;
    bool adding = false; // a refused customer stays in the entry
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString name = QStringLiteral("Customer %1").arg(++n);
        test::DialogScript dialogs;
        if (!adding)
            w->cmdAdd_Click(); // New
        w->txtAccountName->setText(name);
        w->txtGSTNo->clear();
        QTest::keyClicks(w->txtGSTNo, QString::fromLatin1(c.typed));
        w->cmdAdd_Click(); // Save
        EXPECT_EQ(dialogs.texts(), QStringList{c.said});
        adding = !c.stored;
        if (c.stored) {
            EXPECT_EQ(value("SELECT OT21 FROM Account WHERE AccountName = ?", {name}).toString(),
                      QString::fromLatin1(c.stored));
            continue;
        }
        EXPECT_EQ(QApplication::focusWidget(), w->txtGSTNo);
        EXPECT_EQ(w->txtGSTNo->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(value("SELECT count(*) FROM Account WHERE AccountName = ?", {name}).toInt(), 0);
    }
}

// A customer stored with a GSTIN the tool refuses is saved again for another reason as it is;
// a GSTIN changed to another wrong one is refused, by the window and by the store.
TEST_F(MasterCodes, AStoredGstinIsNotCheckedAgainUnlessChanged)
{
    const qint64 id = addAccount("OLD GSTIN", "OT21", {"29abcde1234f1z5"});
    data::ModifyMode = 1;
    data::ModifyAccountID = id;
    auto *w = qobject_cast<frmAccounts *>(ui::createWindow("frmAccounts"));
    ASSERT_TRUE(w);
    show(w);
    w->txtMobile1->setText("9876543210");
    test::DialogScript dialogs;
    w->cmdUpdate_Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Account updated"}));
    EXPECT_EQ(
        value("SELECT Mobile1 || ' ' || OT21 FROM Account WHERE AccountID = ?", {id}).toString(),
        "9876543210 29ABCDE1234F1Z5");

    masters::AccountRecord a = *masters::loadAccount(id);
    a.gstNo = "ABCDE1234F";
    try {
        masters::updateAccount(test::FullRights, a);
        ADD_FAILURE() << "a PAN was stored as a GSTIN";
    } catch (const platform::Refusal &r) {
        EXPECT_EQ(r.text, Short);
    }
    a.accountName = "NEW";
    a.gstNo = "29ABCDE1234F1Z5";
    EXPECT_THROW(masters::addAccount(test::FullRights, a), platform::Refusal);
    EXPECT_EQ(value("SELECT OT21 FROM Account WHERE AccountID = ?", {id}).toString(),
              "29ABCDE1234F1Z5");
    EXPECT_EQ(value("SELECT count(*) FROM Account WHERE AccountName = 'NEW'").toInt(), 0);
}

// The job's HSN/SAC code is 4, 6 or 8 digits or empty; the window and the store refuse the
// rest, naming the caption, and write nothing. (Its rates are walked with the counter's Add.)
TEST_F(MasterCodes, AJobsHsnCodeIsOneTheToolTakes)
{
    auto *w = show(new frmJob);
    const struct
    {
        const char *hsn, *sgst, *cgst, *igst;
        const char *refusal; // empty: saved
    } cases[] = {
        {"9997", "9", "9", "18", ""},
        {"999712", "2.5", "2.5", "5", ""},
        {" 99971200 ", "9", "9", "0", ""},
        {"", "0", "0", "0", ""},
        {"998", "9", "9", "18",
         "998 is not an HSN or SAC code: HSN/SAC Code must have 4, 6 or 8 digits."},
        {"123456789", "9", "9", "18",
         "123456789 is not an HSN or SAC code: HSN/SAC Code must have 4, 6 or 8 digits."},
    };
    int saved = 0;
    bool adding = false; // a refused job stays in the entry
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.hsn) + " " + c.sgst + "/" + c.cgst + "/" + c.igst);
        test::DialogScript dialogs;
        if (!adding)
            w->cmdAdd_Click(); // New
        w->txtJobName->setText(QStringLiteral("Job %1").arg(saved));
        w->txtHSNCode->setText(QString::fromLatin1(c.hsn));
        w->txtSGSTPercentage->setText(QString::fromLatin1(c.sgst));
        w->txtCGSTPercentage->setText(QString::fromLatin1(c.cgst));
        w->txtIGSTPercentage->setText(QString::fromLatin1(c.igst));
        w->cmdAdd_Click(); // Save
        adding = *c.refusal != '\0';
        if (!*c.refusal) {
            EXPECT_EQ(dialogs.texts(), QStringList{"New Job has been Added."});
            EXPECT_EQ(value("SELECT OT3 FROM Job WHERE JobName = ?",
                            {QStringLiteral("Job %1").arg(saved)})
                          .toString(),
                      QString::fromLatin1(c.hsn).trimmed());
            ++saved;
            continue;
        }
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.refusal)});
        EXPECT_EQ(QApplication::focusWidget(), w->txtHSNCode);

        // The store, for a caller that skips the window.
        masters::JobRecord job;
        job.jobName = "Store";
        job.hsnCode = QString::fromLatin1(c.hsn);
        job.sgst = QString::fromLatin1(c.sgst).toDouble();
        job.cgst = QString::fromLatin1(c.cgst).toDouble();
        job.igst = QString::fromLatin1(c.igst).toDouble();
        EXPECT_THROW(masters::addJob(job), platform::Refusal);
    }
    EXPECT_EQ(value("SELECT count(*) FROM Job").toInt(), saved);
}
