// The company's folder moved away while the counter's windows are open on it: each key or click
// that meets the file tells, in one box, that the file is no longer the one the company was
// opened from and that nothing was saved; no window says it saved, delivered or listed anything.
// Put back and opened anew, the company is whole, as it was before its folder went.
#include "CounterFixture.h"

#include "data/Globals.h"
#include "masters/Windows.h"
#include "masters/frmAccounts.h"
#include "reports/Windows.h"
#include "reports/frmOrderRegister.h"

#include <QDir>

namespace {

class FileGoneWindows : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        registerMastersWindows();
        registerReportsWindows();
        addShirtWashedFor150();
    }

    // What a key or click told: the boxes' texts, each checked to say no work was done.
    QStringList told(const std::function<void()> &action, const char *what)
    {
        test::DialogScript dialogs;
        dialogs.defaultAnswer = ui::Answer::No; // no print
        action();
        for (const QString &text : dialogs.texts())
            EXPECT_FALSE(text.contains(QStringLiteral("Saved")) ||
                         text.contains(QStringLiteral("Successfully")))
                << what << ": " << text.toStdString();
        return dialogs.texts();
    }
};

} // namespace

TEST_F(FileGoneWindows, EachKeyOrClickTellsOnceThatNothingWasSavedAndTheCompanyOpensWholeAgain)
{
    bookOrder(QStringLiteral("1"), QStringLiteral("ASHA RAO"),
              {{QStringLiteral("2"), QStringLiteral("SH")}});
    const QStringList before = everyRow();

    // A new order typed, the first order's delivery ready for Done, the customers' window and
    // the order register open.
    auto *form = openActive<OrderFormWindow>("frmOrderFormGST1");
    ASSERT_TRUE(form);
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    form->dtpDate->setDate(day);
    form->txtVchNo->setText(QStringLiteral("2"));
    type(form->txtAccountName, QStringLiteral("ASHA RAO"));
    enter(form->txtAccountName);
    addGarment(form, {QStringLiteral("1"), QStringLiteral("SH")});

    auto *delivery = openActive<frmDeliveryGST>("frmDeliveryGST");
    ASSERT_TRUE(delivery);
    delivery->dtpDate->setDate(day);
    delivery->chkSelectAll->setChecked(true);
    QTreeWidget *orders = delivery->LV1->list();
    ASSERT_GT(orders->topLevelItemCount(), 0);
    orders->setCurrentItem(orders->topLevelItem(0));
    delivery->cmdUpdate->click();
    ASSERT_TRUE(delivery->fraDelivery->isVisible());
    delivery->txtDeliveredTo->setText(QStringLiteral("Self"));

    auto *customers = openActive<frmAccounts>("frmAccounts");
    ASSERT_TRUE(customers);
    auto *register_ = openActive<frmOrderRegister>("frmOrderRegister");
    ASSERT_TRUE(register_);
    register_->dtpFromDate->setDate(QDate(2024, 6, 1));
    register_->dtpToDate->setDate(QDate(2024, 6, 30));
    register_->cmdOK->click();
    ASSERT_GT(register_->Grid->rowCount(), 0);

    const QString folder = data::DataPath;
    const QString away = folder + QStringLiteral("-away");
    ASSERT_TRUE(QDir().rename(folder, away));
    const QString words = db::FileMoved(data::companyDatabaseFile()).description();

    // Each key or click, and whether it meets the file (a key typed into a name reads nothing).
    struct Action
    {
        const char *what;
        std::function<void()> act;
        bool meetsTheFile = true;
    };
    const std::vector<Action> actions{
        {"the order saved",
         [&] {
             showActive(form);
             QTest::mouseClick(form->cmdNew, Qt::LeftButton);
         }},
        {"the delivery's Done",
         [&] {
             showActive(delivery);
             QTest::mouseClick(delivery->cmdDone, Qt::LeftButton);
         }},
        {"a new customer begun, its lists filled",
         [&] {
             showActive(customers);
             QTest::mouseClick(customers->cmdAdd, Qt::LeftButton);
         }},
        {"a key in the customer's name",
         [&] {
             customers->txtAccountName->setFocus();
             QTest::keyClick(customers->txtAccountName, Qt::Key_S);
         },
         false},
        {"the new customer added",
         [&] {
             customers->txtAccountName->setText(QStringLiteral("SUNIL"));
             QTest::mouseClick(customers->cmdAdd, Qt::LeftButton);
         }},
        {"the order register's preview",
         [&] {
             showActive(register_);
             QTest::mouseClick(register_->cmdPrint, Qt::LeftButton);
         }},
        {"the order register shown again",
         [&] { QTest::mouseClick(register_->cmdOK, Qt::LeftButton); }},
    };
    for (const Action &a : actions) {
        const QStringList texts = told(a.act, a.what);
        ASSERT_EQ(texts.size(), a.meetsTheFile ? 1 : 0)
            << a.what << ": " << texts.join(QStringLiteral(" / ")).toStdString();
        // The words say how to go on: no advice after them.
        if (a.meetsTheFile) {
            EXPECT_TRUE(texts[0].endsWith(words)) << a.what << ": " << texts[0].toStdString();
        }
    }
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_NE(top->objectName(), QStringLiteral("frmCRViewer"));

    closeWindows();
    settle();
    ASSERT_TRUE(QDir().rename(away, folder));
    data::releaseMovedCompany();
    {
        test::DialogScript quiet;
        ASSERT_TRUE(data::OpenCompanyDatabase());
        EXPECT_TRUE(quiet.texts().isEmpty());
    }
    EXPECT_EQ(db().integrityCheck(), QStringLiteral("ok"));
    EXPECT_EQ(everyRow(), before);
}
