#include "MovementFixture.h"

#include "data/Databases.h"
#include "movement/StockCheck.h"
#include "movement/frmStockChecking.h"
#include "orders/OrderDocuments.h"
#include "orders/OrderFixture.h"
#include "orders/OrderStore.h"
#include "platform/core/AppFolder.h"
#include "platform/widgets/Grid.h"
#include "support/CsvRecords.h"
#include "support/StagedRows.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <zbar.h>

#include <optional>

namespace {

const QDate TagDay(2024, 6, 1);

// Reads a picture as a scanner reads a printed label, with a white margin around it.
QString scanLabel(const QImage &picture)
{
    QImage paper(picture.width() + 60, picture.height() + 20, QImage::Format_Grayscale8);
    paper.fill(Qt::white);
    {
        QPainter p(&paper);
        p.drawImage(30, 10, picture);
    }
    QByteArray bytes;
    for (int y = 0; y < paper.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(paper.constScanLine(y)), paper.width());
    zbar::zbar_image_scanner_t *scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_CODE39, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t *image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(paper.width()), unsigned(paper.height()));
    zbar::zbar_image_set_data(image, bytes.constData(), unsigned(bytes.size()), nullptr);
    QString found;
    if (zbar::zbar_scan_image(scanner, image) > 0)
        found =
            QString::fromLatin1(zbar::zbar_symbol_get_data(zbar::zbar_image_first_symbol(image)));
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return found;
}

class StockCheck : public test::MovementFixture
{
protected:
    frmStockChecking *open()
    {
        auto *w = openWindow<frmStockChecking>(QStringLiteral("frmStockChecking"));
        showActive(w);
        return w;
    }
    // The rows as "No.:tags:verified:difference".
    QStringList rows(const frmStockChecking *w)
    {
        QStringList out;
        for (int r = 0; r < w->Grid->rowCount(); ++r)
            out << QStringList{w->Grid->cellText(r, frmStockChecking::ColNo),
                               w->Grid->cellText(r, frmStockChecking::ColTags),
                               w->Grid->cellText(r, frmStockChecking::ColVerified),
                               w->Grid->cellText(r, frmStockChecking::ColDifference)}
                       .join(QLatin1Char(':'));
        return out;
    }
    QStringList totals(const frmStockChecking *w)
    {
        return {w->txtV1->text(), w->txtV2->text(), w->txtV3->text(), w->txtV4->text()};
    }
    void scan(frmStockChecking *w, const QString &text)
    {
        w->txtOrderNo->setFocus();
        w->txtOrderNo->selectAll();
        QTest::keyClicks(w->txtOrderNo, text);
        QTest::keyClick(w->txtOrderNo, Qt::Key_Return);
    }
};

// Each order's tags are its lines' pieces at the tags per piece each was stored with; a line
// stored without them (an older one) counts its item's as it stands now, or nothing when its
// item is gone too.
TEST_F(StockCheck, TheListCountsTheTagsEachOrderWasStoredWith)
{
    addOrder(1, QStringLiteral("12"), 1, TagDay, {{101, 1, 2}, {102, 2, 1}});   // 4 + 3 tags
    addOrder(2, QStringLiteral("13"), 2, TagDay, {{103, 1, 1.5}, {104, 3, 2}}); // item 3 is gone
    addOrder(3, QStringLiteral("14"), 3, TagDay, {{105, 2, 1}}, QStringLiteral("Order Form"),
             QStringLiteral("Store"));
    addOrder(4, QStringLiteral("15"), 1, TagDay, {{106, 2, 2}}, QStringLiteral("My Order"),
             QStringLiteral("Shop"));
    addOrder(5, QStringLiteral("16"), 1, TagDay, {{107, 1, 1}}, QStringLiteral("Order Form"),
             QString());
    exec(QStringLiteral("UPDATE Items SET NoOfTags = 4 WHERE ItemID = 1")); // after booking
    // 2 shirts of an older line at the shirt's 4 tags now, and the saree's 3 as stored: 11
    exec(QStringLiteral("UPDATE \"Transaction\" SET NoOfTags = NULL WHERE TransactionID = 101"));
    const struct
    {
        int filter;
        const char *header;
        QStringList rows;
    } cases[] = {
        {0, "Stock Checking", {"12:11::", "13:3::", "14:3::"}},
        {1, "Stock Checking", {"12:11::", "13:3::"}},
        {2, "Stock Checking", {"14:3::"}},
        {3, "Stock Checking", {}},
        {0, "My Stock Checking", {"15:6::"}},
        {3, "Full Stock Checking", {"15:6::"}},
        {0, "anything else", {"12:11::", "13:3::", "14:3::"}},
    };
    auto *w = open();
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("Stock Checking"));
    EXPECT_EQ(w->cboSearch2->currentText(), QStringLiteral("Show All"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.filter) + " " + c.header);
        w->lblHeader->setText(QLatin1String(c.header));
        w->cboSearch2->setCurrentIndex(c.filter);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(rows(w), c.rows);
    }
    w->cboSearch2->setCurrentIndex(0);
    w->lblHeader->setText(QStringLiteral("Stock Checking"));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->Grid->cellText(0, frmStockChecking::ColDate), QStringLiteral("01-06-2024"));
    EXPECT_EQ(w->Grid->cellText(1, frmStockChecking::ColTotalQty), QStringLiteral("3.5"));
    EXPECT_EQ(totals(w), QStringList({"7.5", "17", "0", "0"}));

    // A Null tag count stops the fill at its order with the Null error.
    exec(QStringLiteral("UPDATE Items SET NoOfTags = NULL WHERE ItemID = 1"));
    test::DialogScript dialogs;
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : 94")));
    EXPECT_EQ(w->Grid->rowCount(), 0); // the first order's older line
}

TEST_F(StockCheck, EachScanCreditsOneTagOfItsOrderAndTheTotalsFollow)
{
    addOrder(1, QStringLiteral("21"), 1, TagDay, {{101, 2, 1}});              // 3 tags
    addOrder(2, QStringLiteral("22"), 2, TagDay, {{102, 1, 1}, {103, 2, 1}}); // 5 tags
    addOrder(3, QStringLiteral("23"), 1, TagDay, {{104, 1, 1}}, QStringLiteral("My Order"));
    addOrder(4, QStringLiteral("A12"), 3, TagDay, {{105, 1, 1}}); // 2 tags
    auto *w = open();
    const struct
    {
        const char *scan;
        QStringList rows;   // after the scan
        QStringList totals; // Total Qty, No. of Tags, Verified Tags, Difference
        bool stamp;
    } steps[] = {
        {"22", {"21:3::", "22:5:1:4", "A12:2::"}, {"4", "10", "1", "4"}, true},
        {"21", {"21:3:1:2", "22:5:1:4", "A12:2::"}, {"4", "10", "2", "6"}, true},
        {"21", {"21:3:2:1", "22:5:1:4", "A12:2::"}, {"4", "10", "3", "5"}, true},
        {"00021", {"21:3:3:0", "22:5:1:4", "A12:2::"}, {"4", "10", "4", "4"}, true},
        {"21", {"21:3:4:-1", "22:5:1:4", "A12:2::"}, {"4", "10", "5", "3"}, true},
        {"99", {"21:3:4:-1", "22:5:1:4", "A12:2::"}, {"4", "10", "5", "3"}, false},
        {"23", {"21:3:4:-1", "22:5:1:4", "A12:2::"}, {"4", "10", "5", "3"}, false},
        // Letter case aside: a scanner may read the tag's letters either way.
        {"a12", {"21:3:4:-1", "22:5:1:4", "A12:2:1:1"}, {"4", "10", "6", "4"}, true},
        {"21'; --", {"21:3:4:-1", "22:5:1:4", "A12:2:1:1"}, {"4", "10", "6", "4"}, false},
        {"A12", {"21:3:4:-1", "22:5:1:4", "A12:2:2:0"}, {"4", "10", "7", "3"}, true},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.scan);
        w->Timer1_Timer();
        scan(w, QString::fromUtf8(s.scan));
        EXPECT_EQ(rows(w), s.rows);
        EXPECT_EQ(totals(w), s.totals);
        EXPECT_EQ(w->fraVerified->isVisible(), s.stamp);
        EXPECT_EQ(w->Timer1->isActive(), s.stamp);
        // The box keeps the scan, selected, so the next one replaces it.
        EXPECT_EQ(w->txtOrderNo->text(), QString::fromUtf8(s.scan));
        EXPECT_TRUE(w->txtOrderNo->hasFocus());
    }
    // Half a second later the stamp goes and the box is ready for the next scan.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->fraVerified->isVisible(); }, 5000));
    EXPECT_TRUE(w->txtOrderNo->text().isEmpty());

    // A new fill starts the counts again.
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(rows(w), QStringList({"21:3::", "22:5::", "A12:2::"}));
    EXPECT_EQ(totals(w), QStringList({"4", "10", "0", "0"}));
}

// The list's file on the desktop, over customers whose names a spreadsheet would run or split:
// each name a text after a single quote where it would run, with its commas, quotes, line
// break, Devanagari and Tamil whole; a tag over the count (-1) a number.
TEST_F(StockCheck, TheListsFileOpensNoNameAsAFormula)
{
    const QString longName = QStringLiteral("@ரவி & \"Sons\", ") + QString(185, QChar(0x0BA4));
    ASSERT_EQ(longName.size(), 200);
    const QStringList names{
        QStringLiteral("=HYPERLINK(\"http://example.invalid\",\"CLICK\"), Asha\nराव"), longName,
        QStringLiteral("+91 Élodie -Müller")};
    for (int a = 0; a < names.size(); ++a)
        exec(QStringLiteral("UPDATE Account SET AccountName = ? WHERE AccountID = ?"),
             {names[a], a + 1});
    addOrder(1, QStringLiteral("21"), 1, TagDay, {{101, 1, 1}}); // 2 tags
    addOrder(2, QStringLiteral("22"), 2, TagDay, {{102, 1, 1}});
    addOrder(3, QStringLiteral("23"), 3, TagDay, {{103, 1, 1}});
    auto *w = open();
    for (int n = 0; n < 3; ++n) {
        w->Timer1_Timer();
        scan(w, QStringLiteral("21"));
    }
    ASSERT_EQ(w->Grid->cellText(0, frmStockChecking::ColDifference), QStringLiteral("-1"));

    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("Desktop"));
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::No);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    }
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    const QVector<QStringList> records =
        test::csvRecords(home.filePath(QStringLiteral("Desktop/StockVerify.csv")));
    test::expectCsvHoldsGrid(records, w->Grid);
    QStringList customers;
    for (qsizetype r = 1; r < records.size(); ++r)
        customers << records[r].value(2);
    EXPECT_EQ(customers, QStringList({QLatin1Char('\'') + names[0], QLatin1Char('\'') + names[1],
                                      QLatin1Char('\'') + names[2]}));
    EXPECT_EQ(records.value(1).value(7), QStringLiteral("-1"));
}

TEST_F(StockCheck, ASavedListComesBackAsItWasSaved)
{
    addOrder(1, QStringLiteral("21"), 1, TagDay, {{101, 2, 1}});
    addOrder(2, QStringLiteral("A12"), 2, TagDay, {{102, 1, 1}});
    auto *w = open();
    scan(w, QStringLiteral("A12"));
    w->Grid->sortByColumnValues(frmStockChecking::ColCustomer, Qt::DescendingOrder);
    {
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdSaveTemporarily, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Stock verfication saved temporarily")});
    }
    auto *later = open();
    later->cboSearch2->setCurrentIndex(movement::LastSavedFilter);
    QTest::mouseClick(later->cmdOK, Qt::LeftButton);
    EXPECT_EQ(rows(later), QStringList({"A12:2:1:1", "21:3::"}));
    EXPECT_EQ(later->Grid->cellText(0, frmStockChecking::ColCustomer),
              QStringLiteral("Ravi & Sons 100%"));
    EXPECT_EQ(totals(later), QStringList({"2", "5", "1", "1"}));
    // The order number came back as it was, so its tags still scan.
    scan(later, QStringLiteral("A12"));
    EXPECT_EQ(rows(later).first(), QStringLiteral("A12:2:2:0"));

    // An empty list saves nothing and keeps the saved rows.
    exec(QStringLiteral("DELETE FROM Voucher"));
    later->cboSearch2->setCurrentIndex(0);
    QTest::mouseClick(later->cmdOK, Qt::LeftButton);
    EXPECT_EQ(totals(later), QStringList({"", "", "", ""}));
    QTest::mouseClick(later->cmdSaveTemporarily, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("Barcode")), 2);

    // Rows saved before the number was kept as text come back with its value.
    exec(QStringLiteral("UPDATE Barcode SET OT5 = NULL"));
    later->cboSearch2->setCurrentIndex(movement::LastSavedFilter);
    QTest::mouseClick(later->cmdOK, Qt::LeftButton);
    EXPECT_EQ(rows(later), QStringList({"0:2:1:1", "21:3::"}));
    exec(QStringLiteral("DELETE FROM Barcode"));
    QTest::mouseClick(later->cmdOK, Qt::LeftButton);
    EXPECT_EQ(later->Grid->rowCount(), 0);
}

TEST_F(StockCheck, F9CyclesTheBookViewsWhenTheOptionsAllowIt)
{
    addOrder(1, QStringLiteral("21"), 1, TagDay, {{101, 2, 1}});
    addOrder(2, QStringLiteral("22"), 1, TagDay, {{102, 2, 1}}, QStringLiteral("My Order"));
    auto *w = open();
    setOption(QStringLiteral("ON5"), 2);
    QTest::keyClick(w->txtOrderNo, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("Stock Checking"));
    setOption(QStringLiteral("ON5"), QVariant());
    const struct
    {
        const char *header;
        QStringList orders;
    } views[] = {{"My Stock Checking", {"22:3::"}},
                 {"Full Stock Checking", {"21:3::", "22:3::"}},
                 {"Stock Checking", {"21:3::"}}};
    for (const auto &v : views) {
        scan(w, QStringLiteral("21"));
        QTest::keyClick(w->txtOrderNo, Qt::Key_F9);
        EXPECT_EQ(w->lblHeader->text(), QLatin1String(v.header));
        EXPECT_EQ(rows(w), v.orders); // refilled: the counts start again
    }
}

TEST_F(StockCheck, AScanSessionFromThePrintedTagsOfASavedOrder)
{
    exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName) VALUES (1, 'Dry Clean', "
                        "'DC'), (2, 'Press', 'PR')"));
    // 2 shirts and 1.5 shirts of 2 tags each: 7 tags. "12" prints padded, "123456" as it is,
    // and the scanner reads "a13" back in capitals.
    QList<orders::OrderRecord> saved;
    const QStringList read{QStringLiteral("00012"), QStringLiteral("123456"),
                           QStringLiteral("A13")};
    for (const char *number : {"12", "123456", "a13"}) {
        orders::OrderRecord o;
        o.transactionType = QStringLiteral("Order Form");
        o.date = TagDay;
        o.vchNo = QLatin1String(number);
        o.accountId = 1;
        o.accountName = QStringLiteral("Asha Rao");
        o.deliveryDate = TagDay.addDays(2);
        o.lines = {orders_test::garment("2", 1, "354", "2", 7),
                   orders_test::garment("1.5", 1, "100", "2", 8)};
        o.lines[0].jobs = {orders_test::job("2", 1, "Dry Clean")};
        o.lines[1].jobs = {orders_test::job("1.5", 2, "Press")};
        const orders::OrderFormPolicy &form = orders::discountBeforeTaxPolicy();
        o = orders::loadOrder(db(), form,
                              orders::saveOrder(db(), test::FullRights, form, o).voucherId)
                ->record;
        saved << o;
    }
    auto *w = open();
    ASSERT_EQ(rows(w), QStringList({"12:7::", "123456:7::", "a13:7::"}));
    for (int i = 0; i < saved.size(); ++i) {
        orders::FillBarcodeTagTable(saved.at(i));
        const db::Recordset tags =
            test::staged(data::ReportConn())
                .query(QStringLiteral("SELECT Filename FROM Cake ORDER BY rowid"));
        ASSERT_EQ(tags.recordCount(), 7);
        for (int t = 0; t < tags.recordCount(); ++t) {
            const QImage label(platform::appPath(
                QStringLiteral("Bar/") + tags.at(t, QStringLiteral("Filename")).toString()));
            const QString scanned = scanLabel(label);
            EXPECT_EQ(scanned, read.at(i));
            scan(w, scanned);
        }
    }
    EXPECT_EQ(rows(w), QStringList({"12:7:7:0", "123456:7:7:0", "a13:7:7:0"}));
    // The number typed by hand, without the printed zeros, counts as well.
    scan(w, QStringLiteral("12"));
    EXPECT_EQ(rows(w).first(), QStringLiteral("12:7:8:-1"));
    EXPECT_EQ(totals(w), QStringList({"10.5", "21", "22", "-1"}));
}

// A scan that names two listed orders (the same number in two series, or in letters of
// either case) asks which; the answer is credited, and no answer credits nothing.
TEST_F(StockCheck, AScanNamingTwoListedOrdersAsksWhich)
{
    addOrder(1, QStringLiteral("b7"), 1, TagDay, {{101, 2, 1}}); // 3 tags
    addOrder(2, QStringLiteral("B7"), 2, TagDay, {{102, 1, 1}}); // 2 tags
    addOrder(3, QStringLiteral("C8"), 3, TagDay, {{103, 1, 1}}); // 2 tags
    auto *w = open();
    ASSERT_EQ(rows(w), QStringList({"B7:2::", "C8:2::", "b7:3::"}));
    const struct
    {
        const char *scan;
        std::optional<QString> answer; // nothing: the question is cancelled
        bool asked;
        QStringList rows;
    } steps[] = {
        {"B7", QStringLiteral("2"), true, {"B7:2::", "C8:2::", "b7:3:1:2"}},
        {"b7", QStringLiteral("1"), true, {"B7:2:1:1", "C8:2::", "b7:3:1:2"}},
        {"B7", std::nullopt, true, {"B7:2:1:1", "C8:2::", "b7:3:1:2"}},
        {"B7", QStringLiteral("5"), true, {"B7:2:1:1", "C8:2::", "b7:3:1:2"}},
        {"c8", QString(), false, {"B7:2:1:1", "C8:2:1:1", "b7:3:1:2"}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.scan);
        w->Timer1_Timer();
        test::DialogScript dialogs;
        if (s.answer)
            dialogs.answerText(*s.answer);
        else
            dialogs.cancel();
        scan(w, QLatin1String(s.scan));
        EXPECT_EQ(dialogs.count(), s.asked ? 1 : 0);
        if (s.asked) {
            // The question lists the orders by the list's own order.
            const QString question = dialogs.lastText();
            EXPECT_TRUE(question.contains(QStringLiteral("1.  B7")) &&
                        question.contains(QStringLiteral("2.  b7")))
                << question.toStdString();
        }
        EXPECT_EQ(rows(w), s.rows);
    }
}

} // namespace
