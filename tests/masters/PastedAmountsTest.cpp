// The masters' amount boxes (a customer's opening balance, an item's rate for a job, a
// category's discount) read what is pasted into them as typed digits are: a number, thousands
// grouped or not, is stored as that number; any other text is refused with the box's message
// and nothing is stored.

#include "MastersFixture.h"

#include "masters/frmAccounts.h"
#include "masters/frmCategory.h"
#include "masters/frmItems.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>

namespace {

void paste(QLineEdit *box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    box->selectAll();
    box->paste();
}

const char *const NoNumbers[] = {"NaN", "1.2.3", "12,34", "-5", "\xe0\xa5\xab"}; // Devanagari 5

} // namespace

TEST_F(MastersTest, PastedAmountsAreNumbersOrRefused)
{
    addJob("Wash", "W");
    auto *customer = show(new frmAccounts);
    auto *item = show(new frmItems);
    auto *category = show(new frmCategory);
    customer->cmdAdd_Click();
    customer->txtAccountName->setText("ASHA RAO");
    item->cmdAdd_Click();
    item->txtItemName->setText("Shawl");
    item->cboJobName->setCurrentIndex(item->cboJobName->findText("Wash"));
    category->cmdAdd_Click();
    category->txtCategoryName->setText("Gold");
    const struct
    {
        QLineEdit *box;
        std::function<void()> save;
        const char *refusal, *stored;
        QString pasted, number;
    } boxes[] = {
        {customer->txtOPBal, [customer] { customer->cmdAdd_Click(); }, "Op.Bal must be a number.",
         "SELECT OpBal FROM Account", "1,00,000", "100000"},
        {item->txtRate, [item] { item->cmdAddItem_Click(); }, "Rate must be a number.", nullptr,
         " 1,250.50 ", "1250.50"},
        {category->txtDiscountRate, [category] { category->cmdAdd_Click(); },
         "Discount [%] must be a number from 0 to 100.", "SELECT DiscountRate FROM Category",
         "12.5\r\n", "12.5"},
    };
    const auto nothingStored = [&] {
        return value("SELECT COUNT(*) FROM Account").toInt() == 0 &&
               value("SELECT COUNT(*) FROM Category").toInt() == 0 &&
               item->LV2->topLevelItemCount() == 0;
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.refusal);
        for (const char *pasted : NoNumbers) {
            SCOPED_TRACE(pasted);
            paste(b.box, QString::fromUtf8(pasted));
            test::DialogScript dialogs;
            b.save();
            EXPECT_EQ(dialogs.texts(), QStringList{QLatin1String(b.refusal)});
            EXPECT_EQ(b.box->window()->focusWidget(), b.box);
        }
        if (b.box == customer->txtOPBal) {
            EXPECT_TRUE(nothingStored());
        }
        paste(b.box, b.pasted);
        EXPECT_EQ(b.box->text(), b.number);
        test::DialogScript dialogs;
        b.save();
        if (b.stored) {
            EXPECT_EQ(value(QLatin1String(b.stored)).toDouble(), b.number.toDouble());
        }
    }
    EXPECT_EQ(item->LV2->topLevelItemCount(), 1); // its rate in the card's third column
    EXPECT_EQ(item->LV2->topLevelItem(0)->text(2), QStringLiteral("1250.50"));
}
