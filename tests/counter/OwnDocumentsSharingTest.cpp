// Counters on one company file at the same moment, each save sending its messages and sharing
// its bills: every message and every shared bill is its own, and goes out once.

#include "OwnDocuments.h"

using namespace owndocs;

// Both counters book and deliver at the same moment, each save sending its message through a
// stand-in gateway: every message reaches it exactly once, and each save's box says how its
// own message went, one of this counter's never being answered.
TEST_F(OwnDocuments, EachSaveSendsItsOwnMessageOnceWhateverTheOtherCounterSends)
{
    constexpr int Rounds = 4;
    const int mine = 301, theirs = 401;
    const QString cut = QString::number(mine + 1);
    // Each answer takes a while, so that the counters' messages are on their way together.
    test::ThreadedGateway gateway("Booked%20" + cut.toUtf8() + "%20", 400);
    exec(QStringLiteral("UPDATE Options SET ON4 = 1, ON6 = 0, OM1 = ?, OM2 = '&text=', "
                        "OM3 = '&route=2'"),
         {QStringLiteral("http://127.0.0.1:%1/api/send?user=shop&to=").arg(gateway.port())});
    exec(QStringLiteral("UPDATE Account SET Mobile1 = '987650000' || AccountID"));
    for (const auto &[process, text] :
         {std::pair{messaging::process::OrderBooking, "Booked {Order No.} ."},
          std::pair{messaging::process::Delivery, "Delivered {Order No.} ."}})
        exec(QStringLiteral("INSERT INTO ByProducts (ProcessID, ProcessName, OM1, ON1, ON2) "
                            "VALUES ((SELECT IFNULL(MAX(ProcessID), 0) + 1 FROM ByProducts), ?, "
                            "?, 0, 1)"),
             {process, QLatin1String(text)});
    messaging::installMessagingHooks();

    QMap<QString, QString> environment =
        test::SelfProcess::companyEnvironment(app.folder(), company);
    environment.insert(PrintSocketVariable, scheduler->socketPath());
    test::SelfProcess other(QStringLiteral("OwnDocumentsOtherCounter.Run"), environment);
    other.send(QStringLiteral("messages %1 %2 %3").arg(theirs).arg(Ravi.accountId).arg(Rounds));
    Clerk clerk;
    const QStringList myBoxes = clerk.bookAndDeliver(mine, Asha, Rounds);
    const QStringList theirBoxes = other.waitFor(QStringLiteral("boxes")).split(QLatin1Char('|'));
    other.send(QStringLiteral("quit"));
    EXPECT_TRUE(other.finish());

    // A booking's and a delivery's box a round, each saying how its own message went.
    const QString sent = QStringLiteral(" And SMS Status = OK");
    for (const auto &[boxes, first] : {std::pair{myBoxes, mine}, std::pair{theirBoxes, theirs}}) {
        ASSERT_EQ(boxes.size(), 2 * Rounds) << boxes.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < 2 * Rounds; i += 2) {
            const bool notAnswered = QString::number(first + i / 2) == cut;
            EXPECT_EQ(boxes[i].startsWith(QStringLiteral("Order Form Saved")) &&
                          boxes[i].endsWith(sent),
                      !notAnswered)
                << boxes[i].toStdString();
            EXPECT_TRUE(boxes[i + 1].endsWith(sent)) << boxes[i + 1].toStdString();
        }
    }

    // Every message once: each order's booking and delivery.
    QMap<QByteArray, int> times;
    for (const QByteArray &path : gateway.paths())
        ++times[path];
    QStringList wrong;
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        if (it.value() != 1)
            wrong
                << QStringLiteral("%1 times: %2").arg(it.value()).arg(QString::fromUtf8(it.key()));
    EXPECT_EQ(wrong, QStringList());
    QStringList expected, arrived;
    for (const int first : {mine, theirs})
        for (int i = 0; i < Rounds; ++i)
            for (const char *word : {"Booked", "Delivered"})
                expected << QStringLiteral("%1 %2 .").arg(QLatin1String(word)).arg(first + i);
    for (const QByteArray &path : times.keys())
        arrived << QUrl::fromPercentEncoding(QString::fromUtf8(path)
                                                 .section(QStringLiteral("&text="), 1)
                                                 .section(QStringLiteral("&route"), 0, 0)
                                                 .toUtf8());
    expected.sort();
    arrived.sort();
    EXPECT_EQ(arrived, expected);
}

// Both counters from one program folder share their orders' bills at once, staged as their
// print panels open: by e-mail while the address box is up, and by WhatsApp while the panel is
// open. Each PDF the stand-in host receives is its own order's bill.
TEST_F(OwnDocuments, EachCounterSharesItsOwnOrderBill)
{
    test::ThreadedGateway host("(nothing cut)", 15,
                               {{"/cloud/cloudpdfupload.php", "tok/1\n"},
                                {"/create.php", "https://s.example/Ab1"},
                                {"/invoice/index.php", "Mail queued"}});
    platform::Settings::setValue(QStringLiteral("Web/Host"),
                                 QStringLiteral("http://127.0.0.1:%1").arg(host.port()));
    messaging::installMessagingHooks();
    shell::setRecorder([](const shell::Action &) { return true; });
    QMap<QString, QString> environment =
        test::SelfProcess::companyEnvironment(app.folder(), company);
    environment.insert(PrintSocketVariable, scheduler->socketPath());
    test::SelfProcess other(QStringLiteral("OwnDocumentsOtherCounter.Run"), environment);

    int nextNumber = 500;
    const struct
    {
        const char *name;
        bool email;
        QByteArray path; // where the PDF goes
    } shares[] = {{"shared-email", true, "/invoice/index.php"},
                  {"shared-whatsapp", false, "/cloud/cloudpdfupload.php"}};
    for (const auto &share : shares) {
        SCOPED_TRACE(share.name);
        QMap<QString, QStringList> figures;
        Clerk clerk;
        clerk.between = [&] {
            other.send(QStringLiteral("%1 %2 %3")
                           .arg(QLatin1String(share.name))
                           .arg(++nextNumber)
                           .arg(Ravi.accountId));
            figures.insert(Ravi.customer,
                           other.waitFor(QStringLiteral("shared")).split(QLatin1Char('|')));
        };
        const int before = int(host.requests().size());
        figures.insert(Asha.customer,
                       clerk.sharedFromPanel(QString::number(++nextNumber), Asha, share.email));

        QStringList sharedFor;
        for (const test::ThreadedGateway::Request &r : host.requests().mid(before)) {
            if (!r.path.startsWith(share.path))
                continue;
            const qsizetype from = r.body.indexOf("%PDF");
            const qsizetype to = r.body.lastIndexOf("%%EOF");
            ASSERT_TRUE(from >= 0 && to > from) << r.body.left(200).toStdString();
            QFile pdf(app.path(QStringLiteral("shared.pdf")));
            ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
            pdf.write(r.body.mid(from, to + 5 - from));
            pdf.close();
            const QString page =
                test::pdfText(pdf.fileName())
                    .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
            ASSERT_NO_FATAL_FAILURE(expectOneParty(page, figures, sharedFor));
        }
        sharedFor.sort();
        EXPECT_EQ(sharedFor, QStringList(figures.keys()));
    }
    other.send(QStringLiteral("quit"));
    EXPECT_TRUE(other.finish());
}
