/*
 * Tests sending SMS from the address book, from ticking accounts to what leaves the program. A
 * plain text goes to the test gateway at once, in one request for all the numbers, while a text
 * with placeholders becomes one "Printing" row per account for SendSMS.exe to send. The tests tell
 * the two ways apart by looking at both the gateway's requests and the queued rows. Each calls
 * open() before using book or panel, after adding the templates and options it needs.
 */
#include "MessagingFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "masters/Windows.h"
#include "masters/frmAddressBook.h"
#include "messaging/AddressBookSms.h"
#include "messaging/SmsGateway.h"
#include "messaging/Windows.h"
#include "platform/core/AppFolder.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

#include <memory>

using namespace messaging;

namespace {

// Runs the real address book window with its SMS panel on the messaging fixture's data. Programs
// the panel would start are only noted in started.
class AddressBook : public MessagingFixture
{
protected:
    void SetUp() override
    {
        MessagingFixture::SetUp();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        ui::clearWindowRegistry();
        registerMastersWindows();
        registerMessagingWindows();
        // Returning true reports the start as done, though no program runs.
        shell::setRecorder([this](const shell::Action &a) {
            started << a.target;
            return true;
        });
        // With no delay, a short turn of the event loop is enough to see the sender started.
        AddressBookSms::senderStartDelayMs = 0;
    }
    void TearDown() override
    {
        // The window is closed first, while the recorder, the registry and the fixture's data are
        // still there.
        book.reset();
        shell::setRecorder({});
        // The delay is static and would otherwise stay at 0 for later tests.
        AddressBookSms::senderStartDelayMs = 2000;
        ui::clearWindowRegistry();
        data::CurrentUserPosition.clear();
        MessagingFixture::TearDown();
    }
    // A failed ASSERT here leaves only open(), not the test that called it.
    void open()
    {
        book.reset(new frmAddressBook);
        book->show();
        panel = AddressBookSms::of(book.get());
        ASSERT_NE(panel, nullptr);
    }
    // Picks rows by the account ID in column 0. It only adds ticks, so rows ticked earlier stay
    // ticked.
    void tick(std::initializer_list<qint64> accounts)
    {
        for (int r = 0; r < book->lv1->topLevelItemCount(); ++r) {
            QTreeWidgetItem *row = book->lv1->topLevelItem(r);
            if (std::find(accounts.begin(), accounts.end(), row->text(0).toLongLong()) !=
                accounts.end())
                row->setCheckState(0, Qt::Checked);
        }
    }
    // The ticked accounts' numbers as the list shows them, in list order.
    QStringList listedNumbers(std::initializer_list<const char *> numbers)
    {
        // The outer loop goes over the rows, so the result follows the list's own sorting and the
        // tests needn't know it. A number may stand in any of columns 5 to 7.
        QStringList order;
        for (int r = 0; r < book->lv1->topLevelItemCount(); ++r)
            for (const char *n : numbers) {
                const QTreeWidgetItem *row = book->lv1->topLevelItem(r);
                const QString number = QString::fromUtf8(n);
                if (row->checkState(0) == Qt::Checked &&
                    (row->text(5) == number || row->text(6) == number || row->text(7) == number))
                    order << number;
            }
        return order;
    }

    std::unique_ptr<frmAddressBook> book;
    AddressBookSms *panel = nullptr;
    QStringList started;
};

} // namespace

// The switched-off template is added first but must be listed second, and the one for order
// booking must not be listed at all.
TEST_F(AddressBook, ThePanelOffersTheTemplatesEnabledFirstAndCountsTheText)
{
    addTemplate(process::CustomerMaster, QStringLiteral("Off: {Customer Name}"), false, true);
    addTemplate(process::CustomerMaster, QStringLiteral("Diwali\tsale"), true);
    addTemplate(process::OrderBooking, QStringLiteral("not for the book"), true);
    open();
    EXPECT_FALSE(book->fraSMS->isVisible());
    book->cmdSMS->click();
    EXPECT_TRUE(book->fraSMS->isVisible());
    EXPECT_EQ(panel->txtMessage->toPlainText(), QStringLiteral("Diwali\tsale"));
    // "Diwali", the tab and "sale" make 6 + 1 + 4 = 11, so a tab counts as one character.
    EXPECT_EQ(panel->lblLength->text(), QStringLiteral("11"));
    EXPECT_EQ(panel->lblSMS->text(), QStringLiteral("1"));
    EXPECT_FALSE(panel->GridSMS->isVisible());

    panel->lblSelect_Click();
    EXPECT_TRUE(panel->GridSMS->isVisible());
    ASSERT_EQ(panel->GridSMS->rowCount(), 2);
    EXPECT_EQ(panel->GridSMS->cellText(1, 0), QStringLiteral("Off: {Customer Name}"));
    panel->GridSMS->setCurrentRow(1);
    panel->GridSMS_DblClick();
    EXPECT_EQ(panel->txtMessage->toPlainText(), QStringLiteral("Off: {Customer Name}"));
    // Placeholders are counted as written: "Off: " is 5 and "{Customer Name}" is 15.
    EXPECT_EQ(panel->lblLength->text(), QStringLiteral("20"));
    panel->GridSMS->setCurrentRow(0);
    panel->GridSMS_DblClick();
    EXPECT_EQ(panel->txtMessage->toPlainText(), QStringLiteral("Diwali\tsale")); // the tab kept

    panel->Label6_Click();
    EXPECT_FALSE(book->fraSMS->isVisible());
}

// Three accounts are ticked but two numbers are expected, as account 5 has none to send to.
TEST_F(AddressBook, APlainTextGoesOutInOneRequestWithEveryTickedNumber)
{
    open();
    tick({4, 2, 5});
    // A "{" without a "}" is no placeholder: the text goes as it is, braces included.
    const QString text = QStringLiteral("Sale {50% off & free pickup #1? नमस्ते 🙂");
    panel->txtMessage->setPlainText(text);
    panel->cmdSendSMS->click();
    ASSERT_EQ(gatewayPaths().size(), 1);
    const QStringList numbers = listedNumbers({"+91 80 2222", "9123400002"});
    // The numbers are joined before encoding, so the comma goes out as %2C and "+91 80 2222" as
    // %2B91%2080%202222. Left as it is, the "&" in the text would end the text parameter early.
    EXPECT_EQ(gatewayPaths()[0], "/api/send?user=shop&pass=s3cret&to=" +
                                     QUrl::toPercentEncoding(numbers.join(QLatin1Char(','))) +
                                     "&text=" + QUrl::toPercentEncoding(text) + "&route=2");
    EXPECT_EQ(panel->lblStatus->text(), QStringLiteral("OK 1"));
    EXPECT_TRUE(smsRows(QStringLiteral("Printing")).isEmpty());

    // Nothing ticked with a number: nothing is sent, and nothing is said.
    book->SearchList();
    // SearchList() fills the list anew without the earlier ticks, so account 5 is now the only one
    // ticked.
    tick({5});
    panel->cmdSendSMS->click();
    EXPECT_EQ(gatewayPaths().size(), 1);
}

// Sends twice from the same window, first without and then with SendSMS.exe in the program's
// folder; the ticks and the queued rows carry over from the first to the second.
TEST_F(AddressBook, APersonalisedTextIsQueuedForTheOutsideSenderWithItsWholeRequest)
{
    // The last argument marks this row as handled, and the next send clears it from the queue; the
    // row below lacks the mark and must stay.
    addSmsRow(QStringLiteral("Printing"), QStringLiteral("sent before"), QStringLiteral("1"), 1);
    addSmsRow(QStringLiteral("Printing"), QStringLiteral("still waiting"), QStringLiteral("2"));
    // The "+" and "@" show whether the value is encoded in the request.
    exec(QStringLiteral("UPDATE Account SET Email = 'ravi+sons@example.in' WHERE AccountID = 2"));
    open();
    book->cmdSMS->click();
    tick({1, 2, 4, 5});
    // The lone "}" before the placeholder doesn't appear in the queued text. Accounts without an
    // email address get no row.
    panel->txtMessage->setPlainText(QStringLiteral("}{Email}"));
    {
        test::DialogScript dialogs;
        panel->cmdSendSMS->click();
        // No SendSMS.exe beside the program: the rows wait for it.
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("SendSMS.Exe File is Missing From your Application "
                                             "Folder\nTry Downloading New version of your "
                                             "application then try again")});
    }
    EXPECT_TRUE(panel->GridSMS->isVisible());
    QList<QStringList> queue = smsRows(QStringLiteral("Printing"));
    ASSERT_EQ(queue.size(), 2) << "only Ravi has an address; the waiting row stays";
    EXPECT_EQ(queue[0][0], QStringLiteral("still waiting"));
    // The first column holds the whole request with the text encoded, the fourth the same text as
    // the customer will read it.
    EXPECT_EQ(queue[1][0],
              part1() + QStringLiteral("9123400002&text=ravi%2Bsons%40example.in&route=2"));
    EXPECT_EQ(queue[1][2], QStringLiteral("9123400002"));
    EXPECT_EQ(queue[1][3], QStringLiteral("ravi+sons@example.in"));
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(started.isEmpty());

    // With the sender beside the program, it is started once the rows are in.
    QFile sender(platform::appPath(QStringLiteral("SendSMS.exe")));
    // Opening for writing creates the file. An empty one will do, since the recorder takes the
    // start and nothing is run.
    ASSERT_TRUE(sender.open(QIODevice::WriteOnly));
    sender.close();
    panel->txtMessage->setPlainText(
        QStringLiteral("Dear {Customer Name}, you owe {Current Ledger Balance} ({City})"));
    panel->cmdSendSMS->click();
    // The start comes from the event loop, after the rows are written, so it has to be given time
    // to run.
    QTest::qWait(50);
    EXPECT_EQ(started, QStringList{platform::appPath(QStringLiteral("SendSMS.exe"))});
    queue = smsRows(QStringLiteral("Printing"));
    // Rows the outside sender has not handled yet stay: the waiting one and Ravi's.
    ASSERT_EQ(queue.size(), 5);
    // Skips the two rows from before and leaves three new ones. They are searched by content, so
    // the order of the accounts doesn't matter.
    QStringList texts;
    for (const QStringList &row : queue.mid(2))
        texts << row[3];
    // Signs in a name or city, such as "&", "#" and "+", reach the text unchanged. A credit
    // balance shows as "-250 Cr." and a zero one as "0 Dr."
    EXPECT_TRUE(texts.contains(
        QStringLiteral("Dear ज़ोया & Sons #1? 1+1 🙂, you owe -250 Cr. (Pune & Co)")))
        << texts.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Dear Asha Rao, you owe 0 Dr. (Bengaluru)")));
}

// Both ways of sending are tried with accounts that have numbers, so only the cleared option can
// be what stops them.
TEST_F(AddressBook, WithoutAGatewayCommandNothingIsQueuedOrSent)
{
    setOption(QStringLiteral("OM1"), QVariant());
    open();
    tick({1, 2});
    panel->txtMessage->setPlainText(QStringLiteral("{Customer Name}"));
    panel->cmdSendSMS->click();
    panel->txtMessage->setPlainText(QStringLiteral("plain"));
    panel->cmdSendSMS->click();
    EXPECT_TRUE(smsRows(QStringLiteral("Printing")).isEmpty());
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(started.isEmpty());
}
