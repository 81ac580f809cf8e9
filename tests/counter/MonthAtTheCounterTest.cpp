// A month at the counter, booked, delivered and paid through the windows as staff work, then
// filed: customers in the shop's state and in two others (one registered), jobs at 0 to 28 %
// with cess, orders delivered in two and three bills, a delivery undone and made again,
// receipts. What the tax invoices printed is what every return shows, to the paisa, and the
// files read back by their headings (as the offline tool reads them) carry it.

#include "CounterFixture.h"

#include "../gstreturns/WorkbookSheets.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr1Workbook.h"
#include "gstreturns/Gstr3B.h"
#include "gstreturns/Gstr3Sections.h"
#include "gstreturns/PeriodReportForm.h"
#include "gstreturns/Registers.h"
#include "gstreturns/Sections.h"
#include "gstreturns/Templates.h"
#include "gstreturns/Windows.h"
#include "gstreturns/frmGSTExcelWorkbook.h"
#include "gstreturns/frmGSTR3B.h"
#include "platform/shell/Shell.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <QSet>

#include <cstdlib>

namespace {

using data::Money;
using namespace gstreturns;

const Period June{QDate(2024, 6, 1), QDate(2024, 6, 30)};
const QString Home = QStringLiteral("27-Maharashtra");

// The heading lines of the files, as the offline tool reads them.
const QMap<QString, QString> ToolHeadings = {
    {"b2b.csv", "GSTIN/UIN of Recipient,Invoice Number,Invoice date,Invoice Value,Place Of "
                "Supply,Reverse Charge,Invoice Type,E-Commerce GSTIN,Rate,Taxable Value,Cess "
                "Amount"},
    {"b2cl.csv", "Invoice Number,Invoice date,Invoice Value,Place Of Supply,Rate,Taxable "
                 "Value,Cess Amount,E-Commerce GSTIN"},
    {"b2cs.csv", "Type,Place Of Supply,Rate,Taxable Value,Cess Amount,E-Commerce GSTIN"},
    {"exp.csv", "Export Type,Invoice Number,Invoice date,Invoice Value,Port Code,Shipping Bill "
                "Number,Shipping Bill Date,Rate,Taxable Value,Cess Amount"},
    {"hsn.csv", "HSN,Description,UQC,Total Quantity,Total Value,Rate,Taxable Value,Integrated "
                "Tax Amount,Central Tax Amount,State/UT Tax Amount,Cess Amount"},
    {"docs.csv", "Nature of Document,Sr. No. From,Sr. No. To,Total Number,Cancelled"},
    {"nill.csv", "Description,Nil Rated Supplies,Exempted(other than nil rated/non GST "
                 "supply),Non-GST Supplies"},
};

Money amount(const QString &text)
{
    return Money::fromText(text);
}

// The five tax heads of a set of supplies.
struct Heads
{
    Money taxable, igst, cgst, sgst, cess;
    Heads &operator+=(const Heads &o)
    {
        taxable += o.taxable;
        igst += o.igst;
        cgst += o.cgst;
        sgst += o.sgst;
        cess += o.cess;
        return *this;
    }
    QStringList texts() const
    {
        return {taxable.toFixed(), igst.toFixed(), cgst.toFixed(), sgst.toFixed(), cess.toFixed()};
    }
};

// The tax head a grid column or a footer box adds to, by its caption; null for the rest
// (rates, values, counts, the register's group and bill totals).
Money Heads::*headOf(const QString &caption)
{
    static const QHash<QString, Money Heads::*> named = {
        {"Taxable Amt", &Heads::taxable},
        {"Taxable Value", &Heads::taxable},
        {"Taxable Amount", &Heads::taxable},
        {"Aggregate Value", &Heads::taxable},
        {"Nil Rated", &Heads::taxable},
        {"Exempted", &Heads::taxable},
        {"Non GST", &Heads::taxable},
        {"IGST", &Heads::igst},
        {"IGST Amt", &Heads::igst},
        {"IGST Amount", &Heads::igst},
        {"CGST", &Heads::cgst},
        {"CGST Amt", &Heads::cgst},
        {"CGST Amt.", &Heads::cgst},
        {"CGST Amount", &Heads::cgst},
        {"SGST", &Heads::sgst},
        {"SGST Amt", &Heads::sgst},
        {"SGST Amt.", &Heads::sgst},
        {"SGST Amount", &Heads::sgst},
        {"A.Tax", &Heads::cess},
        {"Cess", &Heads::cess},
        {"Add. Tax Amt", &Heads::cess},
        {"Additional Tax", &Heads::cess},
        {"Additional Tax Amount", &Heads::cess},
        {"Total Additional Tax", &Heads::cess},
    };
    if (named.contains(caption))
        return named.value(caption);
    // The register's rate groups: "IGST 18%", "CGST 9%", "SGST 9%", "A.Tax 1%".
    if (!caption.endsWith(QLatin1String(" %"))) {
        if (caption.startsWith(QLatin1String("IGST ")))
            return &Heads::igst;
        if (caption.startsWith(QLatin1String("CGST ")))
            return &Heads::cgst;
        if (caption.startsWith(QLatin1String("SGST ")))
            return &Heads::sgst;
        if (caption.startsWith(QLatin1String("A.Tax ")))
            return &Heads::cess;
    }
    return nullptr;
}

// An amount as a grid cell or a footer box shows it ("1,390.00").
Money shownAmount(QString text)
{
    return Money::fromText(text.remove(QLatin1Char(',')));
}

// The rows a window's grid lists, the empty rows it pads with left out.
QVector<QStringList> listedRows(const widgets::Grid *grid)
{
    QVector<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->cellText(r, c);
        if (!cells.join(QString()).trimmed().isEmpty())
            rows << cells;
    }
    return rows;
}

// The same of a core's rows.
QVector<QStringList> cellsOf(const QVector<GridRow> &rows)
{
    QVector<QStringList> out;
    for (const GridRow &row : rows)
        if (!row.cells.join(QString()).trimmed().isEmpty())
            out << row.cells;
    return out;
}

// What a window's grid adds up to by tax head.
Heads gridHeads(const widgets::Grid *grid)
{
    Heads h;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (Money Heads::*head = headOf(grid->columnCaption(c)))
            for (int r = 0; r < grid->rowCount(); ++r)
                h.*head += shownAmount(grid->cellText(r, c));
    return h;
}

// The footer's boxes by the captions above them.
QMap<QString, Money> footerBoxes(const PeriodReportForm *w)
{
    QMap<QString, Money> boxes;
    for (const QLineEdit *box : w->footer->findChildren<QLineEdit *>()) {
        for (const QLabel *caption : w->footer->findChildren<QLabel *>())
            if (caption->geometry().left() == box->geometry().left() &&
                caption->geometry().bottom() < box->geometry().bottom())
                boxes.insert(caption->text(), shownAmount(box->text()));
    }
    return boxes;
}

class MonthAtTheCounter : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        ASSERT_TRUE(writeTemplates(app.path(QStringLiteral("gst returns"))));
        exec(QStringLiteral(
                 "INSERT INTO Account (AccountID, AccountName, City, Mobile1, OpBal, DC, OT23, "
                 "OT21, PartyType) VALUES "
                 "(1, 'ASHA RAO', 'Pune', '98450', 0, 'D', '27', NULL, 'Within State Consumer'), "
                 "(2, 'RAVI & SONS', 'Nashik', '98451', 0, 'D', '27', ?, "
                 "'Within State B2B Party'), "
                 "(3, 'MEENA IYER', 'Goa', '98452', 0, 'D', '30', NULL, 'Out of State Consumer'), "
                 "(4, 'DELHI TEXTILES', 'Delhi', '98453', 0, 'D', '07', ?, "
                 "'Out of State B2B Party')"),
             {QStringLiteral("27AAACR5055K1Z7"), QStringLiteral("07AAACD1234E1ZB")});
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                            "(1, 'Shirt', 'SH', 2), (2, 'Saree', 'SR', 1), (3, 'Towel', 'TW', 1), "
                            "(4, 'Jacket', 'JK', 1), (5, 'Curtain', 'CT', 1)"));
        // 18 %, 5 %, nil-rated, 28 % with 1 % cess and 12 %.
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4, OT3) "
                            "VALUES (1, 'Dry Clean', 'DC', 9, 9, 0, '998712'), "
                            "(2, 'Press', 'PR', 2.5, 2.5, 0, '998713'), "
                            "(3, 'Wash', 'WS', 0, 0, 0, '998714'), "
                            "(4, 'Leather', 'LT', 14, 14, 1, '998715'), "
                            "(5, 'Darn', 'DN', 6, 6, 0, '998716')"));
        // Rates whose tax runs past the paisa.
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (1, 1, 1, 'Dry Clean', 37.5, 'Y'), "
                            "(2, 1, 2, 'Press', 12.5, 'N'), (3, 2, 1, 'Dry Clean', 300, 'Y'), "
                            "(4, 3, 3, 'Wash', 35, 'Y'), (5, 4, 4, 'Leather', 455.55, 'Y'), "
                            "(6, 5, 5, 'Darn', 123.45, 'Y')"));
    }

    // Delivers and keeps the printed invoice, which asks for what the frame showed before Done.
    qint64 bill(int date, const QString &order, const QHash<QString, QString> &pieces = {})
    {
        day = QDate(2024, 6, date);
        const qint64 id = deliver(order, pieces);
        EXPECT_GT(id, 0) << order.toStdString();
        printed[id] = printedBill(id);
        EXPECT_EQ(frameBillAmount, printed[id].amount.toFixed()) << order.toStdString();
        return id;
    }
    void undo(qint64 bill)
    {
        undoDelivery(bill);
        printed.remove(bill);
    }

    Heads printedHeads(bool nilOnly = false) const
    {
        Heads h;
        for (const PrintedBill &b : printed) {
            for (const PrintedBill::TaxLine &l : b.lines) {
                if (nilOnly && !l.rate.isZero())
                    continue;
                h.taxable += l.taxable;
                h.igst += l.igst;
                h.cgst += l.cgst;
                h.sgst += l.sgst;
                h.cess += l.cess;
            }
        }
        return h;
    }
    const PrintedBill *printedNumber(const QString &number) const
    {
        for (const PrintedBill &b : printed)
            if (b.number == number)
                return &b;
        return nullptr;
    }
    Money printedTotalOf(qint64 account)
    {
        Money total;
        for (const PrintedBill &b : printed) {
            const qint64 party =
                scalar(QStringLiteral("SELECT AccountID FROM Voucher WHERE VoucherID = ?"),
                       {b.voucherId})
                    .toLongLong();
            if (party == account)
                total += b.amount;
        }
        return total;
    }
    // Takes what a bill just printed asks for, as the customer hands it over at delivery.
    void payPrinted(qint64 bill, qint64 account)
    {
        const PrintedBill asked = printed.value(bill);
        payAtDelivery(bill, asked.amount.toFixed());
        paidAtDelivery[account] += asked.amount;
        // Saved again with the money, the bill asks for what it asked for.
        printed[bill] = printedBill(bill);
        EXPECT_EQ(printed[bill].amount, asked.amount) << asked.number.toStdString();
    }

    // The month at the counter: four customers' orders booked, delivered in one, two and
    // three bills (one undone and made again, one undone after a later bill) and paid; orders
    // of the other two forms and with discounts among them.
    void bookJune()
    {
        // The orders of the 3rd; Ravi pays 500 as he books.
        day = QDate(2024, 6, 3);
        const QString asha = QStringLiteral("ASHA RAO"), ravi = QStringLiteral("RAVI & SONS"),
                      meena = QStringLiteral("MEENA IYER"),
                      delhi = QStringLiteral("DELHI TEXTILES");
        ASSERT_TRUE(bookOrder("301", asha, {{"3", "SH", {"PR"}}, {"2", "TW", {}}}));
        ASSERT_TRUE(bookOrder("302", ravi, {{"1", "JK", {}}, {"2", "CT", {}}}, "500"));
        ASSERT_TRUE(bookOrder("303", meena, {{"1", "SR", {}}, {"1", "TW", {}}}));
        ASSERT_TRUE(bookOrder("304", delhi, {{"3", "SH", {}}, {"1", "JK", {}}, {"1", "CT", {}}}));

        // Asha's order in two bills, Delhi's in three.
        bill(5, "301", {{"Shirt", "1"}, {"Towel", "0"}});
        bill(5, "304", {{"Shirt", "1"}, {"Jacket", "0"}, {"Curtain", "0"}});
        bill(8, "302");
        bill(8, "303");
        // Towels alone: a bill of nil-rated lines only. Undone at once and made again, it keeps
        // its number.
        day = QDate(2024, 6, 10);
        ASSERT_TRUE(bookOrder("305", asha, {{"2", "TW", {}}}));
        undo(bill(10, "305"));
        bill(10, "305");
        bill(12, "301");
        bill(12, "304", {{"Shirt", "1"}, {"Jacket", "1"}, {"Curtain", "0"}});
        // A bill undone after a later one: its number is left unused, cancelled.
        day = QDate(2024, 6, 15);
        ASSERT_TRUE(bookOrder("306", ravi, {{"1", "SR", {}}}));
        ASSERT_TRUE(bookOrder("307", meena, {{"1", "JK", {}}}));
        const qint64 undone = bill(15, "306");
        cancelled = printed.value(undone).number;
        bill(15, "307");
        undo(undone);
        bill(16, "306");
        bill(20, "304");

        // Orders with discounts, in every form. Ravi's in the form that taxes the gross value:
        // 10 % off the shirts' line (their dry cleaning's tax runs past the paisa), 5 % off the
        // bill. Asha's without GST: 12.5 % off the sarees, 20.00 off the bill, 5 % service tax.
        // Delhi's with 7.5 % off the bill. Each delivered in parts; two bills are paid at the
        // counter as they are printed.
        exec(QStringLiteral("UPDATE Options SET ON2 = 5"));
        day = QDate(2024, 6, 18);
        ASSERT_TRUE(bookOrder("308", ravi, {{"3", "SH", {"PR"}, "10"}, {"1", "SR", {}}}, {},
                              "frmOrderFormGST", {QStringLiteral("5"), {}}));
        ASSERT_TRUE(bookOrder("309", asha, {{"2", "SR", {}, "12.5"}, {"3", "TW", {}}}, {},
                              "frmOrderForm", {{}, QStringLiteral("20")}));
        ASSERT_TRUE(bookOrder("310", delhi, {{"2", "SH", {}}, {"1", "SR", {}}}, {},
                              "frmOrderFormGST1", {QStringLiteral("7.5"), {}}));
        payPrinted(bill(21, "308", {{"Shirt", "1"}, {"Saree", "0"}}), 2);
        bill(21, "309", {{"Saree", "1"}, {"Towel", "0"}});
        bill(21, "310", {{"Saree", "0"}});
        bill(22, "308");
        payPrinted(bill(22, "309", {{"Saree", "1"}, {"Towel", "1"}}), 1);
        bill(23, "309");
        bill(24, "310");
        ASSERT_EQ(printed.size(), 17);
        // Each order's bills ask for the order's net amount, to the paisa.
        for (const char *order : {"308", "309", "310"}) {
            SCOPED_TRACE(order);
            const db::Recordset o = db().query(
                QStringLiteral("SELECT VoucherID, NetAmount, Discount FROM Voucher WHERE "
                               "TransactionType = 'Order Form' AND VchNo = ?"),
                {QLatin1String(order)});
            ASSERT_FALSE(o.isEmpty());
            EXPECT_FALSE(Money::fromVariant(o.value(2)).isZero());
            Money asked;
            for (const PrintedBill &b : printed)
                if (scalar(QStringLiteral("SELECT ON2 FROM Voucher WHERE VoucherID = ?"),
                           {b.voucherId})
                        .toLongLong() == o.value(0).toLongLong())
                    asked += b.amount;
            EXPECT_EQ(asked.toFixed(), Money::fromVariant(o.value(1)).toFixed());
        }
        Money lineDiscounts, serviceTax;
        for (const PrintedBill &b : printed) {
            lineDiscounts += b.lineDiscount;
            serviceTax += b.serviceTax;
        }
        EXPECT_FALSE(lineDiscounts.isZero());
        EXPECT_FALSE(serviceTax.isZero());

        // Each customer pays exactly what the bills printed (Ravi less his 500): nothing is left.
        day = QDate(2024, 6, 25);
        const struct
        {
            qint64 account;
            QString name;
            Money advance;
        } customers[] = {
            {1, asha, Money()}, {2, ravi, Money(500)}, {3, meena, Money()}, {4, delhi, Money()}};
        for (const auto &c : customers)
            receive(c.name,
                    (printedTotalOf(c.account) - c.advance - paidAtDelivery.value(c.account))
                        .toFixed());
        for (const auto &c : customers) {
            SCOPED_TRACE(c.name.toStdString());
            const Money balance = data::CustomerBalances(db()).balance(c.account);
            EXPECT_TRUE(balance.isZero()) << balance.toText().toStdString();
            EXPECT_EQ(balance.toFixed(), QStringLiteral("0.00"));
        }
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT count(*) FROM [Transaction] WHERE ON15 < Qty")).toInt(),
            0);
    }

    // A section's file as a window's export writes it, read back as the tool reads it.
    ToolRecords file(const QString &name, const QVector<QStringList> &cells)
    {
        const ExportResult r = exportTemplate(name, cells);
        EXPECT_TRUE(r.written) << r.message.toStdString();
        const ToolRecords read = readCsvAsTool(r.path);
        EXPECT_TRUE(read.ok) << name.toStdString();
        EXPECT_EQ(read.headings.join(QLatin1Char(',')), ToolHeadings.value(name));
        EXPECT_EQ(read.dropped, 0) << name.toStdString();
        return read;
    }

    void TearDown() override
    {
        shell::setRecorder(nullptr);
        CounterFixture::TearDown();
    }

    QMap<qint64, PrintedBill> printed;   // by the bill's VoucherID
    QHash<qint64, Money> paidAtDelivery; // by the customer's AccountID
    QString cancelled;                   // the number of the bill undone after a later one
    QStringList opened;                  // the files handed to the shell to open
};

TEST_F(MonthAtTheCounter, WhatTheInvoicesChargedIsWhatIsFiled)
{
    ASSERT_NO_FATAL_FAILURE(bookJune());

    // --- the returns of June --------------------------------------------------------------
    db::Database &company = db();
    const Heads invoiced = printedHeads();
    const Heads nilRated = printedHeads(true);
    EXPECT_TRUE(invoiced.igst.isZero()); // every job is charged CGST and SGST
    EXPECT_FALSE(invoiced.cess.isZero());
    EXPECT_FALSE(nilRated.taxable.isZero());

    // The bill-wise register: each bill at the Bill Amount it asked for, its total (taxable
    // value and tax) its invoice's; the heads add up.
    const SectionGrid register_ = billWiseRegister(company, June, ClassBoxes{});
    ASSERT_EQ(register_.rows.size(), printed.size());
    ASSERT_EQ(register_.columns[4].caption, QStringLiteral("Bill Amt"));
    Heads registered;
    const int last = int(register_.columns.size()) - 1;
    for (const GridRow &row : register_.rows) {
        EXPECT_EQ(paise(row.cells[4]), paise(printed.value(row.tag).amount)) << row.tag;
        EXPECT_EQ(paise(row.cells[last]), paise(printed.value(row.tag).value())) << row.tag;
        registered.taxable += amount(row.cells[last - 2]);
        for (int c = 6; c < last - 2; ++c) {
            const QString caption = register_.columns[c].caption;
            Money *head = caption.startsWith(QLatin1String("IGST "))    ? &registered.igst
                          : caption.startsWith(QLatin1String("CGST "))  ? &registered.cgst
                          : caption.startsWith(QLatin1String("SGST "))  ? &registered.sgst
                          : caption.startsWith(QLatin1String("A.Tax ")) ? &registered.cess
                                                                        : nullptr;
            if (head)
                *head += amount(row.cells[c]);
        }
    }
    EXPECT_EQ(registered.texts(), invoiced.texts());

    // GSTR-3B 3.1: the taxed supplies in (a), the towels in (c), no export.
    const Gstr3BReturn summary = gstr3b(company, June);
    const Heads taxed{invoiced.taxable - nilRated.taxable, invoiced.igst, invoiced.cgst,
                      invoiced.sgst, invoiced.cess};
    EXPECT_EQ(summary.outward.rows[0].cells.mid(1), taxed.texts());
    EXPECT_EQ(summary.outward.rows[1].cells.mid(1), QStringList(5, QString()));
    EXPECT_EQ(summary.outward.rows[2].cells.value(1), nilRated.taxable.toFixed());
    // 3.2: nothing was charged IGST.
    EXPECT_EQ(summary.interState.rows[0].cells,
              QStringList{QStringLiteral("Supplies made to Unregistered persons")});

    // GSTR-1, file by file.
    const SectionResult b2b = b2bInvoices(company, June);
    const ToolRecords b2bFile =
        file("b2b.csv", b2bCells(company, b2b.grid.rows, TemplateKind::Csv));
    const ToolRecords b2clFile =
        file("b2cl.csv", b2cLargeCells(company, b2cLargeInvoices(company, June).grid.rows));
    const ToolRecords b2csFile = file("b2cs.csv", b2cSmallCells(company, June));
    const ToolRecords expFile =
        file("exp.csv", exportInvoiceCells(exportInvoices(company, June).rows));
    const ToolRecords nilFile =
        file("nill.csv", nilRatedCells(nilRatedSupplies(company, June).rows));
    const ToolRecords hsnFile = file("hsn.csv", hsnCells(company, June));
    const ToolRecords docsFile =
        file("docs.csv", documentsIssuedCells(documentsIssued(company, June).rows));
    EXPECT_TRUE(b2clFile.rows.isEmpty());
    EXPECT_TRUE(expFile.rows.isEmpty());

    // What the tool works out from a row: the tax of its rate on its taxable value, as CGST
    // and SGST halves in the shop's state, else as IGST.
    Heads filed, toolTax;
    int invoiceRates = 0;
    const auto addRow = [&](const QMap<QString, QString> &r) {
        const Money taxable = amount(r.value("Taxable Value")), rate = amount(r.value("Rate"));
        filed.taxable += taxable;
        filed.cess += amount(r.value("Cess Amount"));
        const Money tax = taxable * rate / Money(100);
        if (r.value("Place Of Supply").startsWith(QLatin1String("27-"))) {
            toolTax.cgst += (tax / Money(2)).rounded();
            toolTax.sgst += (tax / Money(2)).rounded();
        } else {
            toolTax.igst += tax.rounded();
        }
        // Every row charged CGST and SGST: its place is the shop's state.
        EXPECT_EQ(r.value("Place Of Supply"), Home);
        EXPECT_NE(r.value("Rate"), QStringLiteral("0")) << "a nil-rated line among the taxed";
    };
    for (const auto &r : b2bFile.rows) {
        addRow(r);
        ++invoiceRates;
        const PrintedBill *bill = printedNumber(r.value("Invoice Number"));
        ASSERT_TRUE(bill) << r.value("Invoice Number").toStdString();
        EXPECT_EQ(paise(r.value("Invoice Value")), paise(bill->amount));
        // The tool's tax of the invoice's rate is within a paisa of what the invoice charged.
        Money cgst;
        for (const PrintedBill::TaxLine &l : bill->lines)
            if (l.rate == amount(r.value("Rate")))
                cgst += l.cgst;
        const Money half =
            (amount(r.value("Taxable Value")) * amount(r.value("Rate")) / Money(200)).rounded();
        EXPECT_LE(std::llabs(paise(half) - paise(cgst)), 1)
            << r.value("Invoice Number").toStdString();
    }
    // The b2b window's totals are its file's.
    EXPECT_EQ(b2b.totals[1].paise, paise(filed.taxable));
    for (const auto &r : b2csFile.rows) {
        addRow(r);
        EXPECT_EQ(r.value("Type"), QStringLiteral("OE"));
    }
    for (const PrintedBill &b : printed) {
        QSet<QString> rates;
        for (const PrintedBill::TaxLine &l : b.lines)
            if (!l.rate.isZero())
                rates.insert(l.rate.toText());
        invoiceRates += rates.size();
    }
    for (const auto &r : nilFile.rows) {
        filed.taxable += amount(r.value("Nil Rated Supplies")) +
                         amount(r.value("Exempted(other than nil rated/non GST supply)")) +
                         amount(r.value("Non-GST Supplies"));
        // The towels of Asha and of Meena (charged as in the state): supplies inside it to
        // unregistered persons.
        const bool towels =
            r.value("Description") == QLatin1String("Intra-State supplies to unregistered persons");
        EXPECT_EQ(amount(r.value("Nil Rated Supplies")), towels ? nilRated.taxable : Money())
            << r.value("Description").toStdString();
    }
    EXPECT_EQ(filed.taxable.toFixed(), invoiced.taxable.toFixed());
    EXPECT_EQ(filed.cess.toFixed(), invoiced.cess.toFixed());
    EXPECT_TRUE(toolTax.igst.isZero());
    EXPECT_LE(std::llabs(paise(toolTax.cgst) - paise(invoiced.cgst)), invoiceRates);
    EXPECT_LE(std::llabs(paise(toolTax.sgst) - paise(invoiced.sgst)), invoiceRates);

    // HSN: the window and the file carry the invoices' heads.
    Heads byHsnWindow, byHsnFile;
    for (const GridRow &row : hsnSummary(company, June).rows) {
        byHsnWindow.taxable += amount(row.cells[5]);
        byHsnWindow.igst += amount(row.cells[6]);
        byHsnWindow.cgst += amount(row.cells[7]);
        byHsnWindow.sgst += amount(row.cells[8]);
        byHsnWindow.cess += amount(row.cells[9]);
    }
    for (const auto &r : hsnFile.rows) {
        byHsnFile.taxable += amount(r.value("Taxable Value"));
        byHsnFile.igst += amount(r.value("Integrated Tax Amount"));
        byHsnFile.cgst += amount(r.value("Central Tax Amount"));
        byHsnFile.sgst += amount(r.value("State/UT Tax Amount"));
        byHsnFile.cess += amount(r.value("Cess Amount"));
    }
    EXPECT_EQ(byHsnWindow.texts(), invoiced.texts());
    EXPECT_EQ(byHsnFile.texts(), invoiced.texts());

    // Documents issued: the bills' own numbers, each bill once, the undone one cancelled.
    int low = 0, high = 0;
    for (const PrintedBill &b : printed) {
        const int n = b.number.toInt();
        low = low == 0 ? n : std::min(low, n);
        high = std::max(high, n);
        EXPECT_NE(b.number, cancelled);
    }
    EXPECT_GT(cancelled.toInt(), low);
    EXPECT_LT(cancelled.toInt(), high);
    ASSERT_EQ(docsFile.rows.size(), 1);
    const QMap<QString, QString> docs = docsFile.rows[0];
    EXPECT_EQ(docs.value("Nature of Document"), QStringLiteral("Invoices for outward supply"));
    EXPECT_EQ(docs.value("Sr. No. From"), QString::number(low));
    EXPECT_EQ(docs.value("Sr. No. To"), QString::number(high));
    EXPECT_EQ(docs.value("Total Number").toInt(), high - low + 1);
    EXPECT_EQ(docs.value("Cancelled").toInt(), high - low + 1 - int(printed.size()));
    EXPECT_EQ(docs.value("Cancelled").toInt(), 1);

    // The complete workbook holds the same rows as the files, amounts shown "0.00".
    const ExportResult workbook = writeCompleteGstr1(company, June);
    ASSERT_TRUE(workbook.written) << workbook.message.toStdString();
    const WorkbookContents book = readWorkbook(workbook.path);
    ASSERT_TRUE(book.ok);
    const struct
    {
        const char *sheet;
        const ToolRecords *csv;
    } sheets[] = {{"b2b", &b2bFile},   {"b2cl", &b2clFile}, {"b2cs", &b2csFile}, {"exp", &expFile},
                  {"exemp", &nilFile}, {"hsn", &hsnFile},   {"docs", &docsFile}};
    for (const auto &s : sheets) {
        SCOPED_TRACE(s.sheet);
        const ToolRecords sheet = readSheetAsTool(book, QLatin1String(s.sheet));
        EXPECT_EQ(sheet.headings, s.csv->headings);
        ASSERT_EQ(sheet.rows.size(), s.csv->rows.size());
        for (int r = 0; r < sheet.rows.size(); ++r) {
            for (const QString &h : sheet.headings) {
                const QString a = sheet.rows[r].value(h), b = s.csv->rows[r].value(h);
                double x = 0, y = 0;
                if (readsAsNumber(a, &x) && readsAsNumber(b, &y))
                    EXPECT_EQ(amount(a), amount(b)) << h.toStdString();
                else
                    EXPECT_EQ(a, b) << h.toStdString();
            }
        }
    }
}

// Bill numbers started again on 16 June, and a bill dated back to the 15th afterwards: it
// takes the number after the highest and goes on with the numbers before the restart. The
// documents issued window and its file say each run as its bills made it, the bill undone
// inside the first one cancelled and nothing else; the search says which number repeats.
TEST_F(MonthAtTheCounter, BillNumbersStartedAgainMidMonthAreEachFiledAsTheirRun)
{
    day = QDate(2024, 6, 3);
    const QString asha = QStringLiteral("ASHA RAO");
    for (const char *order : {"401", "402", "403", "404", "405", "406", "407"})
        ASSERT_TRUE(bookOrder(QLatin1String(order), asha, {{"1", "SH", {}}}));
    bill(5, "401");
    const qint64 undone = bill(6, "402");
    bill(7, "403");
    bill(8, "404");
    undo(undone);
    exec(QStringLiteral("UPDATE Options SET ON11 = 1, OD1 = ?"), {QDate(2024, 6, 16)});
    bill(17, "405");
    bill(18, "406");
    const qint64 late = bill(15, "407");
    QStringList numbers;
    for (const PrintedBill &b : printed)
        numbers << b.number;
    EXPECT_EQ(numbers, (QStringList{"1", "3", "4", "1", "2", "5"}));
    EXPECT_EQ(printed.value(late).number, QStringLiteral("5"));

    gstreturns::registerReturnsWindows();
    test::DialogScript dialogs;
    auto *docs = qobject_cast<PeriodReportForm *>(ui::createWindow("frmGSTDocIssued"));
    ASSERT_TRUE(docs);
    docs->dtpFromDate->setDate(June.from);
    docs->dtpToDate->setDate(June.to);
    QTest::mouseClick(docs->cmdOK, Qt::LeftButton);
    const QString nature = QStringLiteral("Invoices for outward supply");
    EXPECT_EQ(listedRows(docs->Grid),
              (QVector<QStringList>{{nature, "1", "5", "5", "1"}, {nature, "1", "2", "2", "0"}}));
    const ToolRecords filed = file("docs.csv", documentsIssuedCells(docs->gridRows()));
    ASSERT_EQ(filed.rows.size(), 2);
    EXPECT_EQ(filed.rows[0].value("Sr. No. To"), QStringLiteral("5"));
    EXPECT_EQ(filed.rows[0].value("Cancelled"), QStringLiteral("1"));
    EXPECT_EQ(filed.rows[1].value("Sr. No. To"), QStringLiteral("2"));
    EXPECT_EQ(filed.rows[1].value("Cancelled"), QStringLiteral("0"));
    // The search says which number the two runs both carry.
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(
        QStringLiteral("These invoice numbers are used by more than one bill of this period: 1.")));
    delete docs;
}

// Ombrel's windows opened on the same month as Ombrel opens them, by name: each lists what
// its core gives, the registers and the GSTR-1 sections add up to the printed invoices per
// tax head, their footers to their grids, and a workbook written from its window is the one
// the core writes.
TEST_F(MonthAtTheCounter, OmbrelsWindowsShowWhatTheInvoicesCharged)
{
    ASSERT_NO_FATAL_FAILURE(bookJune());
    gstreturns::registerReturnsWindows();
    shell::setRecorder([this](const shell::Action &a) {
        opened << a.target;
        return true;
    });
    test::DialogScript dialogs;
    const auto openOnJune = [this](const char *name, const char *caption = nullptr) {
        auto *w = qobject_cast<PeriodReportForm *>(ui::createWindow(QLatin1String(name)));
        EXPECT_TRUE(w) << name;
        if (!w)
            return w;
        if (caption)
            w->lblHeader1->setText(QLatin1String(caption));
        w->dtpFromDate->setDate(June.from);
        w->dtpToDate->setDate(June.to);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        return w;
    };

    db::Database &company = db();
    const Heads invoiced = printedHeads();
    const Heads nilRated = printedHeads(true);
    const Money registeredBills = printedTotalOf(2) + printedTotalOf(4);
    enum Adds { Alone, ToGstr1 };
    const struct
    {
        const char *window, *caption;
        QVector<GridRow> core;
        Adds adds;
        Money bills; // the footer's "Total Bills Amount"
    } windows[] = {
        {"frmGSTRegister", nullptr, billWiseRegister(company, June, ClassBoxes{}).rows, Alone, {}},
        {"frmGSTHSNReport", nullptr, hsnSummary(company, June).rows, Alone, {}},
        {"frmGSTR1", nullptr, b2bInvoices(company, June).grid.rows, ToGstr1, registeredBills},
        {"frmGSTR1A", nullptr, b2cLargeInvoices(company, June).grid.rows, ToGstr1, Money()},
        {"frmGSTR1b", nullptr, b2cSmallSupplies(company, June).grid.rows, ToGstr1, {}},
        {"frmGSTR3", gstr3::NilRated, nilRatedSupplies(company, June).rows, ToGstr1, {}},
    };
    Heads gstr1;
    for (const auto &t : windows) {
        SCOPED_TRACE(t.window);
        PeriodReportForm *w = openOnJune(t.window, t.caption);
        ASSERT_TRUE(w);
        EXPECT_EQ(listedRows(w->Grid), cellsOf(t.core));
        const Heads listed = gridHeads(w->Grid);
        if (t.adds == Alone)
            EXPECT_EQ(listed.texts(), invoiced.texts());
        else
            gstr1 += listed;
        // The footer, boxes or the grid's totals line, says what the rows add up to.
        Heads footer;
        const QMap<QString, Money> boxes = footerBoxes(w);
        for (auto b = boxes.begin(); b != boxes.end(); ++b)
            if (Money Heads::*head = headOf(b.key()))
                footer.*head += b.value();
        if (w->Grid->isTotalsLineShown())
            for (int c = 0; c < w->Grid->columnCount(); ++c)
                if (Money Heads::*head = headOf(w->Grid->columnCaption(c)))
                    footer.*head += shownAmount(w->Grid->totalDisplayText(c));
        if (!boxes.isEmpty() || w->Grid->isTotalsLineShown()) {
            EXPECT_EQ(footer.texts(), listed.texts());
        }
        if (boxes.contains(QStringLiteral("Total Bills Amount"))) {
            EXPECT_EQ(boxes.value(QStringLiteral("Total Bills Amount")).toFixed(),
                      t.bills.toFixed());
        }
    }
    // b2b + b2cl + b2cs + exemp: every rupee the invoices charged, once.
    EXPECT_EQ(gstr1.texts(), invoiced.texts());

    // The register's rows are the bills, each at the Bill Amount it printed and its printed
    // total.
    auto *register_ = openOnJune("frmGSTRegister");
    ASSERT_EQ(register_->Grid->rowCount(), printed.size());
    const int total = register_->Grid->columnCount() - 1;
    for (int r = 0; r < register_->Grid->rowCount(); ++r) {
        const PrintedBill bill = printed.value(register_->Grid->rowTag(r));
        EXPECT_EQ(paise(register_->Grid->cellText(r, 4)), paise(bill.amount))
            << bill.number.toStdString();
        EXPECT_EQ(paise(register_->Grid->cellText(r, total)), paise(bill.value()))
            << bill.number.toStdString();
    }

    // Documents issued: the core's range, the undone bill cancelled.
    auto *docs = openOnJune("frmGSTDocIssued");
    ASSERT_TRUE(docs);
    EXPECT_EQ(listedRows(docs->Grid), cellsOf(documentsIssued(company, June).rows));
    const QVector<QStringList> docRows = listedRows(docs->Grid);
    ASSERT_EQ(docRows.size(), 1);
    EXPECT_EQ(docRows[0].value(4), QStringLiteral("1"));

    // GSTR-3B 3.1 as the core gives it: the taxed supplies in (a), the towels in (c).
    auto *summary = qobject_cast<frmGSTR3B *>(openOnJune("frmGSTR3B"));
    ASSERT_TRUE(summary);
    const Gstr3BReturn core3b = gstr3b(company, June);
    EXPECT_EQ(listedRows(summary->Grid), cellsOf(core3b.outward.rows));
    const Heads taxed{invoiced.taxable - nilRated.taxable, invoiced.igst, invoiced.cgst,
                      invoiced.sgst, invoiced.cess};
    ASSERT_GE(summary->Grid->rowCount(), 3);
    QStringList supplies;
    for (int c = 1; c < summary->Grid->columnCount(); ++c)
        supplies << summary->Grid->cellText(0, c);
    EXPECT_EQ(supplies, taxed.texts());
    EXPECT_EQ(summary->Grid->cellText(2, 1), nilRated.taxable.toFixed());

    // The complete workbook written from its window is the core's, sheet by sheet.
    auto *book = qobject_cast<frmGSTExcelWorkbook *>(openOnJune("frmGSTExcelWorkbook"));
    ASSERT_TRUE(book);
    ASSERT_FALSE(book->lastWorkbookPath().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(opened, QStringList{book->lastWorkbookPath()});
    // No window showed a message but the workbook's.
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("The file was saved as ") +
                          QDir::toNativeSeparators(opened.value(0)) + QLatin1Char('.')});
    const ExportResult core = writeCompleteGstr1(company, June);
    ASSERT_TRUE(core.written) << core.message.toStdString();
    ASSERT_NE(core.path, book->lastWorkbookPath());
    const WorkbookContents fromWindow = readWorkbook(book->lastWorkbookPath()),
                           fromCore = readWorkbook(core.path);
    ASSERT_TRUE(fromWindow.ok && fromCore.ok);
    EXPECT_EQ(fromWindow.names, fromCore.names);
    for (const QString &sheet : fromCore.names) {
        SCOPED_TRACE(sheet.toStdString());
        EXPECT_EQ(fromWindow.sheets.value(sheet), fromCore.sheets.value(sheet));
        EXPECT_EQ(fromWindow.shown.value(sheet), fromCore.shown.value(sheet));
    }
}

} // namespace
