// A long register's print ended part way through its fill, through the real window: its
// preview closed, or a new print started, while the fill is held at a row. The company file
// and the company list stay as they were, every row of every table, and no connection keeps a
// staging table of the print.
#include "ReportsFixture.h"

#include "data/Databases.h"
#include "platform/core/Settings.h"
#include "platform/db/RowView.h"
#include "platform/report/ViewerWidget.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/Grid.h"
#include "printing/StagingTables.h"
#include "printing/Windows.h"
#include "reports/Windows.h"
#include "reports/frmOrderRegister.h"
#include "support/DialogScript.h"
#include "support/StagedRows.h"

#include <QCryptographicHash>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Copies order `id` (its Voucher row and garment lines) `copies` times the same day under new
// ids and numbers, straight into the file: a register of thousands of lines at once.
void midFillCopyOrder(db::Database &database, qint64 id, int copies)
{
    for (const QString &table : {QStringLiteral("Voucher"), QStringLiteral("Transaction")}) {
        QStringList columns, values;
        database.forEachRow(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteName(table)), {},
                            [&](const db::RowView &row) {
                                const QString column = row.text(1);
                                columns << db::quoteName(column);
                                if (column == QLatin1String("VoucherID"))
                                    values << QStringLiteral("1000000 + n.x");
                                else if (column == QLatin1String("TransactionID"))
                                    values
                                        << QStringLiteral("10000000 + 100 * n.x + t.rowid % 100");
                                else if (column == QLatin1String("VchNo"))
                                    values << QStringLiteral("printf('P%05d', n.x)");
                                else
                                    values << QStringLiteral("t.") + db::quoteName(column);
                            });
        database.execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                        "FROM n WHERE x < ?) INSERT INTO %1 (%2) SELECT %3 FROM "
                                        "%1 t, n WHERE t.VoucherID = ?")
                             .arg(db::quoteName(table), columns.join(QLatin1Char(',')),
                                  values.join(QLatin1Char(','))),
                         {copies, id});
    }
}

// Every row of every table of the file, in one digest, read on a connection of its own.
QByteArray midFillDigest(const QString &file)
{
    const auto database = db::Database::open(file, platform::Settings::companyPassword());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const db::Recordset tables = database->query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (int t = 0; t < tables.recordCount(); ++t) {
        const QString table = tables.at(t, QStringLiteral("name")).toString();
        hash.addData(table.toUtf8());
        database->forEachRow(QStringLiteral("SELECT * FROM %1").arg(db::quoteName(table)), {},
                             [&hash](const db::RowView &row) {
                                 for (int c = 0; c < row.columnCount(); ++c)
                                     hash.addData(row.text(c).toUtf8() + '\x1f');
                                 hash.addData("\x1e");
                             });
    }
    return hash.result();
}

// Holds the first long fill to reach row `at` there until the fill is stopped; the fills after
// it go on.
class MidFillHold
{
public:
    explicit MidFillHold(qsizetype at)
    {
        printing::HookStagingRows([this, at](qsizetype row, const std::atomic<bool> &stopped) {
            if (row != at)
                return;
            if (m_held++ > 0) {
                ++m_passed;
                return;
            }
            while (!stopped) // polled: nothing else tells the stop
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_stopped = true;
        });
    }
    ~MidFillHold() { printing::HookStagingRows({}); }

    // The fill is held at its row; it was stopped there; later fills that passed the row.
    bool held() const { return m_held > 0; }
    bool stopped() const { return m_stopped; }
    int passed() const { return m_passed; }

private:
    std::atomic<int> m_held{0};
    std::atomic<bool> m_stopped{false};
    std::atomic<int> m_passed{0};
};

constexpr int MidFillCopies = 3000;       // two lines each: a fill of six thousand rows
constexpr qsizetype MidFillHeldAt = 1500; // past the first run, which the preview waits for

} // namespace

class PrintMidFill : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        signIn(QStringLiteral("Clerk"));
        registerPrintingWindows();
        registerReportsWindows();
        fillMay();
        midFillCopyOrder(db(), order1, MidFillCopies);
        data::openCompanyList();
    }
    void TearDown() override
    {
        printing::HookStagingRows({});
        ReportsFixture::TearDown();
    }

    frmOrderRegister *openRegister()
    {
        auto *w = openWindow<frmOrderRegister>(QStringLiteral("frmOrderRegister"));
        w->dtpFromDate->setDate(may(1));
        w->dtpToDate->setDate(may(31));
        w->cmdOK->click();
        EXPECT_GT(w->Grid->rowCount(), 2 * MidFillCopies);
        return w;
    }
    static report::ViewerWidget *viewer()
    {
        QWidget *preview = ui::openSingleWindow(QStringLiteral("frmCRViewer"));
        return preview ? preview->findChild<report::ViewerWidget *>() : nullptr;
    }
    void useRegisterFile(bool use)
    {
        const QString path = app.path(QStringLiteral("Order Register.rpt"));
        QFile::remove(path);
        if (!use)
            return;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"table": "dao", "sections": [{"kind": "detail", "height": 5, "items": [
            {"type": "field", "field": "T7", "x": 0, "y": 0, "w": 50, "h": 5}]}]})");
    }
    // Both files as they were before the print: sound, every row of every table the same, and
    // no staging table left on this program's connections or on the spare ones.
    void expectFilesAsBefore(const QByteArray &companyBefore, const QByteArray &listBefore)
    {
        for (const auto &[database, before] :
             {std::pair<db::Database *, QByteArray>{&data::CompanyDb(), companyBefore},
              std::pair<db::Database *, QByteArray>{&data::CompanyListDb(), listBefore}}) {
            SCOPED_TRACE(database->path().toStdString());
            EXPECT_EQ(database->integrityCheck(), QStringLiteral("ok"));
            EXPECT_EQ(midFillDigest(database->path()), before);
            for (const auto &connection : {database, database->openAnother().get()})
                EXPECT_EQ(connection
                              ->scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master "
                                                      "WHERE type = 'table'"))
                              .toInt(),
                          0);
        }
    }
};

// The preview closed while its fill is held: the fill stops there, and nothing of it is left.
// Through the shop's report file (staged beside the company list) and the built-in design
// (beside the company file).
TEST_F(PrintMidFill, APreviewClosedMidFillLeavesBothFilesAsTheyWere)
{
    frmOrderRegister *w = openRegister();
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "report file" : "built-in design");
        useRegisterFile(withFile);
        const QByteArray companyBefore = midFillDigest(data::CompanyDb().path());
        const QByteArray listBefore = midFillDigest(data::CompanyListDb().path());
        {
            MidFillHold hold(MidFillHeldAt);
            {
                test::DialogScript dialogs;
                w->cmdPrint->click();
                EXPECT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
            }
            report::ViewerWidget *shown = viewer();
            ASSERT_TRUE(shown);
            ASSERT_TRUE(QTest::qWaitFor([&hold] { return hold.held(); }, 120000));
            EXPECT_GE(shown->pageCount(), 1);
            EXPECT_FALSE(hold.stopped());
            ui::closeWindow(shown->window());
            settle();
            // Closing let go of the rows: the fill was stopped at its row.
            EXPECT_TRUE(hold.stopped());
            EXPECT_FALSE(printing::StopStagingFeeds());
        }
        expectFilesAsBefore(companyBefore, listBefore);
    }
}

// A new print while the first one's fill is held (through the report file) takes the preview's
// place: the first fill stops there, the new one (the built-in design) is staged whole and
// shown, and once its preview is closed both files are as they were.
TEST_F(PrintMidFill, ANewPrintMidFillLeavesBothFilesAsTheyWere)
{
    frmOrderRegister *w = openRegister();
    const QByteArray companyBefore = midFillDigest(data::CompanyDb().path());
    const QByteArray listBefore = midFillDigest(data::CompanyListDb().path());
    {
        MidFillHold hold(MidFillHeldAt);
        useRegisterFile(true);
        {
            test::DialogScript dialogs;
            w->cmdPrint->click();
            EXPECT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
        }
        ASSERT_TRUE(viewer());
        ASSERT_TRUE(QTest::qWaitFor([&hold] { return hold.held(); }, 120000));

        // The new print, through the design.
        useRegisterFile(false);
        {
            test::DialogScript dialogs;
            w->cmdPrint->click();
            EXPECT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
        }
        report::ViewerWidget *shown = viewer();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(QTest::qWaitFor([shown] { return !shown->isFormatting(); }, 300000));
        EXPECT_TRUE(hold.stopped());
        EXPECT_EQ(hold.passed(), 1);
        // The design's document: every line of the register.
        EXPECT_EQ(test::staged(data::CompanyDb())
                      .scalar(QStringLiteral("SELECT count(*) FROM Printing"))
                      .toInt(),
                  w->Grid->rowCount());
        EXPECT_FALSE(printing::StopStagingFeeds());
        ui::closeWindow(shown->window());
        settle();
    }
    expectFilesAsBefore(companyBefore, listBefore);
}
