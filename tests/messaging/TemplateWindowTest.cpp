/*
 * Drives the SMS template window through its own widgets and checks both what it shows and what
 * lands in the ByProducts table. A test seeds rows with addTemplate or plain SQL, opens the
 * window, acts on it with key presses, ticks and clicks, then compares the list with rows() and
 * the store with flags() or a direct query. A DialogScript is set up before a click that raises a
 * message, because it collects the texts and supplies the answers. The last two tests change
 * UserProfile to check the right on opening and on writing.
 */
#include "MessagingFixture.h"

#include "data/Globals.h"
#include "masters/Windows.h"
#include "masters/frmAddressBook.h"
#include "messaging/AddressBookSms.h"
#include "messaging/SmsGateway.h"
#include "messaging/Windows.h"
#include "messaging/frmSMSTemplate.h"
#include "platform/ui/WindowRegistry.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace messaging;

namespace {

class TemplateWindow : public MessagingFixture
{
protected:
    // The user position and the window registry are shared by the whole process, so the registry
    // is emptied before the two modules register their windows, and TearDown clears both again for
    // the next test.
    void SetUp() override
    {
        MessagingFixture::SetUp();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        ui::clearWindowRegistry();
        registerMastersWindows();
        registerMessagingWindows();
    }
    void TearDown() override
    {
        // The window goes first, while the registry, the user and the fixture it was opened on are
        // still there.
        w.reset();
        ui::clearWindowRegistry();
        data::CurrentUserPosition.clear();
        MessagingFixture::TearDown();
    }
    // Rows added to the table must be there before this call if the test expects to see them in
    // the list.
    void open()
    {
        w.reset(new frmSMSTemplate);
        w->show();
    }
    // Gives one string per list row as event|text|id|tick, for example "Delivery|B|2|off". An
    // event without a template has an empty text and id, as in "Delivery|||off".
    QStringList rows()
    {
        QStringList out;
        for (int r = 0; r < w->LV1->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *i = w->LV1->topLevelItem(r);
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(i->text(0), i->text(1), i->text(2))
                       .arg(i->checkState(0) == Qt::Checked ? QStringLiteral("on")
                                                            : QStringLiteral("off"));
        }
        return out;
    }
    // Finds a row by event and template id; the empty default id finds the row of an event that
    // has no template yet. The pointer is good only until the list reloads, so the tests look the
    // row up again after a tick or a save.
    QTreeWidgetItem *row(const QString &process, const QString &id = QString())
    {
        for (int r = 0; r < w->LV1->topLevelItemCount(); ++r) {
            QTreeWidgetItem *i = w->LV1->topLevelItem(r);
            if (i->text(0) == process && i->text(2) == id)
                return i;
        }
        ADD_FAILURE() << "no row " << process.toStdString() << " " << id.toStdString();
        return nullptr;
    }
    // Opens a row from the keyboard: the item must be current and the list focused before Return
    // is sent.
    void openRow(QTreeWidgetItem *item)
    {
        w->LV1->setCurrentItem(item, frmSMSTemplate::ColTemplate);
        w->LV1->setFocus();
        QTest::keyClick(w->LV1, Qt::Key_Return);
    }
    void tick(QTreeWidgetItem *item, bool on)
    {
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        QApplication::processEvents(); // the list reloads after the click
    }
    // Reads the stored flags straight from the table, so a tick shown in the list but never saved
    // would not pass. Each entry is ProcessID, then ON1 (default) and ON2 (enabled): "2:11" is
    // template 2, both default and enabled.
    QString flags()
    {
        QStringList out;
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT ProcessID, ON1, ON2 FROM ByProducts ORDER BY ProcessID"));
        for (int r = 0; r < rs.recordCount(); ++r)
            out << QStringLiteral("%1:%2%3")
                       .arg(rs.at(r, QStringLiteral("ProcessID")).toInt())
                       .arg(rs.at(r, QStringLiteral("ON1")).toInt())
                       .arg(rs.at(r, QStringLiteral("ON2")).toInt());
        return out.join(QLatin1Char(' '));
    }
    // Owns the open window, except where a test releases it to let the window delete itself.
    std::unique_ptr<frmSMSTemplate> w;
};

} // namespace

TEST_F(TemplateWindow, AnEmptyTableOffersEveryEventAndANewTemplateIsStoredDisabled)
{
    open();
    EXPECT_EQ(rows(),
              (QStringList{"Customer Master|||off", "Order Booking|||off", "Delivery|||off",
                           "Cash Receipt|||off", "Send to Store|||off", "Bring To Shop|||off"}));
    EXPECT_FALSE(w->fraMessage->isVisible());
    // The keyboard starts on the first template: Enter opens it.
    w->activateWindow();
    EXPECT_EQ(w->focusWidget(), w->LV1);
    EXPECT_EQ(w->LV1->currentItem(), w->LV1->topLevelItem(0));
    // Ticking an event without a template changes nothing.
    tick(row(QStringLiteral("Delivery")), true);
    // Looked up afresh, since the tick made the list reload and the earlier item may be gone.
    EXPECT_EQ(row(QStringLiteral("Delivery"))->checkState(0), Qt::Unchecked);

    openRow(row(QStringLiteral("Order Booking")));
    ASSERT_TRUE(w->fraMessage->isVisible());
    EXPECT_EQ(w->lblMessageType->text(), QStringLiteral("Set SMS Template For Order Booking"));
    // With no stored template behind the row there is nothing to copy, delete or make the default,
    // so these three stay hidden.
    EXPECT_FALSE(w->cmdSaveNew->isVisible());
    EXPECT_FALSE(w->cmdDelete->isVisible());
    EXPECT_FALSE(w->chkSetDefault->isVisible());
    EXPECT_EQ(w->LV2->count(), 41);

    // A field goes to the end of the text, wherever the cursor stands.
    w->txtMessage->setPlainText(QStringLiteral("नमस्ते  🙂, order ready"));
    // The cursor is put at the start so that a field inserted at the cursor would give a different
    // text.
    w->txtMessage->moveCursor(QTextCursor::Start);
    w->LV2->setCurrentRow(3); // "Customer Name"
    QTest::keyClick(w->LV2, Qt::Key_Return);
    EXPECT_EQ(w->txtMessage->toPlainText(),
              QStringLiteral("नमस्ते  🙂, order ready{Customer Name}"));
    // The placeholder counts as written, not as filled in. The Hindi word is 6 UTF-16 units, the
    // two spaces 2, the emoji 2, ", order ready" 13 and "{Customer Name}" 15, which makes 38.
    EXPECT_EQ(w->lblLength->text(), QStringLiteral("38"));
    EXPECT_EQ(w->lblSMS->text(), QStringLiteral("1"));

    test::DialogScript dialogs;
    w->cmdOK->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("SMS Template has been saved.")});
    EXPECT_FALSE(w->fraMessage->isVisible());
    EXPECT_EQ(
        rows()[1],
        QStringLiteral("Order Booking|नमस्ते  🙂, order ready{Customer Name}|1|off"));
    // The first template in an empty table gets number 1 and is neither default nor enabled.
    EXPECT_EQ(flags(), QStringLiteral("1:00"));
}

TEST_F(TemplateWindow, TicksEnableTemplatesAndTheDefaultBoxStartsFromTheStoredDefault)
{
    // The last two arguments are enabled and default, in that order, the reverse of the ON1, ON2
    // order in flags(). A starts as "1:01" and B as "2:10".
    const qint64 a = addTemplate(process::Delivery, QStringLiteral("A"), true, false);
    const qint64 b = addTemplate(process::Delivery, QStringLiteral("B"), false, true);
    open();
    // The default stands first among its event's rows.
    EXPECT_EQ(rows().mid(2, 2), (QStringList{QStringLiteral("Delivery|B|%1|off").arg(b),
                                             QStringLiteral("Delivery|A|%1|on").arg(a)}));
    tick(row(QStringLiteral("Delivery"), QString::number(b)), true);
    // The tick sets only ON2 of B, turning "2:10" into "2:11"; A stays enabled beside it, so an
    // event can have several enabled templates.
    EXPECT_EQ(flags(), QStringLiteral("1:01 2:11"));
    EXPECT_EQ(row(QStringLiteral("Delivery"), QString::number(b))->checkState(0), Qt::Checked);

    // An enabled template that is not the default opens with the box clear; OK keeps it so.
    openRow(row(QStringLiteral("Delivery"), QString::number(a)));
    EXPECT_TRUE(w->chkSetDefault->isVisible());
    EXPECT_FALSE(w->chkSetDefault->isChecked());
    {
        test::DialogScript dialogs;
        w->cmdOK->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("SMS Template updated successfully"));
    }
    EXPECT_EQ(flags(), QStringLiteral("1:01 2:11"));

    // Made the default: the other template loses it.
    openRow(row(QStringLiteral("Delivery"), QString::number(a)));
    w->chkSetDefault->setChecked(true);
    {
        test::DialogScript dialogs;
        w->cmdOK->click();
    }
    // Only ON1 moves from B to A. B keeps its ON2 and so goes from "2:11" to "2:01".
    EXPECT_EQ(flags(), QStringLiteral("1:11 2:01"));

    // A copy made the default: a new, disabled template that takes the default.
    openRow(row(QStringLiteral("Delivery"), QString::number(a)));
    EXPECT_TRUE(w->chkSetDefault->isChecked());
    w->txtMessage->setPlainText(QStringLiteral("A copy"));
    {
        test::DialogScript dialogs;
        w->cmdSaveNew->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("SMS Template has been saved."));
    }
    // Template 3 holds the default although it is disabled, as the two flags are independent. A
    // loses ON1 but keeps ON2 and, as the next check shows, its old text: the typed text went into
    // the copy alone.
    EXPECT_EQ(flags(), QStringLiteral("1:01 2:01 3:10"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OM1 FROM ByProducts WHERE ProcessID = 1")).toString(),
              QStringLiteral("A"));
}

TEST_F(TemplateWindow, DeletingAsksFirstAndAFailedSaveStoresNothing)
{
    const qint64 id = addTemplate(process::CashReceipt, QStringLiteral("Thanks {Party Name}"));
    open();
    openRow(row(QStringLiteral("Cash Receipt"), QString::number(id)));
    EXPECT_EQ(w->LV2->count(), 11);
    {
        test::DialogScript dialogs;
        // Answering No must leave both the editor and the stored row as they were.
        dialogs.answer(ui::Answer::No);
        w->cmdDelete->click();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Delete SMS : Cash Receipt"));
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Are you sure to delete This SMS Template\n"
                                                     "Applied On : Cash ReceiptMsg = Thanks "
                                                     "{Party Name}"));
    }
    EXPECT_TRUE(w->fraMessage->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ByProducts")).toInt(), 1);

    // Another counter deletes it meanwhile: the save says so and brings nothing back.
    exec(QStringLiteral("DELETE FROM ByProducts"));
    // The editor still holds the id of the row just deleted, so OK tries to update a row that is
    // no longer there. It must fail rather than fall back to an insert.
    w->txtMessage->setPlainText(QStringLiteral("Changed"));
    {
        test::DialogScript dialogs;
        w->cmdOK->click();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Info No. : 3021")));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ByProducts")).toInt(), 0);
    // After a failed save the frame stays open with the typed text, so the user loses nothing.
    EXPECT_TRUE(w->fraMessage->isVisible());
    EXPECT_EQ(w->txtMessage->toPlainText(), QStringLiteral("Changed"));

    // Close hides the frame, a second Close closes the window.
    w->cmdClose->click();
    EXPECT_FALSE(w->fraMessage->isVisible());
    EXPECT_TRUE(w->isVisible());
    // Ownership is given up because the window deletes itself on closing; a unique_ptr still
    // holding it would delete it a second time. The QPointer turns null once the window is
    // destroyed.
    QPointer<frmSMSTemplate> watched = w.release();
    watched->cmdClose->click();
    QApplication::processEvents();
    // A deferred delete is not carried out by a plain processEvents() call here, so it is sent
    // explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(TemplateWindow, TheEditorOpensOnlyWithTheRightWhicheverWayItIsAskedFor)
{
    exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, View) VALUES "
                        "('Clerk', 'SMS Templates', 'N')"));
    std::unique_ptr<frmAddressBook> book(new frmAddressBook);
    AddressBookSms *panel = AddressBookSms::of(book.get());
    ASSERT_NE(panel, nullptr);
    {
        test::DialogScript dialogs;
        // Both ways in, by window name and by the address book's link, must be refused, and each
        // gives one message.
        EXPECT_EQ(ui::openWindow(QStringLiteral("frmSMSTemplate")), nullptr);
        panel->lblDefine_Click();
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{QStringLiteral("No Rights"), QStringLiteral("No Rights")}));
    }
    // The same session can open the window straight after the update, so the right is read again
    // at each opening and not remembered from the refusal.
    exec(QStringLiteral("UPDATE UserProfile SET View = 'Y'"));
    QWidget *editor = ui::openWindow(QStringLiteral("frmSMSTemplate"));
    ASSERT_NE(qobject_cast<frmSMSTemplate *>(editor), nullptr);
    // This window came from openWindow() and is not held in w, so the test deletes it itself.
    delete editor;
}

// The templates' one right taken away while the window is open on them: every write the window
// makes (OK on a template opened or a new one, Save New, Delete, a tick) is refused in the store
// with the window's own words, and the templates stay as they were.
TEST_F(TemplateWindow, EveryWriteIsRefusedOnceTheRightIsTakenAwayWithTheWindowOpen)
{
    const qint64 id = addTemplate(process::Delivery, QStringLiteral("Ready"), false, true);
    const QString delivery = QStringLiteral("Delivery");
    // Changes the text as well, so that a save let through by mistake would alter the stored
    // string.
    const auto opened = [&] {
        openRow(row(delivery, QString::number(id)));
        w->txtMessage->setPlainText(QStringLiteral("Changed"));
    };
    const struct
    {
        const char *what;
        // typed runs while the window can still be filled in, pressed after the right is gone.
        // Both reach the window through w when called, as a new window is opened for each case.
        std::function<void()> typed, pressed;
    } cases[] = {
        {"OK on a template opened", opened, [&] { w->cmdOK->click(); }},
        {"Save New on a template opened", opened, [&] { w->cmdSaveNew->click(); }},
        {"Delete on a template opened", opened, [&] { w->cmdDelete->click(); }},
        {"OK on a new template",
         [&] {
             // Cash Receipt has no template in this test, so OK here would insert a row rather
             // than update one.
             openRow(row(QStringLiteral("Cash Receipt")));
             w->txtMessage->setPlainText(QStringLiteral("Thanks"));
         },
         [&] { w->cmdOK->click(); }},
        {"a tick", [] {}, [&] { tick(row(delivery, QString::number(id)), true); }},
    };
    // Joins the whole table into one string, so a changed text, a flipped flag and an added or
    // missing row would all show up in the comparison.
    const auto stored = [this] {
        return scalar(QStringLiteral("SELECT group_concat(ProcessID || ProcessName || OM1 || ON1 "
                                     "|| ON2, ',') FROM ByProducts"))
            .toString();
    };
    const QString before = stored();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the 'N' row left by the case before, so that the window is opened and filled in
        // without it.
        exec(QStringLiteral("DELETE FROM UserProfile"));
        open();
        c.typed();
        exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, View) VALUES "
                            "('Clerk', 'SMS Templates', 'N')"));
        test::DialogScript dialogs;
        // Without a Yes the deletion would stop at its own question, and the unchanged table would
        // prove nothing about the right.
        dialogs.defaultAnswer = ui::Answer::Yes; // "Are you sure to delete ...?"
        c.pressed();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Rights"));
        EXPECT_EQ(stored(), before);
        w.reset();
    }
}
