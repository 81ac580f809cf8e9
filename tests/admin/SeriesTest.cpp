/*
 * Drives the series window through its own buttons and list, then checks the outcome in the
 * dialogs shown, the state of the widgets and the rows in the database. Some steps call the admin
 * functions directly, to set up series or to show that a rule holds without the window. Each test
 * builds on the state its earlier steps left behind, so the order of clicks matters: cmdAdd opens
 * an entry on one click and saves it on the next, and a series has to be opened from the list
 * before it can be updated or deleted.
 */
#include "AdminFixture.h"

#include "admin/Refusal.h"
#include "admin/Series.h"
#include "admin/frmSeries.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

class Series : public AdminTest
{
protected:
    // Expects no entry to be open: the first click starts one and the second saves it. With an
    // entry already open, the first click would try to save that one instead.
    void add(frmSeries *w, const QString &name)
    {
        w->cmdAdd->click();
        w->txtSeriesName->setText(name);
        w->cmdAdd->click();
    }
    void open(frmSeries *w, const QString &name)
    {
        // Column 1 holds the name and column 0 the key. Where names repeat, the first match is
        // opened.
        const auto found = w->LV1->findItems(name, Qt::MatchExactly, 1);
        // A failed ASSERT leaves only this helper; the calling test runs on with whatever was open
        // before.
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        w->LV1->setCurrentItem(found.first());
        w->LV1_DblClick();
    }
    // Gives each row as key:name in the order displayed, so one comparison covers keys, names and
    // sorting.
    QStringList listed(const frmSeries *w)
    {
        QStringList names;
        for (int i = 0; i < w->LV1->topLevelItemCount(); ++i)
            names << w->LV1->topLevelItem(i)->text(0) + QLatin1Char(':') +
                         w->LV1->topLevelItem(i)->text(1);
        return names;
    }
};

TEST_F(Series, NamesAreStoredAsTypedUnderTheNextKey)
{
    Window<frmSeries> w;
    EXPECT_TRUE(listed(w.get()).isEmpty());
    EXPECT_FALSE(w->fraInformation->isEnabled());
    w->LV1_DblClick(); // nothing to open
    EXPECT_EQ(dialogs.count(), 0);

    add(w.get(), QStringLiteral("Shop 'B'"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("New Series has been Added."));
    add(w.get(), QStringLiteral("  "));
    add(w.get(), QStringLiteral("Shop 'B'"));
    // Rows come by name, not by key: the name of two blanks has key 2 but stands first. The
    // repeated name is accepted and gets its own key, 3.
    EXPECT_EQ(listed(w.get()), (QStringList{"2:  ", "1:Shop 'B'", "3:Shop 'B'"}));
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&New"));
    EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Close"));

    w->cmdAdd->click();
    w->cmdAdd->click(); // an empty name
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Fill up Series Name"));
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Save"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Series")).toInt(), 3);

    // The characters that once broke the statements cannot be typed.
    w->txtSeriesName->setFocus();
    // Key clicks pass through the box's input handling, while the setText calls above put a quote
    // straight in.
    QTest::keyClicks(w->txtSeriesName, QStringLiteral("A'[#]B"));
    EXPECT_EQ(w->txtSeriesName->text(), QStringLiteral("AB"));
}

TEST_F(Series, RenameAndDeleteWorkOnTheSeriesOpenedAndRefuseOneInUse)
{
    const qint64 main = admin::addSeries(QStringLiteral("Main"));
    const qint64 express = admin::addSeries(QStringLiteral("Express"));
    // The row holds both the key, which blocks deletion, and its own copy of the name, which a
    // rename must leave alone.
    exec(QStringLiteral("INSERT INTO [Transaction] (TransactionID, VoucherID, SeriesID, "
                        "SeriesName) VALUES (1, 1, ?, 'Main')"),
         {main});
    Window<frmSeries> w;
    // Two series exist here, so the message is about none being opened, not about an empty list.
    w->cmdUpdate->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Series to update"));
    w->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Series to Delete."));

    open(w.get(), QStringLiteral("Main"));
    EXPECT_EQ(w->txtSeriesName->text(), QStringLiteral("Main"));
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    w->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("This Series has been used in Transaction and can not be deleted"));
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Can Not Delete"));
    EXPECT_THROW(admin::deleteSeries(main), admin::Refusal);

    // A series in use may be renamed; the orders keep the name they were saved with.
    w->txtSeriesName->setText(QStringLiteral("Main's"));
    // The refused deletion left Main open, so Update still acts on it.
    w->cmdUpdate->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Series Updated"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SeriesName FROM Series WHERE SeriesID = ?"), {main})
                  .toString(),
              QStringLiteral("Main's"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SeriesName FROM [Transaction]")).toString(),
              QStringLiteral("Main"));

    open(w.get(), QStringLiteral("Express"));
    w->txtSeriesName->clear();
    w->cmdUpdate->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Fill up Series Name"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SeriesName FROM Series WHERE SeriesID = ?"), {express})
                  .toString(),
              QStringLiteral("Express"));

    // Opening again brings back the stored name after the box was cleared.
    open(w.get(), QStringLiteral("Express"));
    dialogs.answer(ui::Answer::No);
    w->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Series Name: Express\nAre you sure you want to Delete this Series?"));
    EXPECT_EQ(w->txtSeriesName->text(), QStringLiteral("Express"));
    dialogs.answer(ui::Answer::Yes);
    // Answering No kept the series open, so the second click needs no new open.
    w->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Series Deleted"));
    EXPECT_EQ(listed(w.get()), QStringList{"1:Main's"});

    // The deleted series' key is never given again: a form still holding it finds it gone.
    EXPECT_EQ(admin::addSeries(QStringLiteral("Express")), express + 1);
}

TEST_F(Series, ANewEntryIsKeptUntilSavedOrCancelled)
{
    admin::addSeries(QStringLiteral("Main"));
    Window<frmSeries> w;
    w->cmdAdd->click();
    w->txtSeriesName->setText(QStringLiteral("Night"));
    open(w.get(), QStringLiteral("Main"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Save your transaction first"));
    EXPECT_EQ(w->txtSeriesName->text(), QStringLiteral("Night"));

    dialogs.answer(ui::Answer::No);
    w->cmdClose->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do you want to Cancel Transaction?"));
    EXPECT_EQ(w->txtSeriesName->text(), QStringLiteral("Night"));
    dialogs.answer(ui::Answer::Yes);
    // During an entry Close only drops the entry; the window itself closes on the next click.
    w->cmdClose->click();
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&New"));
    EXPECT_EQ(w->txtSeriesName->text(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Series")).toInt(), 1);
    w->cmdClose->click();
    EXPECT_TRUE(w.closed());
}
