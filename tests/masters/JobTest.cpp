/*
 * Checks the job master: how names are recased, how a job is stored and opened again, which tax
 * percentages are refused, how a renamed job reaches the tables that copy its names, and when a
 * job may be deleted. Most tests work through the window: openRow loads a job from the list into
 * the boxes, a click handler acts on it, and the tables are then read back. The percentage rules
 * are also checked on the store alone, for callers that do without the window. The list is sorted
 * by name, so the row numbers used here depend on the names each test adds.
 */
#include "MastersFixture.h"

#include "masters/JobStore.h"
#include "masters/MastersText.h"
#include "masters/frmJob.h"
#include "platform/core/Refusal.h"
#include "support/OldDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using Jobs = MastersTest;

namespace {

// Selects the row first, because the double-click handler takes no argument and has to work on the
// current row.
void openRow(frmJob *w, int row)
{
    w->lv1->setCurrentItem(w->lv1->topLevelItem(row));
    w->lv1_DblClick();
}

} // namespace

TEST(JobNames, TakeProperCaseOnEnterUnlessTypedInCapitals)
{
    // The two lists pair up by position. A name without small letters, such as "2 PIECE", stays as
    // typed, while the mixed "Silk SAREE" is recased throughout. Outer spaces are dropped and
    // inner ones kept, so "  steam   press " becomes "Steam   Press".
    const QStringList typed{"dry clean", "dRY cLEAN",  "  steam   press ", "DRY CLEAN",
                            "2 PIECE",   "silk saree", "Silk SAREE"};
    const QStringList shown{"Dry Clean", "Dry Clean",  "Steam   Press", "DRY CLEAN",
                            "2 PIECE",   "Silk Saree", "Silk Saree"};
    for (int i = 0; i < typed.size(); ++i)
        EXPECT_EQ(masters::masterNameOnEnter(typed[i]), shown[i]) << typed[i].toStdString();
}

TEST_F(Jobs, AJobIsSavedWithItsRatesAndOpenedAgain)
{
    auto *w = show(new frmJob);
    test::DialogScript dialogs;
    w->cmdAdd_Click();
    QTest::keyClicks(w->txtJobName, "dry clean");
    // Return does two things here: it recases the name and moves the focus on to the short name.
    QTest::keyClick(w->txtJobName, Qt::Key_Return);
    EXPECT_EQ(w->txtJobName->text(), "Dry Clean");
    EXPECT_EQ(QApplication::focusWidget(), w->txtJobShortName);
    w->txtJobShortName->setText("DC");
    w->txtHSNCode->setText("999701");
    w->txtSGSTPercentage->setText("2.5");
    w->txtCGSTPercentage->setText("2.5");
    w->chkPrintJobName->setChecked(true);
    w->cmdAdd_Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"New Job has been Added."}));
    EXPECT_EQ(w->lv1->topLevelItemCount(), 1);

    const db::Recordset rs = db().query("SELECT * FROM Job");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.id("JobID"), 1);
    EXPECT_EQ(rs.text("JobName"), "Dry Clean");
    // The window's fields land in generic columns: the HSN code in OT3, the print flag in OT1 as
    // "Y", and the percentages in ON1 to ON4. The two percentages left empty are stored as 0.
    EXPECT_EQ(rs.text("OT3"), "999701");
    EXPECT_EQ(rs.text("OT1"), "Y");
    EXPECT_DOUBLE_EQ(rs.number("ON1"), 2.5);
    EXPECT_DOUBLE_EQ(rs.number("ON2"), 2.5);
    EXPECT_DOUBLE_EQ(rs.number("ON3"), 0);
    EXPECT_DOUBLE_EQ(rs.number("ON4"), 0);

    openRow(w, 0);
    EXPECT_EQ(w->txtSGSTPercentage->text(), "2.5");
    EXPECT_EQ(w->txtCGSTPercentage->text(), "2.5");
    // An empty percentage was stored as 0 and so comes back as "0". A Null in the column would
    // show as an empty box instead.
    EXPECT_EQ(w->txtIGSTPercentage->text(), "0");
    EXPECT_TRUE(w->chkPrintJobName->isChecked());
    EXPECT_EQ(w->cmdClose->text(), "&Cancel");

    // The job master asks nothing before it closes.
    w->cmdClose_Click();
    // A window closed with deleteLater exists until its deferred delete event is handled. Sending
    // those events now makes the search for open windows reliable.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openWindows<frmJob>().isEmpty());
    // Still just the message from the save, so closing asked nothing.
    EXPECT_EQ(dialogs.count(), 1);
}

// A tax percentage is a plain number from 0 to 100: anything else is refused by its caption
// with the focus on its box, and the store refuses it too; nothing is written.
TEST_F(Jobs, ATaxPercentageOutsideZeroToHundredIsRefusedByName)
{
    auto *w = show(new frmJob);
    // The cases cover both ends of the range and text that is not a plain number. "1e3" and
    // "9.5.1" are refused as well as "5%", and "100.01" shows that the upper limit is exact.
    const struct
    {
        QLineEdit *box;
        const char *typed;
        const char *caption;
    } cases[] = {
        {w->txtSGSTPercentage, "-9", "SGST %"},
        {w->txtSGSTPercentage, "900", "SGST %"},
        {w->txtCGSTPercentage, "1e3", "CGST %"},
        {w->txtIGSTPercentage, "9.5.1", "IGST %"},
        {w->txtIGSTPercentage, "5%", "IGST %"},
        {w->txtAdditionalTaxPercentage, "100.01", "Addl Tax %"},
    };
    w->cmdAdd_Click();
    // A valid name, so that the percentage is the one thing a save can object to. The entry stays
    // open through all the cases because each save is refused.
    w->txtJobName->setText("Wash");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        test::DialogScript dialogs;
        c.box->setText(QString::fromLatin1(c.typed));
        w->cmdAdd_Click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("%1 must be a number from 0 to 100.")
                                                   .arg(QLatin1String(c.caption))});
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        // Empties the box again; otherwise the next case could be refused for this value and name
        // the wrong caption.
        c.box->clear();
    }
    EXPECT_EQ(value("SELECT count(*) FROM Job").toInt(), 0);

    // The store, for a caller that skips the window, by the same names.
    const struct
    {
        // A pointer to member lets one loop set each of the four rates in turn and match it with
        // its caption.
        double masters::JobRecord::*rate;
        const char *caption;
    } rates[] = {{&masters::JobRecord::sgst, "SGST %"},
                 {&masters::JobRecord::cgst, "CGST %"},
                 {&masters::JobRecord::igst, "IGST %"},
                 {&masters::JobRecord::additionalTax, "Addl Tax %"}};
    for (const auto &r : rates) {
        for (const double outside : {100.5, -1.0}) {
            // A new record for each value, so that no earlier bad rate is left in it to cause the
            // refusal.
            masters::JobRecord job;
            job.jobName = "Wash";
            job.*r.rate = outside;
            try {
                masters::addJob(job);
                ADD_FAILURE() << r.caption << " " << outside << " was stored";
            } catch (const platform::Refusal &refusal) {
                EXPECT_EQ(refusal.text, QStringLiteral("%1 must be a number from 0 to 100.")
                                            .arg(QLatin1String(r.caption)));
            }
        }
    }
    // The cess, outside the rates the return takes, is any from 0 to 100.
    masters::JobRecord job;
    job.jobName = "Wash";
    job.additionalTax = 90.5;
    // The id returned has to be kept in the record, because the update below needs it to find the
    // stored job.
    job.jobId = masters::addJob(job);
    job.additionalTax = 100.5;
    EXPECT_THROW(masters::updateJob(job), platform::Refusal);
    // The refused update must leave the first value, 90.5, in place.
    EXPECT_EQ(value("SELECT count(*) FROM Job WHERE ON4 = 90.5").toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM Job").toInt(), 1);
}

TEST_F(Jobs, AnUpdateCarriesTheNamesIntoTheRateCardAndTheOrderLines)
{
    const qint64 wash = addJob("Wash", "W");
    const qint64 press = addJob("Press", "P");
    const qint64 item = addItem("Shirt");
    addRate(1, item, wash, 20);
    addRate(2, item, press, 10);
    db().execute("INSERT INTO Details (VoucherID, ItemID, JobID, JobName, JobShortName) VALUES (1, "
                 "?, ?, 'Wash', 'W')",
                 {item, wash});
    // Puts a Null where the window itself would store 0, to check how such a row is shown.
    db().execute("UPDATE Job SET ON1 = NULL WHERE JobID = ?", {wash});

    auto *w = show(new frmJob);
    openRow(w, 1); // by name: Press, Wash
    ASSERT_EQ(w->txtJobName->text(), "Wash");
    EXPECT_TRUE(w->txtSGSTPercentage->text().isEmpty()); // Null shows empty
    // An apostrophe, an ampersand, LIKE wildcards and Devanagari letters: a name pasted into the
    // SQL text would break on the apostrophe.
    const QString name = QStringLiteral("Wash & 'Fold' 50%_ धुलाई");
    w->txtJobName->setText(name);
    w->txtJobShortName->setText("W'F");
    test::DialogScript dialogs;
    w->cmdUpdate_Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Job Updated"}));
    EXPECT_EQ(value("SELECT JobName FROM Job WHERE JobID = ?", {wash}).toString(), name);
    EXPECT_EQ(value("SELECT JobName || '/' || JobShortName FROM JobRate WHERE JobID = ?", {wash})
                  .toString(),
              name + "/W'F");
    EXPECT_EQ(value("SELECT JobName || '/' || JobShortName FROM Details WHERE JobID = ?", {wash})
                  .toString(),
              name + "/W'F");
    // The copying goes by job id, so the other job on the same item's card keeps its name.
    EXPECT_EQ(value("SELECT JobName FROM JobRate WHERE JobID = ?", {press}).toString(), "Press");

    // A failing copy leaves the job and the rate card as they were.
    test::dropColumns(db(), "Details", {"JobShortName"});
    openRow(w, 0);
    ASSERT_EQ(w->txtJobName->text(), "Press");
    w->txtJobName->setText("Steam Press");
    w->cmdUpdate_Click();
    EXPECT_TRUE(dialogs.lastText().startsWith("Error No. : "));
    // The job and its rate row still have the old name, so all three tables must be updated in one
    // transaction. The window stays on the opened job, as its Cancel caption shows below.
    EXPECT_EQ(value("SELECT JobName FROM Job WHERE JobID = ?", {press}).toString(), "Press");
    EXPECT_EQ(value("SELECT JobName FROM JobRate WHERE JobID = ?", {press}).toString(), "Press");
    EXPECT_EQ(w->cmdClose->text(), "&Cancel");
}

TEST_F(Jobs, AJobInUseIsNotDeleted)
{
    const qint64 both = addJob("Both");
    const qint64 rated = addJob("Rated");
    const qint64 unused = addJob("Unused");
    const qint64 item = addItem("Shirt");
    // Both is used in a rate and in an order line, Rated in a rate alone. Sorted by name, the
    // three jobs are rows 0, 1 and 2.
    addRate(1, item, both, 20);
    addRate(2, item, rated, 20);
    db().execute("INSERT INTO Details (VoucherID, ItemID, JobID) VALUES (1, ?, ?)", {item, both});

    auto *w = show(new frmJob);
    test::DialogScript dialogs;
    openRow(w, 0); // Both
    w->cmdDelete_Click();
    // This job has both kinds of use, and the message about entries is the one given, so that
    // check comes before the one for rates.
    EXPECT_EQ(dialogs.lastText(), "This Job has been used in entries and can not be deleted");
    EXPECT_EQ(dialogs.shown.last().title, "Can Not Delete");
    openRow(w, 1); // Rated
    w->cmdDelete_Click();
    EXPECT_EQ(dialogs.lastText(), "This Job has been used in rates and can not be deleted");
    openRow(w, 2); // Unused
    // Queued before the click, as the question is asked inside the handler. The two refusals above
    // asked nothing and so needed no answer.
    dialogs.answer(ui::Answer::Yes);
    w->cmdDelete_Click();
    // Skips the two refusals collected earlier.
    EXPECT_EQ(dialogs.texts().mid(2),
              QStringList(
                  {"Job Name: Unused\nAre you sure you want to Delete this Job?", "Job Deleted"}));
    EXPECT_EQ(count("Job", "JobID = ?", {unused}), 0);
    EXPECT_EQ(count("Job"), 2);
    EXPECT_EQ(w->lv1->topLevelItemCount(), 2);
}
