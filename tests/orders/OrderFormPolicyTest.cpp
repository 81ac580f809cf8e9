#include "orders/OrderFormPolicy.h"

#include <gtest/gtest.h>

using namespace orders;
using data::Money;

// Each form marks its orders so that they reopen in it, and only the discount-before-tax
// form enters a bill the bill-by-bill receipt offers.
TEST(OrderFormPolicy, MarksReopenEachOrderInTheFormThatWroteIt)
{
    const struct
    {
        const OrderFormPolicy &form;
        const char *name;
        bool bill;
    } forms[] = {{discountBeforeTaxPolicy(), "frmOrderFormGST1", true},
                 {taxOnGrossPolicy(), "frmOrderFormGST", false},
                 {withoutGstPolicy(), "frmOrderForm", false}};
    for (const auto &f : forms) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.form.formName(), QLatin1String(f.name));
        EXPECT_EQ(policyNamed(QLatin1String(f.name)), &f.form);
        EXPECT_EQ(policyOfMarks(f.form.markOT2(), f.form.markOT3()), &f.form);
        EXPECT_EQ(f.form.writesBillReference(), f.bill);
    }
    // Marks written by hand or by older versions.
    EXPECT_EQ(policyOfMarks(QVariant(), QStringLiteral("Y")), &withoutGstPolicy());
    EXPECT_EQ(policyOfMarks(QStringLiteral("GST"), QVariant()), &taxOnGrossPolicy());
    EXPECT_EQ(policyNamed(QStringLiteral("frmOrders")), nullptr);
}

// The item's default job placed in a row by each form: 2 pieces at 150, SGST 9 %, CGST 9 %.
TEST(OrderFormPolicy, EachFormPricesTheJobRow)
{
    const struct
    {
        const OrderFormPolicy &form;
        const char *value, *tax, *net, *sgst;
    } forms[] = {{discountBeforeTaxPolicy(), "300", "54", "354", "27"},
                 {taxOnGrossPolicy(), "300", "54", "354", "27"},
                 {withoutGstPolicy(), "300", "0", "300", "0"}};
    for (const auto &f : forms) {
        SCOPED_TRACE(f.form.formName().toStdString());
        JobRow row = emptyJobRow();
        row[ColId] = QStringLiteral("1");
        row[ColJob] = QStringLiteral("Dry Clean");
        f.form.placeDefaultJob(row, Money(2), Money(150), {Money(9), Money(9), Money()},
                               TaxMode::Exclusive);
        EXPECT_EQ(row[ColJob], QStringLiteral("Dry Clean"));
        EXPECT_EQ(row[ColValue], QLatin1String(f.value));
        EXPECT_EQ(row[ColTax], QLatin1String(f.tax));
        EXPECT_EQ(row[ColNetAmount], QLatin1String(f.net));
        EXPECT_EQ(row[ColSgstAmount], QLatin1String(f.sgst));
        // A new rate committed: 2 x 200.
        f.form.commitRate(row, QStringLiteral("200"), TaxMode::Exclusive);
        EXPECT_EQ(row[ColValue], QStringLiteral("400"));
        EXPECT_EQ(row[ColRate], QStringLiteral("200"));
    }
}
