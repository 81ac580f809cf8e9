#pragma once

#include "ReturnsFixture.h"

#include "gstreturns/Classification.h"

#include <array>

// Vouchers and tax lines written column by column, as other programs write them: local lines
// carry their total rate in IGSTPercentage beside the CGST and SGST halves.
class Registers : public ReturnsFixture
{
protected:
    void voucher(qint64 id, const char *type, const char *number, const QDate &date, qint64 party,
                 double total, const QVariantMap &extra = {})
    {
        QVariantMap v{{"VoucherID", id},
                      {"TransactionType", QString::fromLatin1(type)},
                      {"VchNo", QString::fromLatin1(number)},
                      {"PurchaseBillNo", QString::fromLatin1(number)},
                      {"Date", date},
                      {"EntryDate", date},
                      {"PartyID", party},
                      {"PartyName", QStringLiteral("Party %1").arg(party)},
                      {"TotalAmount", total},
                      {"TaxSystem", QStringLiteral("GST")}};
        v.insert(extra);
        insert("Voucher", v);
    }
    // A tax line: the taxable value, the four percentages and amounts (IGST, CGST, SGST,
    // additional tax), the region and the input tax credit flag.
    void line(qint64 voucher, const char *type, const QDate &date, double taxable,
              std::array<QVariant, 4> rates, std::array<double, 4> amounts, const char *region,
              const char *itc, double billTotal, const QVariantMap &extra = {})
    {
        QVariantMap v{{"VoucherID", voucher},
                      {"TransactionType", QString::fromLatin1(type)},
                      {"Date", date},
                      {"EntryDate", date},
                      {"TaxableAmt", taxable},
                      {"IGSTPercentage", rates[0]},
                      {"CGSTPercentage", rates[1]},
                      {"SGSTPercentage", rates[2]},
                      {"AdditionalTaxPercentage", rates[3]},
                      {"IGSTAmount", amounts[0]},
                      {"CGSTAmount", amounts[1]},
                      {"SGSTAmount", amounts[2]},
                      {"AdditionalTaxAmount", amounts[3]},
                      {"Region", QString::fromLatin1(region)},
                      {"InputTaxCredit", QString::fromLatin1(itc)},
                      {"TaxSystem", QStringLiteral("GST")},
                      {"TaxationType", QStringLiteral("Taxable")},
                      {"TotalAmount", billTotal}};
        v.insert(extra);
        insert("VAT", v);
    }

    // June's sales: a B2B bill at two local rates, a consumer bill across states (with a
    // booklet number, so "Advance"), an untaxed bill with a stray CGST amount, a bill outside
    // GST whose rate still makes a column group, and a July bill.
    void sales()
    {
        account(1, QStringLiteral("27ABCDE1234F1Z0"), QStringLiteral("27"));
        account(2, QString(), QStringLiteral("7"));
        voucher(101, "Sale", "S/1", QDate(2024, 6, 1), 1, 1390);
        line(101, "Sale", QDate(2024, 6, 1), 1000, {18, 9, 9, 0}, {0, 90, 90, 0}, "Local", "Y",
             1390);
        line(101, "Sale", QDate(2024, 6, 1), 200, {5, 2.5, 2.5, 0}, {0, 5, 5, 0}, "Local", "Y",
             1390);
        voucher(102, "Sale", "S/2", QDate(2024, 6, 3), 2, 1180, {{"BookletNo", "B-7"}});
        line(102, "Sale", QDate(2024, 6, 3), 1000, {18, 0, 0, 0}, {180, 0, 0, 0}, "Central", "N",
             1180);
        voucher(103, "Sale", "S/3", QDate(2024, 6, 5), 2, 606);
        line(103, "Sale", QDate(2024, 6, 5), 500, {0, 0, 0, 0}, {0, 0, 0, 0}, "Local", "N", 606);
        line(103, "Sale", QDate(2024, 6, 5), 100, {0, 6, 6, 0}, {0, 6, 0, 0}, "Local", "N", 606);
        voucher(104, "Sale", "S/4", QDate(2024, 6, 7), 2, 112, {{"TaxSystem", "VAT"}});
        line(104, "Sale", QDate(2024, 6, 7), 100, {12, 6, 6, 0}, {0, 6, 6, 0}, "Local", "N", 112,
             {{"TaxSystem", "VAT"}});
        voucher(105, "Sale", "S/5", QDate(2024, 7, 1), 1, 118);
        line(105, "Sale", QDate(2024, 7, 1), 100, {28, 14, 14, 0}, {0, 14, 14, 0}, "Local", "Y",
             118);
        gstreturns::ClassifyVatRows(company());
    }

    // A registered local purchase with credit (classed PB2BL) and an interstate purchase
    // from an unregistered dealer (URDC).
    void purchases()
    {
        account(3, QStringLiteral("29AAAAA0000A1ZY"), QStringLiteral("29"));
        account(4, QString(), QStringLiteral("7"));
        insert("PurchaseType", {{"PurchaseTypeID", 1},
                                {"Region", "Local"},
                                {"TaxationType", "Taxable"},
                                {"InputTaxCredit", "Y"}});
        insert("PurchaseType", {{"PurchaseTypeID", 2},
                                {"Region", "Central"},
                                {"TaxationType", "Unregistered Dealer"},
                                {"InputTaxCredit", "N"}});
        voucher(201, "Purchase", "P/1", QDate(2024, 6, 2), 3, 1180, {{"PurchaseTypeID", 1}});
        line(201, "Purchase", QDate(2024, 6, 2), 1000, {18, 9, 9, 0}, {0, 90, 90, 0}, "Local", "Y",
             1180, {{"PurchaseTypeID", 1}});
        voucher(202, "Purchase", "P/2", QDate(2024, 6, 4), 4, 560, {{"PurchaseTypeID", 2}});
        line(202, "Purchase", QDate(2024, 6, 4), 500, {12, 0, 0, 0}, {60, 0, 0, 0}, "Central", "N",
             560, {{"PurchaseTypeID", 2}, {"TaxationType", "Unregistered Dealer"}});
        gstreturns::ClassifyVatRows(company());
    }

    // The lines of the GST summary: local and interstate purchases and sales with returns,
    // a sale line with empty rates, one outside GST and one outside June.
    void summaryLines()
    {
        const QDate p(2024, 6, 2), s(2024, 6, 5);
        line(1, "Purchase", p, 1000, {18, 9, 9, 0}, {0, 90, 90, 0}, "Local", "Y", 0);
        line(2, "Purchase Return", p, 200, {18, 9, 9, 0}, {0, 18, 18, 0}, "Local", "Y", 0);
        line(3, "Purchase", p, 500, {12, 0, 0, 2}, {60, 0, 0, 5}, "Central", "N", 0);
        line(4, "Sale", s, 2000, {5, 2.5, 2.5, 0}, {0, 50, 50, 0}, "Local", "N", 0);
        line(5, "Sale", s, 1000, {18, 0, 0, 0}, {180, 0, 0, 0}, "Central", "Y", 0);
        line(6, "Sale Return", s, 100, {18, 0, 0, 0}, {18, 0, 0, 0}, "Central", "Y", 0);
        // Empty rates count as 0; a line outside GST counts nowhere.
        line(7, "Sale", s, 300, {QVariant(), QVariant(), QVariant(), QVariant()}, {0, 0, 0, 0},
             "Local", "N", 0);
        line(8, "Sale", s, 999, {18, 9, 9, 0}, {0, 90, 90, 0}, "Local", "N", 0,
             {{"TaxSystem", "VAT"}});
        // Outside the period.
        line(9, "Sale", QDate(2024, 7, 1), 999, {18, 9, 9, 0}, {0, 90, 90, 0}, "Local", "N", 0);
    }
};
