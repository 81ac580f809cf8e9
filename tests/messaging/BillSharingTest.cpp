/*
 * Drives the order form and the GST delivery window through sharing a bill by WhatsApp or e-mail,
 * and checks what reached a local HTTP server, what address was opened and which boxes appeared.
 * The WhatsApp path runs in a chain: the PDF is uploaded, the token in the answer becomes a bill
 * address, that address is shortened, the clerk confirms the number, and a WhatsApp address
 * carrying the text is opened. The e-mail path asks for the address and then posts the bill to the
 * relay. The tests steer the canned server answers through fixture members and script the dialogs
 * before each click that raises them.
 */
#include "MessagingFixture.h"

#include "../orders/OrderFixture.h"
#include "data/Globals.h"
#include "delivery/DeliveryBillTable.h"
#include "delivery/DeliveryStore.h"
#include "delivery/Windows.h"
#include "delivery/frmDeliveryGST.h"
#include "messaging/BillSharing.h"
#include "messaging/Windows.h"
#include "orders/OrderStore.h"
#include "orders/Windows.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/PagedList.h"
#include "printing/Windows.h"
#include "support/DialogScript.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace {

// The vendor's services on the test server: the cloud store answers a token, the shortener a
// short link, the mail relay its text; each can be made to fail.
class BillSharing : public MessagingFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because it installs the accounts, the signed-in user and the
        // Web/Host setting that the windows below depend on.
        MessagingFixture::SetUp();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        // The registry is emptied before the four groups register, so the windows found by name
        // are those of this test's own registration.
        ui::clearWindowRegistry();
        registerOrdersWindows();
        registerDeliveryWindows();
        registerPrintingWindows();
        registerMessagingWindows();
        // QFile::copy does not overwrite, so the assertion also requires that the test's
        // application folder does not hold these report files yet.
        for (const char *file : {"Order.rpt", "Delivery.rpt"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/") + QLatin1String(file),
                                    platform::appPath(QLatin1String(file))));
        // Targets collect in "opened" in place of a browser starting, which lets a test both read
        // the address and prove that none was opened.
        shell::setRecorder([this](const shell::Action &a) {
            opened << a.target;
            return true;
        });
        // Takes the place of the fixture's default answer. The path still carries its query
        // string, hence the prefix comparisons. The three responses are read anew at each request,
        // so a test can change them between two clicks.
        reply = [this](const test::HttpServer::Request &r) {
            test::HttpServer::Response res;
            if (r.path.startsWith("/cloud/cloudpdfupload.php"))
                res = upload;
            else if (r.path.startsWith("/create.php"))
                res = shortener;
            else if (r.path.startsWith("/invoice/index.php"))
                res = relay;
            else
                res.status = 404;
            // A path outside the three services gets 404, so a wrongly built address fails the
            // test instead of passing on a canned success.
            return res;
        };
        // The plus, the slash and the line end are deliberate test data: the token must be trimmed
        // and percent-encoded before it fits in the bill address, giving tok%2Ben%2F1.
        upload.body = "tok+en/1\n";
        shortener.body = "https://s.example/Ab1";
        // Two lines, so that a test can tell whether the relay's whole answer is put in the box or
        // just its first line.
        relay.body = "Mail queued\nid 7";
    }

    // The GST delivery window's options for a bill shared from its frame, in the year 2024-25.
    void deliverInTheYear2024()
    {
        setOption(QStringLiteral("ON8"), 1);
        setOption(QStringLiteral("ON6"), 5); // the frame stays open on the bill after the save
        // Existing years are removed first, leaving 1 April 2024 to 31 March 2025 as the single
        // year. The dates used by the delivery tests, 1 and 10 June 2024, fall inside it.
        exec(QStringLiteral("DELETE FROM FinancialYear"));
        exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
             {QDate(2024, 4, 1), QDate(2025, 3, 31)});
    }
    void TearDown() override
    {
        // The form is destroyed first, while the registry, the globals and the base fixture it was
        // opened with are still in place.
        form.reset();
        // The recorder captures this fixture, so it must be removed before the fixture object goes
        // away.
        shell::setRecorder({});
        ui::clearWindowRegistry();
        data::CurrentUserPosition.clear();
        data::ModifyMode = 0;
        // The wait is kept outside the fixture, so a test that shortened it to 1000 or 500 ms
        // would otherwise pass that on to the next one.
        messaging::setBillSharingWaitMs(30000);
        MessagingFixture::TearDown();
    }
    // Asha's order 12, on the order form with its bill staged and the print frame open.
    void openOrder()
    {
        // The item, the job and the series go in before the order, whose line and header refer to
        // them by their ids.
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                            "(1, 'Shirt', 'SH', 2)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName) VALUES (1, 'Dry "
                            "Clean', 'DC')"));
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
        // The number 12, the date 10-06-2024 and the customer Asha Rao come back in the upload
        // query, the mail subject and the WhatsApp text, so changing them here changes the
        // expectations of the tests that call this.
        orders::OrderRecord o;
        o.transactionType = QStringLiteral("Order Form");
        o.date = QDate(2024, 6, 10);
        o.seriesId = 1;
        o.seriesName = QStringLiteral("A");
        o.vchNo = QStringLiteral("12");
        o.accountId = 1;
        o.accountName = QStringLiteral("Asha Rao");
        o.deliveryDate = QDate(2024, 6, 12);
        o.lines = {orders_test::garment("2", 1, "354", "2", 7)};
        o.lines[0].jobs = {orders_test::job("2", 1, "Dry Clean")};
        // Saved through the order store rather than by plain inserts, so the form opens on a
        // voucher written the way the program writes it. The id is kept because the PDF's file
        // name begins with it.
        orderId = orders::saveOrder(db(), test::FullRights, orders::discountBeforeTaxPolicy(), o)
                      .voucherId;
        // Both globals are set before the window is created, as they tell the form to open on this
        // saved voucher. The mode goes back to 0 once the window exists.
        data::ModifyMode = 1;
        data::ModifyVoucher =
            db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {orderId});
        // The window comes from the registry by name. The cast gives null for an unknown name or
        // another type, which the assertion below turns into a failure before the pointer is used.
        form.reset(
            qobject_cast<frmOrderFormGST1 *>(ui::createWindow(QStringLiteral("frmOrderFormGST1"))));
        ASSERT_TRUE(form);
        data::ModifyMode = 0;
        form->show();
        // The print frame holds the WhatsApp and e-mail choices and the cmdPrintBill button the
        // tests press, so it has to be open first.
        form->cmdPrint->click();
        ASSERT_TRUE(form->fraPrint->isVisible());
    }
    // Gives the first request whose path starts with the given text, or null if there is none, so
    // callers assert on it before reading. The pointer leads into server.requests and must not be
    // used after that list is cleared or grows.
    const test::HttpServer::Request *request(const char *path) const
    {
        for (const auto &r : server.requests)
            if (r.path.startsWith(path))
                return &r;
        return nullptr;
    }
    // The WhatsApp address opened, split into its number and its message.
    QPair<QString, QString> whatsApp() const
    {
        // This check does not stop the test, but value(0) yields an empty string when nothing was
        // opened, so the lines below stay valid and simply fail their comparisons.
        EXPECT_EQ(opened.size(), 1);
        const QUrl url(opened.value(0));
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        const QUrlQuery q(url);
        // Full decoding turns the percent escapes back into plain characters, so the tests compare
        // the number and the message as the customer would read them.
        return {q.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded),
                q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded)};
    }

    std::unique_ptr<frmOrderFormGST1> form;
    qint64 orderId = 0;
    // Grows over the whole test and is not emptied between clicks, which is why whatsApp() expects
    // exactly one entry.
    QStringList opened;
    test::HttpServer::Response upload, shortener, relay;
};

} // namespace

// Follows one order through the whole chain: the upload request with its PDF, the shortening
// request built from the token, and the opened address built from the short link.
TEST_F(BillSharing, AnOrderBillGoesToWhatsAppWithAShortLinkToTheUploadedPdf)
{
    // The ampersand and the hash are there to be dropped: "Lotus & Co #1" is expected as "Lotus
    // Co 1", with both spaces around the lost ampersand kept, in the upload query and in the
    // message.
    exec(QStringLiteral("UPDATE Company SET CompanyName = 'Lotus & Co #1', City = 'Bengaluru'"));
    openOrder();
    form->optWhatsapp->setChecked(true);
    {
        // The answer is queued before the click, because the click returns only after the input
        // box has been dealt with.
        test::DialogScript dialogs;
        dialogs.answerText(QStringLiteral("9876500001"));
        form->cmdPrintBill->click();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, ui::Dialog::Kind::Input);
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Confirm Whatsapp no. of this customer"));
        // The box is prefilled with the customer's stored number, so the clerk confirms it rather
        // than typing it.
        EXPECT_EQ(dialogs.shown[0].value, QStringLiteral("9876500001"));
    }
    const auto *stored = request("/cloud/cloudpdfupload.php");
    ASSERT_TRUE(stored);
    // The whole query is compared, order and empty fields included. The mobile field joins two
    // numbers with a comma and a space, and the separator stays when the second is missing:
    // "9876500001, " is sent as 9876500001%2C%20. The entry date is the order's date written as
    // 20240610.
    EXPECT_EQ(
        stored->path,
        "/cloud/cloudpdfupload.php?slots=1&companyid=0&customername=Asha%20Rao&city="
        "Bengaluru&state=&mobile=9876500001%2C%20&email=&phone=&software=&entrydate=20240610"
        "&invoiceno=12&fromname=Lotus%20%20Co%201&fromcity=Bengaluru&website=&uploadpdf=uploadpdf");
    const QByteArray name = QByteArray::number(orderId) + "_";
    // The body must open directly with the boundary line and the file part, and the file name
    // starts with the order's id and an underscore. On a mismatch the first 120 bytes are printed.
    EXPECT_TRUE(stored->body.startsWith("--Xu02=$\r\nContent-Disposition: form-data; "
                                        "name=\"myfile\"; filename=\"" +
                                        name))
        << stored->body.left(120).toStdString();
    // The blank line that ends the part's headers must be followed at once by the PDF's own first
    // bytes.
    EXPECT_TRUE(stored->body.contains(".pdf\"\r\nContent-type: file\r\n\r\n%PDF"));
    // Exactly one copy of the uploaded bill stays in the PDFs folder, found by the same id prefix.
    EXPECT_EQ(QDir(platform::appPath(QStringLiteral("PDFs"))).entryList({name + "*.pdf"}).size(),
              1);

    const auto *shortened = request("/create.php");
    ASSERT_TRUE(shortened);
    // The token is encoded twice. It is encoded once inside the bill address, as tok%2Ben%2F1, and
    // the whole address is encoded again as the url parameter, where each percent sign becomes
    // %25.
    EXPECT_EQ(shortened->path,
              "/create.php?format=simple&url=" + QUrl::toPercentEncoding(server.url(QStringLiteral(
                                                     "/cloud/bill.php?accesstoken=tok%2Ben%2F1"))));

    const auto [phone, text] = whatsApp();
    // The ten digits confirmed in the box get the country code 91 in front: 9876500001 becomes
    // 919876500001.
    EXPECT_EQ(phone, QStringLiteral("919876500001"));
    // Only the beginning is compared, so the wording after "Sent with " is left open.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Order No. : 12 Dated : 10-06-2024 Amounting To : 318.60  With Thanks From "
                       ": Lotus  Co 1, Bengaluru     Download PDF Copy From : https://s.example/Ab1"
                       "     \n\n\n\n.....\nSent with ")))
        << text.toStdString();
}

// Breaks the chain at each step in turn on the same open form. Each failure must give one box with
// the reason and the note that no message was sent, and must open nothing.
TEST_F(BillSharing, AFailedStepStopsTheWhatsAppMessageAndSaysWhy)
{
    openOrder();
    form->optWhatsapp->setChecked(true);
    // The request count tells how far the chain got: 0 when the host setting is refused before
    // sending, 1 when the upload fails, 2 when the upload worked and the shortener failed.
    const struct
    {
        const char *what;
        std::function<void()> arrange;
        const char *says;
        int requests;
    } cases[] = {
        {"the cloud store refuses", [&] { upload.status = 500; },
         "The bill could not be uploaded: the service answered with HTTP status 500", 1},
        {"the cloud store gives no token", [&] { upload.body = " \n"; },
         "The bill could not be uploaded: the service sent an empty answer", 1},
        {"the shortener answers a message", [&] { shortener.body = "Error: daily limit reached"; },
         "No short link could be made for the bill: the link service did not answer with a web "
         "address",
         2},
        {"the shortener answers another kind of address",
         [&] { shortener.body = "javascript:alert(1)"; },
         "No short link could be made for the bill: the link service did not answer with a web "
         "address",
         2},
        {"no web host is set",
         [&] { platform::Settings::setValue(QStringLiteral("Web/Host"), QString()); },
         "The bill could not be uploaded: No web host is set in the settings file, so nothing "
         "was sent.",
         0},
        {"the web host is written with plain http",
         [&] {
             // Plain http is accepted for this computer, which is how the test server itself is
             // reached, but refused for another host. The count of 0 proves that the refusal comes
             // before any connection.
             platform::Settings::setValue(QStringLiteral("Web/Host"),
                                          QStringLiteral("http://vendor.example"));
         },
         "The bill could not be uploaded: The web host \"http://vendor.example\" of the settings "
         "file asks for plain http, which is used only for this computer: write the host without "
         "\"http://\" and it is reached over https. Nothing was sent.",
         0},
        {"the cloud store cuts the connection", [&] { upload.cut = true; },
         "The bill could not be uploaded: The connection was cut before an answer came.", 1},
        // Upload and link share the sending's one wait.
        {"both services are slow",
         [&] {
             // Each delay alone fits in the 1000 ms wait, but 700 + 700 = 1400 ms does not. The
             // upload therefore succeeds and the link step runs out of time; with a separate wait
             // for each step the case would not fail.
             upload.delayMs = 700;
             shortener.delayMs = 700;
         },
         "No short link could be made for the bill: No answer came within 1 second.", 2},
    };
    messaging::setBillSharingWaitMs(1000);
    for (const auto &c : cases) {
        // The cases alter shared members, so each round starts from fresh responses, which also
        // clears a status, a delay or a cut left by the case before.
        upload = {};
        upload.body = "token";
        shortener = {};
        shortener.body = "https://s.example/x";
        // Two of the cases overwrite the host, so it is pointed back at the test server each time.
        platform::Settings::setValue(QStringLiteral("Web/Host"), server.url(QString()));
        server.requests.clear();
        // Runs after the resets, since it would otherwise be undone by them.
        c.arrange();
        test::DialogScript dialogs;
        QElapsedTimer clock;
        clock.start();
        form->cmdPrintBill->click();
        // The 3000 ms on top of the wait leave room for the work around the requests, such as
        // making the PDF. The check catches a sending that goes on well after its time is up.
        EXPECT_LT(clock.elapsed(), 1000 + 3000) << c.what << ": waited past the sending's wait";
        // The expected list has a single entry, the failure, so the clerk is not asked to confirm
        // a number for a bill that has no link.
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QString::fromUtf8(c.says) +
                              QStringLiteral("\nThe WhatsApp message was not sent.")})
            << c.what;
        EXPECT_EQ(server.requests.size(), c.requests) << c.what;
    }
    EXPECT_TRUE(opened.isEmpty());

    // The user cancels the number: nothing is opened.
    upload = {};
    upload.body = "token";
    shortener.body = "https://s.example/x";
    test::DialogScript dialogs;
    dialogs.cancel();
    form->cmdPrintBill->click();
    // One box means that upload and link succeeded and the number prompt was reached; a cancel
    // there ends the sending without a further message.
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(opened.isEmpty());
}

// Covers the prompt left without an address, a successful mailing, a relay that cannot be reached
// and a relay that is too slow.
TEST_F(BillSharing, AnOrderBillIsMailedOnlyToAConfirmedAddress)
{
    exec(QStringLiteral("UPDATE Account SET Email = 'asha@example.in' WHERE AccountID = 1"));
    openOrder();
    form->optEmail->setChecked(true);
    {
        test::DialogScript dialogs;
        // Cancelling and confirming an empty address are tried in turn. Both must end quietly: two
        // prompts in all, no error box, and no request at the server.
        dialogs.cancel();
        form->cmdPrintBill->click();
        dialogs.answerText(QString());
        form->cmdPrintBill->click();
        EXPECT_EQ(dialogs.count(), 2);
        EXPECT_EQ(dialogs.shown[0].text,
                  QStringLiteral("Please Confirm Receipient's Email ID to send mail"));
        EXPECT_EQ(dialogs.shown[0].value, QStringLiteral("asha@example.in"));
    }
    EXPECT_TRUE(server.requests.isEmpty());

    {
        test::DialogScript dialogs;
        // Differs from the stored address on purpose: the mail must go to what was confirmed, and
        // the plus must arrive as %2B, since a bare one in a query may be read as a space.
        dialogs.answerText(QStringLiteral("asha+bills@example.in"));
        form->cmdPrintBill->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Mail queued\nid 7"));
    }
    const auto *mail = request("/invoice/index.php");
    ASSERT_TRUE(mail);
    // The sender joins the company's name and city with a comma and a space, and the subject
    // repeats the bill line of the WhatsApp text. The date appears twice, as 10-06-2024 for
    // reading and as 20240610000000 with a zero time.
    EXPECT_EQ(mail->path,
              "/invoice/index.php?slots=1&to=asha%2Bbills%40example.in&from=Lotus%20Dry%20Cleaners"
              "%2C%20Bengaluru&sub=Order%20No.%20%3A%2012%20Dated%20%3A%2010-06-2024%20Amounting"
              "%20To%20%3A%20318.60&fromname=Lotus%20Dry%20Cleaners&fromcity=Bengaluru&toname="
              "Asha%20Rao&tocity=Bengaluru&billno=12&billdate=10-06-2024&date=20240610000000"
              "&website=");

    // A relay that cannot be reached is not a reply: the failure is said as one.
    QTcpServer closed;
    // Listening and then closing yields a port number on which nothing answers, so the connection
    // fails at once instead of waiting for a timeout.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    platform::Settings::setValue(QStringLiteral("Web/Host"),
                                 QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    {
        test::DialogScript dialogs;
        dialogs.answerText(QStringLiteral("asha@example.in"));
        form->cmdPrintBill->click();
        // The first box is the address prompt and the second the error, whose fixed wording is
        // followed by a blank line and the cause.
        ASSERT_EQ(dialogs.count(), 2);
        EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("Error"));
        EXPECT_TRUE(dialogs.lastText().startsWith(
            QStringLiteral("An error occoured when sending email. Please try again.\nAnd please "
                           "also check for right e-mail address & password.\n\n")))
            << dialogs.lastText().toStdString();
    }

    // A relay slower than the wait: the box says no answer came within it.
    platform::Settings::setValue(QStringLiteral("Web/Host"), server.url(QString()));
    // The relay needs 1500 ms and the wait is 500 ms, so the request must give up. The message
    // speaks of 1 second because the half second is not reported as a fraction or as zero.
    relay.delayMs = 1500;
    messaging::setBillSharingWaitMs(500);
    test::DialogScript dialogs;
    dialogs.answerText(QStringLiteral("asha@example.in"));
    form->cmdPrintBill->click();
    EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral("\n\nNo answer came within 1 second.")))
        << dialogs.lastText().toStdString();
}

// Delivers an order in the GST window, shares the bill from the frame left open after the save,
// and then checks that a bill without pieces is refused on both buttons.
TEST_F(BillSharing, ADeliveryBillGoesToWhatsAppWithTheDeliveryLine)
{
    // Set before the window is built and used, so that it works with these options and this
    // financial year from the start.
    deliverInTheYear2024();
    // Account 4 has a name with Devanagari letters, an emoji and characters special in a query,
    // and has no mobile number, which makes it the hard case for the upload address.
    addOrder(
        10, QStringLiteral("1021"), 4, QDate(2024, 6, 1),
        {{101, QStringLiteral("Shirt"), 2, {{QStringLiteral("Wash"), "9997", 2, 50, 0, 0, 0}}}});
    frmDeliveryGST w;
    w.show();
    w.chkSendSMS->setChecked(false);
    w.chkSelectAll->click();
    // The update button works on the list's current row, so a row is made current before it is
    // pressed.
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate->click();
    w.dtpDate->setDate(QDate(2024, 6, 10));
    // The ampersand here must vanish from the message as it does from the names: "Neighbour & son"
    // becomes "Neighbour  son".
    w.txtDeliveredTo->setText(QStringLiteral("Neighbour & son"));
    w.txtMobile->setText(QStringLiteral("+91 99"));
    w.txtAmountReceived->setText(QStringLiteral("50"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
    }
    // The sharing buttons appear once the bill is saved, so this also proves that the save went
    // through.
    ASSERT_TRUE(w.cmdWhatsapp->isVisible());
    {
        test::DialogScript dialogs;
        dialogs.answerText(QStringLiteral("+91 80 2222"));
        w.cmdWhatsapp->click();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.shown[0].value, QString()); // Zoya's Mobile1 is Null
    }
    const auto *stored = request("/cloud/cloudpdfupload.php");
    ASSERT_TRUE(stored);
    // The ampersand and hash are dropped while the question mark, the plus, the Devanagari letters
    // and the emoji are kept and percent-encoded as UTF-8.
    EXPECT_TRUE(
        stored->path.contains("&customername=%E0%A4%9C%E0%A4%BC%E0%A5%8B%E0%A4%AF%E0%A4%BE"
                              "%20%20Sons%201%3F%201%2B1%20%F0%9F%99%82&city=Pune%20%20Co&"))
        << stored->path.toStdString();
    // With both mobile numbers missing just the separator is left, and the stored phone number
    // goes in its own field with its plus encoded.
    EXPECT_TRUE(stored->path.contains("&mobile=%2C%20&email=&phone=%2B91%2080%202222&"));
    const auto [phone, text] = whatsApp();
    // The typed number already carries 91, so no second code is added; the plus is dropped and the
    // spaces stay.
    EXPECT_EQ(phone, QStringLiteral("91 80 2222"));
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "Delivery Slip No. : 1 Dated : 10-06-2024 Amount Received : 50.00 Delivered To : "
        "Neighbour  son Mobile: +91 99  By : Lotus Dry Cleaners, Bengaluru     Download PDF Copy "
        "From : https://s.example/Ab1     ")))
        << text.toStdString();

    // The bill's delivered pieces gone: neither e-mail nor WhatsApp sends an empty bill.
    exec(QStringLiteral("DELETE FROM BillPieces"));
    server.requests.clear();
    // Each button must show the refusal as its one box, which means the check comes before the
    // prompt for an address or a number.
    for (QPushButton *button : {w.cmdEmail, w.cmdWhatsapp}) {
        test::DialogScript dialogs;
        button->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bill No. 1 lists no delivered "
                                                              "pieces, so it was neither printed "
                                                              "nor sent.")});
    }
    EXPECT_TRUE(server.requests.isEmpty());
    // The single entry is the one from the successful sending above, so the refused click added
    // nothing.
    EXPECT_EQ(opened.size(), 1);
}

// The delivery bill mailed is the one the window staged, whatever another window stages in
// Printing2 while the clerk confirms the address: the PDF the relay receives, read back, is
// its bill and its customer's.
TEST_F(BillSharing, AMailedDeliveryBillIsTheOneItsWindowStaged)
{
    deliverInTheYear2024();
    // The two orders differ in customer, garment and amount, so the text of the mailed PDF shows
    // which bill it is. This one comes to 2 x 50 = 100.00 for Ravi & Sons 100%.
    addOrder(
        10, QStringLiteral("1021"), 2, QDate(2024, 6, 1),
        {{101, QStringLiteral("Shirt"), 2, {{QStringLiteral("Wash"), "9997", 2, 50, 0, 0, 0}}}});
    addOrder(
        11, QStringLiteral("1022"), 1, QDate(2024, 6, 1),
        {{111, QStringLiteral("Saree"), 1, {{QStringLiteral("Wash"), "9997", 1, 70, 0, 0, 0}}}});
    frmDeliveryGST w;
    w.show();
    w.chkSendSMS->setChecked(false);
    w.chkSelectAll->click();
    QTreeWidget *orders = w.LV1->list();
    // Two orders may be listed in either order, so the row is found by its number or its id rather
    // than by position.
    for (int i = 0; i < orders->topLevelItemCount(); ++i)
        if (orders->topLevelItem(i)->text(1) == QLatin1String("1021") ||
            orders->topLevelItem(i)->text(0) == QLatin1String("10"))
            orders->setCurrentItem(orders->topLevelItem(i));
    w.cmdUpdate->click();
    w.dtpDate->setDate(QDate(2024, 6, 10));
    w.txtDeliveredTo->setText(QStringLiteral("Self"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
    }
    ASSERT_TRUE(w.cmdEmail->isVisible());
    const QString billNo = w.lblBillNo->text();

    // Asha's order delivered and its bill staged by another window while the box is up.
    test::DialogScript dialogs;
    dialogs.answerText(QStringLiteral("ravi@example.in"));
    int staged = 0;
    // The hook runs while a box is up, which is the moment between the clerk's click and the
    // sending. The relay's answer opens a box too, so the count in "staged" keeps the second
    // delivery from being saved again.
    dialogs.whileOpen = [this, &staged](const ui::Dialog &) {
        if (staged)
            return;
        const qint64 asha =
            delivery::DeliveryStore(db()).save(test::FullRights, deliveryOf(11, {111}));
        staged = delivery::FillDeliveryBillTable(asha).recordCount();
    };
    w.cmdEmail->click();
    // Without this check the test could pass although the other window's bill was never staged.
    EXPECT_GT(staged, 0);
    EXPECT_EQ(dialogs.lastText(), relay.body);
    const auto *mail = request("/invoice/index.php");
    ASSERT_TRUE(mail);
    // The PDF sits inside a multipart body, so it is cut out from its first marker to its last end
    // marker. The last one is taken because a PDF may hold several, and the 5 added below is the
    // length of that marker.
    const qsizetype from = mail->body.indexOf("%PDF");
    const qsizetype to = mail->body.lastIndexOf("%%EOF");
    ASSERT_TRUE(from >= 0 && to > from);
    QFile pdf(platform::appPath(QStringLiteral("Temp/mailed.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(mail->body.mid(from, to + 5 - from));
    // Closing writes out what is buffered before the file is opened again for reading.
    pdf.close();
    const QString text = test::pdfText(pdf.fileName());
    // The first two checks find the window's own customer and amount; the next two prove that
    // nothing of the bill staged in between slipped in.
    EXPECT_TRUE(text.contains(QStringLiteral("Ravi & Sons 100%"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("100.00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Asha"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Saree"))) << text.toStdString();
    EXPECT_FALSE(billNo.isEmpty());
}
