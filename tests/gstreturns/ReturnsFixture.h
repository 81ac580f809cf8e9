#pragma once

#include "data/Databases.h"
#include "gstreturns/SectionGrid.h"
#include "gstreturns/Templates.h"
#include "support/QtPrint.h"
#include "support/TestApp.h"

#include <QFile>
#include <QVariantMap>

#include <cmath>

#include <gtest/gtest.h>

// A company whose documents the test writes as the delivery window does: sale bills with
// one VAT line per HSN code and rate set (the bill total on every line), and notes and
// returns as other programs write them.
class ReturnsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.createCompany();
        exec("DELETE FROM FinancialYear");
        insert("FinancialYear",
               {{"StartDate", QDate(2024, 4, 1)}, {"EndDate", QDate(2025, 3, 31)}});
        ASSERT_TRUE(gstreturns::writeTemplates(app.path(QStringLiteral("gst returns"))));
        // A shop that files returns has its GSTIN (and so its state, 27).
        exec("DELETE FROM Company");
        insert("Company", {{"CompanyName", QStringLiteral("Laundry")},
                           {"GSTNo", QStringLiteral("27LAUND0000L1ZQ")}});
    }

    db::Database &company() { return data::CompanyDb(); }
    void exec(const char *sql, const db::Params &p = {})
    {
        company().execute(QString::fromUtf8(sql), p);
    }
    void insert(const char *table, const QVariantMap &values)
    {
        QStringList names, marks;
        db::Params params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        company().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(QString::fromUtf8(table), names.join(QLatin1Char(',')),
                                   marks.join(QLatin1Char(','))),
                          params);
    }

    void account(qint64 id, const QString &gstin, const QString &state)
    {
        insert("Account", {{"AccountID", id},
                           {"AccountName", QStringLiteral("Party %1").arg(id)},
                           {"OT21", gstin},
                           {"OT23", state}});
    }

    struct Line
    {
        double taxable = 0;
        double igstRate = 0, igst = 0;
        double cgstRate = 0, cgst = 0;
        double sgstRate = 0, sgst = 0;
        double cess = 0;
        QVariant cessRate; // AdditionalTaxPercentage, written when given
        QString hsn = QStringLiteral("9988");
        QVariant ecommerce; // OT3
    };
    static Line intra(double taxable, double rate)
    {
        Line l;
        l.taxable = taxable;
        l.cgstRate = l.sgstRate = rate / 2;
        l.cgst = l.sgst = std::round(taxable * rate / 2) / 100;
        return l;
    }
    static Line inter(double taxable, double rate)
    {
        Line l;
        l.taxable = taxable;
        l.igstRate = rate;
        l.igst = std::round(taxable * rate) / 100;
        return l;
    }

    struct Doc
    {
        Doc() = default;
        Doc(qint64 id, const QString &type, const QString &number, const QDate &date, qint64 party,
            const QString &gstin, const QString &state, double total, const QVector<Line> &lines)
            : id(id), type(type), number(number), date(date), party(party), gstin(gstin),
              state(state), total(total), lines(lines)
        {}
        qint64 id = 0;
        QString type = QStringLiteral("Sale");
        QString number;
        QDate date;
        qint64 party = 0; // Account of a sale bill
        QString gstin;    // for notes written without an account
        QString state;
        double total = 0;
        QVector<Line> lines;
        QVariantMap voucherExtra; // OriginalInvoiceNo, Station, BookletNo...
        QVariantMap lineExtra;    // SaleTypeID, PurchaseTypeID, TaxationType...
    };

    // Writes the voucher and its VAT lines. A bill to an account takes its GST number and
    // state from the account, as the delivery window copies them.
    void document(const Doc &d)
    {
        QString gstin = d.gstin, state = d.state;
        if (d.party) {
            const db::Recordset rs = company().query(
                QStringLiteral("SELECT OT21, OT23 FROM Account WHERE AccountID = ?"), {d.party});
            gstin = rs.text(QStringLiteral("OT21"));
            state = rs.text(QStringLiteral("OT23"));
        }
        QVariantMap v{{"VoucherID", d.id},      {"TransactionType", d.type},
                      {"VchNo", d.number},      {"Date", d.date},
                      {"EntryDate", d.date},    {"PurchaseBillNo", d.number},
                      {"TotalAmount", d.total}, {"PartyID", d.party},
                      {"AccountID", d.party},   {"TaxSystem", QStringLiteral("GST")}};
        v.insert(d.voucherExtra);
        insert("Voucher", v);
        for (const Line &l : d.lines) {
            QVariantMap row{
                {"VoucherID", d.id},
                {"TransactionType", d.type},
                {"Date", d.date},
                {"EntryDate", d.date},
                {"PartyID", d.party},
                {"TaxableAmt", l.taxable},
                {"TaxationType", QStringLiteral("Taxable")},
                {"Region", l.igst != 0 ? QStringLiteral("Central") : QStringLiteral("Local")},
                {"InputTaxCredit", gstin.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y")},
                {"TaxSystem", QStringLiteral("GST")},
                {"HSNCode", l.hsn},
                {"IGSTPercentage", l.igstRate},
                {"IGSTAmount", l.igst},
                {"CGSTPercentage", l.cgstRate},
                {"CGSTAmount", l.cgst},
                {"SGSTPercentage", l.sgstRate},
                {"SGSTAmount", l.sgst},
                {"AdditionalTaxAmount", l.cess},
                {"StateCode", state},
                {"GSTIN", gstin},
                {"TotalAmount", d.total},
                {"PurchaseBillNo", d.number},
                {"OT3", l.ecommerce}};
            if (l.cessRate.isValid())
                row.insert(QStringLiteral("AdditionalTaxPercentage"), l.cessRate);
            row.insert(d.lineExtra);
            insert("VAT", row);
        }
    }

    static QStringList column(const gstreturns::SectionGrid &g, int c)
    {
        QStringList out;
        for (const auto &r : g.rows)
            out << r.cells.value(c);
        return out;
    }

    test::TestApp app;
};

// Reads a written file as text lines (without line ends).
QStringList readLines(const QString &path);

// Reads a written CSV file as its non-empty lines (CRLF line ends).
inline QStringList readCsvLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}
