// The tax rates and GSTINs the government's offline tool takes, as every window and store that
// takes them judges them: the job master and the counter's Add in each order form for rates,
// the customer master, Company Details and company creation for GSTINs; and Ombrel names those
// stored earlier that the tool refuses, at its searches and in its exports.
#include "CounterFixture.h"

#include "../gstreturns/WorkbookSheets.h"
#include "companies/CompanyCreation.h"
#include "companies/Windows.h"
#include "companies/frmCreateCompany.h"
#include "gstreturns/PeriodReportForm.h"
#include "gstreturns/Templates.h"
#include "gstreturns/Windows.h"
#include "gstreturns/frmGSTExcelWorkbook.h"
#include "masters/AccountStore.h"
#include "masters/JobStore.h"
#include "masters/frmAccounts.h"
#include "masters/frmJob.h"
#include "platform/core/Refusal.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowShape.h"

#include <QDir>
#include <QSet>

using data::Money;
using gstreturns::PeriodReportForm;

namespace {

const QDate CodesJune(2024, 6, 10);

const QString RatesTail = QStringLiteral("0.1, 0.25, 1, 1.5, 3, 5, 7.5, 12, 18 and 28.");
const QString CgstSgstRefused = QStringLiteral("CGST % and SGST % must be equal, and together 0 "
                                               "or one of the rates the GST return takes: ") +
                                RatesTail;
const QString IgstRefused = QStringLiteral("IGST % must be 0 or the sum of CGST % and SGST %, one "
                                           "of the rates the GST return takes: ") +
                            RatesTail;

class CodesTheToolTakes : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
        ASSERT_TRUE(gstreturns::writeTemplates(app.path(QStringLiteral("gst returns"))));
        gstreturns::registerReturnsWindows();
        companies::registerCompaniesWindows();
        // Creation hands over to the login, which is not under test here.
        registerBareWindow(QStringLiteral("frmLogin"));
        shell::setRecorder([this](const shell::Action &a) {
            opened << a.target;
            return true;
        });
    }
    void TearDown() override
    {
        shell::setRecorder(nullptr);
        CounterFixture::TearDown();
    }

    // A June bill written before the rules, as the delivery window wrote it: one tax line of
    // 100 at these CGST and SGST rates to this account, with the GSTIN the account had then.
    void billStoredEarlier(qint64 id, qint64 account, double cgst, double sgst)
    {
        const QString gstin =
            scalar(QStringLiteral("SELECT OT21 FROM Account WHERE AccountID = ?"), {account})
                .toString();
        const QString number = QStringLiteral("GST/24-25/%1").arg(id);
        const double total = 100 + cgst + sgst;
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                            "EntryDate, PurchaseBillNo, TotalAmount, PartyID, AccountID, "
                            "TaxSystem) VALUES (?, 'Sale', ?, ?, ?, ?, ?, ?, ?, 'GST')"),
             {id, number, CodesJune, CodesJune, number, total, account, account});
        exec(QStringLiteral(
                 "INSERT INTO VAT (VoucherID, TransactionType, Date, EntryDate, PartyID, "
                 "TaxableAmt, TaxationType, Region, InputTaxCredit, TaxSystem, HSNCode, "
                 "IGSTPercentage, IGSTAmount, CGSTPercentage, CGSTAmount, SGSTPercentage, "
                 "SGSTAmount, AdditionalTaxAmount, StateCode, GSTIN, TotalAmount, "
                 "PurchaseBillNo) VALUES (?, 'Sale', ?, ?, ?, 100, 'Taxable', 'Local', ?, 'GST', "
                 "'998712', 0, 0, ?, ?, ?, ?, 0, '27', ?, ?, ?)"),
             {id, CodesJune, CodesJune, account,
              gstin.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"), cgst, cgst, sgst, sgst,
              gstin, total, number});
    }

    PeriodReportForm *openOnJune(const char *name)
    {
        auto *w = qobject_cast<PeriodReportForm *>(ui::createWindow(QLatin1String(name)));
        EXPECT_TRUE(w) << name;
        if (w) {
            w->dtpFromDate->setDate(QDate(2024, 6, 1));
            w->dtpToDate->setDate(QDate(2024, 6, 30));
        }
        return w;
    }
    static QString saved(const QString &path, const QString &note)
    {
        return QStringLiteral("The file was saved as ") + QDir::toNativeSeparators(path) +
               QStringLiteral(".\n\n") + note;
    }
    // OK in a section window says `note`; its CSV export says it after where the file went,
    // and the file, read as the tool reads it, holds `column` values `filed`.
    void searchAndExport(const char *window, const QString &note, const QString &column,
                         const QSet<QString> &filed)
    {
        SCOPED_TRACE(window);
        PeriodReportForm *w = openOnJune(window);
        ASSERT_TRUE(w);
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{note});
        dialogs.shown.clear();
        opened.clear();
        QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(dialogs.texts(), QStringList{saved(opened[0], note)});
        const ToolRecords file = readCsvAsTool(opened[0]);
        ASSERT_TRUE(file.ok);
        QSet<QString> values;
        for (const auto &row : file.rows)
            values << row.value(column);
        EXPECT_EQ(values, filed);
        delete w;
    }
    // The complete workbook's message names the same.
    void workbookSays(const QString &note)
    {
        auto *book =
            qobject_cast<gstreturns::frmGSTExcelWorkbook *>(openOnJune("frmGSTExcelWorkbook"));
        ASSERT_TRUE(book);
        test::DialogScript dialogs;
        opened.clear();
        QTest::mouseClick(book->cmdOK, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(dialogs.texts(), QStringList{saved(opened[0], note)});
        delete book;
    }

    QStringList opened; // the files handed to the shell to open
};

// One table of CGST/SGST/IGST rates, through the job window and the job store, Add at the
// counter in each order form for Wash stored earlier at them, and Ombrel's b2cs and HSN
// searches and exports and the complete workbook for June bills of Wash stored earlier.
TEST_F(CodesTheToolTakes, RatesAreOnesTheGstReturnTakesEverywhere)
{
    enum Refusal { Taken, CgstSgst, Igst };
    const struct
    {
        double cgst, sgst, igst;
        Refusal refusal;
    } cases[] = {
        {9, 9, 0, Taken},         {9, 9, 18, Taken},      {2.5, 2.5, 5, Taken},
        {0, 0, 0, Taken},         {0.05, 0.05, 0, Taken}, {0.125, 0.125, 0.25, Taken},
        {0.5, 0.5, 1, Taken},     {0.75, 0.75, 0, Taken}, {1.5, 1.5, 3, Taken},
        {3.75, 3.75, 7.5, Taken}, {6, 6, 12, Taken},      {14, 14, 28, Taken},
        {6, 0, 0, CgstSgst},      {0, 9, 0, CgstSgst},    {9, 0, 9, CgstSgst},
        {3, 3, 0, CgstSgst},      {7, 7, 0, CgstSgst},    {60, 60, 0, CgstSgst},
        {9, 6, 0, CgstSgst},      {0, 0, 18, Igst},       {9, 9, 9, Igst},
        {6, 6, 18, Igst},
    };
    const char *const forms[] = {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"};
    const QString addRefused = QStringLiteral("Wash's tax rates are not ones the GST return "
                                              "takes: correct them in the job master first.");
    auto *jobs = new frmJob;
    showActive(jobs);
    bool adding = false; // a refused job stays in the entry
    int n = 0;
    for (const auto &c : cases) {
        ++n;
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(c.cgst).arg(c.sgst).arg(c.igst).toStdString());
        const QString said = c.refusal == CgstSgst ? CgstSgstRefused
                             : c.refusal == Igst   ? IgstRefused
                                                   : QString();
        const auto storedRates = [this](const QString &name) {
            const db::Recordset rs = db().query(
                QStringLiteral("SELECT ON1, ON2, ON3 FROM Job WHERE JobName = ?"), {name});
            return rs.isEmpty() ? QString()
                                : QStringLiteral("%1/%2/%3")
                                      .arg(rs.number(QStringLiteral("ON2")))
                                      .arg(rs.number(QStringLiteral("ON1")))
                                      .arg(rs.number(QStringLiteral("ON3")));
        };
        const QString rates = QStringLiteral("%1/%2/%3").arg(c.cgst).arg(c.sgst).arg(c.igst);

        // The job window.
        {
            showActive(jobs);
            test::DialogScript dialogs;
            const QString name = QStringLiteral("Window %1").arg(n);
            if (!adding)
                jobs->cmdAdd_Click(); // New
            jobs->txtJobName->setText(name);
            jobs->txtCGSTPercentage->setText(QString::number(c.cgst));
            jobs->txtSGSTPercentage->setText(QString::number(c.sgst));
            jobs->txtIGSTPercentage->setText(QString::number(c.igst));
            jobs->cmdAdd_Click(); // Save
            adding = c.refusal != Taken;
            EXPECT_EQ(dialogs.texts(),
                      QStringList{adding ? said : QStringLiteral("New Job has been Added.")});
            EXPECT_EQ(storedRates(name), adding ? QString() : rates);
            if (adding) {
                EXPECT_EQ(QApplication::focusWidget(),
                          c.refusal == Igst ? jobs->txtIGSTPercentage : jobs->txtCGSTPercentage);
            }
        }
        // The job store.
        {
            masters::JobRecord job;
            job.jobName = QStringLiteral("Store %1").arg(n);
            job.cgst = c.cgst;
            job.sgst = c.sgst;
            job.igst = c.igst;
            try {
                masters::addJob(job);
                EXPECT_EQ(c.refusal, Taken);
            } catch (const platform::Refusal &r) {
                EXPECT_EQ(r.text, said);
            }
            EXPECT_EQ(storedRates(job.jobName), c.refusal == Taken ? rates : QString());
        }
        // Add at the counter, Wash stored earlier at these rates.
        exec(QStringLiteral("UPDATE Job SET ON1 = ?, ON2 = ?, ON3 = ? WHERE JobID = 1"),
             {c.sgst, c.cgst, c.igst});
        for (int f = 0; f < 3; ++f) {
            const char *form = forms[f];
            SCOPED_TRACE(form);
            const QString number = QString::number(n * 10 + f);
            if (c.refusal == Taken) {
                const qint64 order =
                    bookOrder(number, QStringLiteral("ASHA RAO"), {{"1", "SH", {}}}, {}, form);
                const db::Recordset line = db().query(
                    QStringLiteral("SELECT ON5, ON3 FROM Details WHERE VoucherID = ? AND JobID = "
                                   "1"),
                    {order});
                ASSERT_EQ(line.recordCount(), 1);
                // The form without GST charges none.
                const bool gst = QLatin1String(form) != QLatin1String("frmOrderForm");
                EXPECT_EQ(line.number(QStringLiteral("ON5")), gst ? c.cgst : 0);
                EXPECT_EQ(line.number(QStringLiteral("ON3")), gst ? c.sgst : 0);
                continue;
            }
            auto *order = openActive<OrderFormWindow>(form);
            ASSERT_TRUE(order);
            QTest::mouseClick(order->cmdNew, Qt::LeftButton);
            order->dtpDate->setDate(day);
            order->txtVchNo->setText(number);
            type(order->txtAccountName, QStringLiteral("ASHA RAO"));
            enter(order->txtAccountName);
            test::DialogScript dialogs;
            addGarment(order, {"1", "SH", {}});
            EXPECT_EQ(dialogs.texts(), QStringList{addRefused});
            EXPECT_TRUE(order->lines().isEmpty());
            dialogs.defaultAnswer = ui::Answer::No;
            QTest::mouseClick(order->cmdNew, Qt::LeftButton); // Save: nothing to save
            delete order;
            EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("VchNo = ?"), {number}), 0);
        }
    }
    // A June bill stored earlier for Wash at each case's rates: the counter charged its CGST and
    // SGST.
    n = 0;
    for (const auto &c : cases)
        billStoredEarlier(1000 + ++n, 1, c.cgst, c.sgst);

    // Ombrel names the lines whose filed rate, CGST % + SGST %, the tool refuses: 6 (6/0, 3/3),
    // 9 (0/9, 9/0), 14, 15 (9 + 6) and 120; those of 0/0/18, 9/9/9 and 6/6/18 are filed at 0,
    // 18 and 12, which it takes.
    const QString note =
        QStringLiteral(
            "7 lines of this period are at a rate the offline tool refuses: 6 % (2 lines), 9 % (2 "
            "lines), 14 % (1 line), 15 % (1 line), 120 % (1 line). Their rows are written at the "
            "rates stored, and the tool refuses such rows; it takes 0, ") +
        RatesTail;
    // Every rate but nil (filed in exemp) is a b2cs row, as stored.
    const QSet<QString> b2csRates{"18", "5",  "0.1", "0.25", "1",  "1.5", "3", "7.5",
                                  "12", "28", "6",   "9",    "14", "120", "15"};
    searchAndExport("frmGSTR1b", note, QStringLiteral("Rate"), b2csRates);
    searchAndExport("frmGSTHSNReport", note, QStringLiteral("Rate"),
                    b2csRates + QSet<QString>{"0"});
    workbookSays(note);
}

// One table of GSTINs, as typed, through the customer window and store, Ombrel's b2b search
// and export and the complete workbook for June bills to customers stored earlier with them,
// Company Details, and company creation by its window and its store. A GSTIN is stored and
// filed without blanks round it and in capitals.
TEST_F(CodesTheToolTakes, GstinsAreOnesTheToolTakesEverywhere)
{
    const QString shape = QStringLiteral(" is not a GSTIN the GST offline tool takes: its shape "
                                         "is none of regular, UIN, TDS or non-resident.");
    const struct
    {
        const char *typed;
        const char *stored; // as stored and filed
        QString refusal;    // empty: taken
    } cases[] = {
        {"27AAACR5055K1Z7", "27AAACR5055K1Z7", {}},   // regular
        {" 29abcde1234f1zw ", "29ABCDE1234F1ZW", {}}, // blanks round it, small letters
        {"9917USA00001ON4", "9917USA00001ON4", {}},   // UIN
        {"07DELA12345B1DE", "07DELA12345B1DE", {}},   // TDS
        {"9917GBR29001NRG", "9917GBR29001NRG", {}},   // non-resident
        {"01ABCDE1234F1ZE", "01ABCDE1234F1ZE", {}},   // the state codes' ends
        {"38ABCDE1234F1ZX", "38ABCDE1234F1ZX", {}},
        {"97ABCDE1234F1ZT", "97ABCDE1234F1ZT", {}},
        {"9917USA00001OSU", "9917USA00001OSU", "9917USA00001OSU" + shape},
        {" 27aapfu0939f0zw ", "27AAPFU0939F0ZW", "27AAPFU0939F0ZW" + shape}, // 13th: 0
        {"27AAPFU0939F1KP", "27AAPFU0939F1KP", "27AAPFU0939F1KP" + shape},   // 14th: K
        {"2712345678901ZR", "2712345678901ZR", "2712345678901ZR" + shape},
        {"27AAPFUA939F1ZB", "27AAPFUA939F1ZB", "27AAPFUA939F1ZB" + shape},
        {"29ABCDE1234F1Z5", "29ABCDE1234F1Z5",
         "29ABCDE1234F1Z5 is not a GSTIN: its check character should be W."},
        {"39ABCDE1234F1ZV", "39ABCDE1234F1ZV",
         "39ABCDE1234F1ZV is not a GSTIN: its first two digits should be a state code (01 to "
         "38, 97 or 99)."},
        {"ABCDE1234F", "ABCDE1234F", "ABCDE1234F is not a GSTIN: a GSTIN has 15 characters."},
    };
    const auto storedGstin = [this](const char *table, const char *column, const QString &name) {
        const db::Recordset rs =
            db().query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(QLatin1String(column), QLatin1String(table),
                                QLatin1String(table) == QLatin1String("Account")
                                    ? QStringLiteral("AccountName")
                                    : QStringLiteral("CompanyName")),
                       {name});
        return rs.isEmpty() ? std::optional<QString>() : rs.text(QLatin1String(column));
    };

    auto *customers = new frmAccounts;
    showActive(customers);
    bool adding = false; // a refused customer stays in the entry
    int n = 0;
    QStringList named;   // Ombrel's words for the bills' GSTINs it refuses, in order
    QSet<QString> filed; // the b2b file's GSTINs
    for (const auto &c : cases) {
        ++n;
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        const QString stored = QString::fromLatin1(c.stored);
        const bool taken = c.refusal.isEmpty();
        // The customer window.
        {
            test::DialogScript dialogs;
            const QString name = QStringLiteral("Window %1").arg(n);
            if (!adding)
                customers->cmdAdd_Click(); // New
            customers->txtAccountName->setText(name);
            customers->txtGSTNo->clear();
            QTest::keyClicks(customers->txtGSTNo, typed);
            customers->cmdAdd_Click(); // Save
            adding = !taken;
            EXPECT_EQ(
                dialogs.texts(),
                QStringList{taken ? QStringLiteral("New Account has been Added.") : c.refusal});
            EXPECT_EQ(storedGstin("Account", "OT21", name),
                      taken ? std::optional(stored) : std::nullopt);
            if (!taken) {
                EXPECT_EQ(QApplication::focusWidget(), customers->txtGSTNo);
                EXPECT_EQ(customers->txtGSTNo->text(), typed);
            }
        }
        // The customer store.
        {
            masters::AccountRecord a;
            a.accountName = QStringLiteral("Store %1").arg(n);
            a.gstNo = typed;
            try {
                masters::addAccount(test::FullRights, a);
                EXPECT_TRUE(taken);
            } catch (const platform::Refusal &r) {
                EXPECT_EQ(r.text, c.refusal);
            }
            EXPECT_EQ(storedGstin("Account", "OT21", a.accountName),
                      taken ? std::optional(stored) : std::nullopt);
        }
        filed << stored;
        if (!taken)
            named << c.refusal;
    }
    // A customer stored earlier with each GSTIN as typed, and a June bill to it.
    n = 0;
    for (const auto &c : cases) {
        ++n;
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, DC, OT21, OT23) VALUES "
                            "(?, ?, 'D', ?, '27')"),
             {1000 + n, QStringLiteral("Earlier %1").arg(n), QString::fromLatin1(c.typed)});
        billStoredEarlier(1000 + n, 1000 + n, 9, 9);
    }

    // Ombrel files each GSTIN as the customer master now stores it and names those it refuses,
    // with the rows that carry them.
    const QString note = QStringLiteral("%1 rows of this period carry a GSTIN the offline tool "
                                        "refuses:\n")
                             .arg(named.size()) +
                         named.join(QLatin1Char('\n'));
    searchAndExport("frmGSTR1", note, QStringLiteral("GSTIN/UIN of Recipient"), filed);
    workbookSays(note);

    // Company Details: a refused GSTIN leaves the one stored before.
    QString company = QStringLiteral("27AAPFC1234D1ZR");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        test::DialogScript dialogs;
        QPointer<frmCreateCompany> w =
            qobject_cast<frmCreateCompany *>(companies::showCompanyDetails());
        ASSERT_TRUE(w);
        showActive(w);
        w->txtGSTNo->setText(QString::fromLatin1(c.typed));
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        settle();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{c.refusal.isEmpty()
                                  ? QStringLiteral("Company Info Saved successfully")
                                  : c.refusal});
        if (c.refusal.isEmpty())
            company = QString::fromLatin1(c.stored);
        EXPECT_EQ(storedGstin("Company", "GSTNo", QStringLiteral("CITY DRY CLEANERS")), company);
        if (!w.isNull())
            ui::closeWindow(w);
        settle();
    }

    // Creation, by the window and by the store, into a folder of their own: a refused GSTIN
    // makes nothing.
    const QString made = app.path(QStringLiteral("Made"));
    ASSERT_TRUE(QDir().mkpath(made));
    ASSERT_TRUE(data::OpenCompanyListDatabase());
    data::CompanyListDb().execute(QStringLiteral("UPDATE Path SET DefaultPath = ?"), {made});
    const auto companiesMade = [&made] {
        return QDir(made).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    n = 0;
    for (const auto &c : cases) {
        ++n;
        SCOPED_TRACE(c.typed);
        const bool taken = c.refusal.isEmpty();
        const auto before = companiesMade();
        const QString storedNow = QString::fromLatin1(c.stored);
        {
            test::DialogScript dialogs;
            QPointer<frmCreateCompany> w = openWindow<frmCreateCompany>("frmCreateCompany");
            ASSERT_TRUE(w);
            showActive(w);
            const QString name = QStringLiteral("Window %1").arg(n);
            w->txtCompanyName->setText(name);
            w->txtGSTNo->setText(QString::fromLatin1(c.typed));
            QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
            settle();
            ASSERT_EQ(dialogs.count(), 1);
            EXPECT_EQ(dialogs.shown[0].text.startsWith(QStringLiteral("New Company has been")),
                      taken)
                << dialogs.lastText().toStdString();
            if (taken)
                EXPECT_EQ(storedGstin("Company", "GSTNo", name), storedNow);
            else
                EXPECT_EQ(dialogs.lastText(), c.refusal);
            if (!w.isNull())
                ui::closeWindow(w);
            settle();
        }
        {
            companies::CompanyFields fields;
            fields.CompanyName = QStringLiteral("Store %1").arg(n);
            fields.GSTNo = QString::fromLatin1(c.typed);
            fields.StartDate = QDate(2024, 4, 1);
            fields.EndDate = QDate(2025, 3, 31);
            try {
                companies::createCompany(fields, made, QStringLiteral("u"), QStringLiteral("p"));
                EXPECT_TRUE(taken);
                EXPECT_EQ(storedGstin("Company", "GSTNo", fields.CompanyName), storedNow);
            } catch (const platform::Refusal &r) {
                EXPECT_EQ(r.text, c.refusal);
            }
        }
        EXPECT_EQ(companiesMade(), before + (taken ? 2 : 0));
    }
}

} // namespace
