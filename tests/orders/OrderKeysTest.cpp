#include "data/Databases.h"
#include "data/Globals.h"
#include "orders/OrderFormWindow.h"
#include "orders/Windows.h"
#include "platform/core/Settings.h"
#include "platform/db/Database.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The order forms as a clerk works them: keys only, each sent to the widget that holds the
// focus. A customer of one match, a shirt whose default job is Dry Clean at 60 and a trouser
// with no default job; Wash And Iron costs 30 for both.
class OrderKeys : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        app.createCompany();
        registerOrdersWindows();
        data::ModifyMode = 0;
        data::CurrentUserPosition = QStringLiteral("Clerk");
        exec(QStringLiteral("UPDATE Options SET ON10 = 0, OT5 = 'Ask me before creating', "
                            "BillFooter1 = NULL, BillFooter3 = 'Both'"));
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, Remarks, Mobile1, "
                            "OpBal, DC) VALUES (1, 'ASHA KULKARNI', '', '9876543210', 0, 'D')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                            "(1, 'Shirt', 'SH', 1), (2, 'Trouser', 'TR', 1)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4) "
                            "VALUES (1, 'Dry Clean', 'DC', 0, 0, 0), "
                            "(2, 'Wash And Iron', 'WI', 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (1, 1, 1, 'Dry Clean', 60, 'Y'), "
                            "(2, 1, 2, 'Wash And Iron', 30, 'N'), (3, 2, 1, 'Dry Clean', 60, 'N'),"
                            " (4, 2, 2, 'Wash And Iron', 30, 'N')"));
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
    }
    void TearDown() override
    {
        delete form;
        ui::clearWindowRegistry();
    }
    void exec(const QString &sql) { data::CompanyDb().execute(sql); }

    void open()
    {
        form = qobject_cast<OrderFormWindow *>(ui::createWindow(QLatin1String(GetParam())));
        ASSERT_NE(form, nullptr);
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    static QWidget *focused() { return QApplication::focusWidget(); }
    static QString focusName()
    {
        QWidget *w = focused();
        // A combo's line edit or a list's inner view answers for its control.
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
    // A key as the clerk presses it: to whatever holds the focus.
    static void press(Qt::Key key)
    {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), key);
        QApplication::processEvents();
    }
    static void typeKeys(const QString &text)
    {
        for (const QChar c : text) {
            ASSERT_NE(focused(), nullptr);
            QTest::keyClick(focused(), char(c.unicode()));
        }
        QApplication::processEvents();
    }
    // Enter until the focus reaches the named field; fails after a dozen.
    static void enterTo(const QString &name)
    {
        for (int i = 0; i < 12 && focusName() != name; ++i)
            press(Qt::Key_Return);
        ASSERT_EQ(focusName(), name);
    }

    test::TestApp app;
    OrderFormWindow *form = nullptr;
};

} // namespace

TEST_P(OrderKeys, TwoGarmentsOfTwoJobsAreBookedWithTheKeyboardAlone)
{
    open();
    test::DialogScript dialogs;
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    ASSERT_EQ(form->cmdNew->text(), QStringLiteral("&Save"));

    // Enter on a prefix that one customer's name begins with takes that customer, asking
    // nothing.
    enterTo(QStringLiteral("txtAccountName"));
    const QRect series = form->cboSeriesName->geometry();
    const QRect customer = form->txtAccountName->geometry();
    typeKeys(QStringLiteral("asha"));
    ASSERT_TRUE(form->fraLV->isVisible());
    // The mobile number stands whole in its column.
    QTreeWidget *list = form->LV4->list();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    const int mobile = 3;
    EXPECT_GT(list->columnWidth(mobile),
              list->fontMetrics().horizontalAdvance(list->topLevelItem(0)->text(mobile)) + 8);
    press(Qt::Key_Return);
    EXPECT_EQ(form->accountId(), 1);
    EXPECT_EQ(form->txtAccountName->text(), QStringLiteral("ASHA KULKARNI"));
    EXPECT_FALSE(form->fraLV->isVisible());
    EXPECT_EQ(dialogs.count(), 0) << dialogs.texts().join(u'|').toStdString();
    // The balance beside the caption moves nothing in the header row.
    EXPECT_FALSE(form->lblOPBal->text().isEmpty());
    EXPECT_GE(form->lblOPBal->width(),
              form->lblOPBal->fontMetrics().horizontalAdvance(form->lblOPBal->text()));
    EXPECT_EQ(form->cboSeriesName->geometry(), series);
    EXPECT_EQ(form->txtAccountName->geometry(), customer);

    const struct
    {
        const char *qty;
        const char *item;
        const char *total; // the line's amount after both jobs
    } garments[] = {
        // Dry Clean placed by default, Wash And Iron picked: 2 x 60 + 2 x 30.
        {"2", "sh", "180"},
        // No default job: Wash And Iron typed by its short name, Dry Clean picked.
        {"1", "tr", "90"},
    };
    for (const auto &g : garments) {
        SCOPED_TRACE(g.item);
        enterTo(QStringLiteral("txtQty"));
        typeKeys(QLatin1String(g.qty));
        press(Qt::Key_Return);
        typeKeys(QLatin1String(g.item));
        enterTo(QStringLiteral("cboRemarks"));
        press(Qt::Key_Return);
        ASSERT_TRUE(form->fraJob->isVisible());
        ASSERT_EQ(focusName(), QStringLiteral("LynxGrid1"));
        if (form->LynxGrid1->cellText(0, orders::ColJob).isEmpty())
            typeKeys(QStringLiteral("wi"));
        // Enter along the row until a second row opens with the job list.
        for (int i = 0; i < 8 && form->LynxGrid1->rowCount() < 2; ++i)
            press(Qt::Key_Return);
        ASSERT_EQ(form->LynxGrid1->rowCount(), 2);
        EXPECT_EQ(form->LynxGrid1->currentRow(), 1);
        EXPECT_EQ(form->LynxGrid1->currentColumn(), orders::ColJob);
        ASSERT_TRUE(form->LV5->isVisible());
        // Down into the job list, Down to the job not yet taken, Enter.
        press(Qt::Key_Down);
        ASSERT_EQ(focusName(), QStringLiteral("LV5"));
        const QString first = form->LynxGrid1->cellText(0, orders::ColJob);
        while (form->LV5->currentItem() && form->LV5->currentItem()->text(1) == first)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("LynxGrid1"));
        EXPECT_EQ(form->LynxGrid1->currentColumn(), orders::ColQty);
        EXPECT_NE(form->LynxGrid1->cellText(1, orders::ColJob), first);
        EXPECT_FALSE(form->LynxGrid1->cellText(1, orders::ColJob).isEmpty());
        press(Qt::Key_Space); // Continue
        EXPECT_FALSE(form->fraJob->isVisible());
        EXPECT_EQ(data::Money::fromText(form->txtBasicAmount->text()),
                  data::Money::fromText(QString::fromLatin1(g.total)));
        enterTo(QStringLiteral("cmdAddItem"));
        press(Qt::Key_Return);
    }
    ASSERT_EQ(form->LV1->topLevelItemCount(), 2);
    EXPECT_EQ(dialogs.count(), 0) << dialogs.texts().join(u'|').toStdString();
}

// Typing in the colour and remarks boxes gives exactly what was typed, the rest of the first
// earlier text that begins with it offered selected; Backspace takes the offer away, and
// with colours typed freely nothing is offered.
// The colour and remarks lists are read once and again only when a text came or went, here
// or at another counter: each New shows what the lines carry then.
TEST_P(OrderKeys, EachNewListsTheColoursAndRemarksTheLinesCarry)
{
    exec(QStringLiteral("INSERT INTO \"Transaction\" (TransactionID, VoucherID, Colour, Remarks) "
                        "VALUES (1, 1, 'Black', 'Torn cuff')"));
    open();
    const auto listed = [&](QComboBox *box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    const auto newOrder = [&] {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Yes);
        if (form->cmdClose->text() != QStringLiteral("Clos&e"))
            QTest::mouseClick(form->cmdClose, Qt::LeftButton); // cancel the entry
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    };
    newOrder();
    EXPECT_EQ(listed(form->cboColour), QStringList{"Black"});
    EXPECT_EQ(listed(form->cboRemarks), QStringList{"Torn cuff"});
    const auto other = db::Database::open(data::companyDatabaseFile(),
                                          platform::Settings::companyPassword());
    const struct
    {
        const char *sql;
        QStringList colours, remarks;
    } steps[] = {
        {"INSERT INTO \"Transaction\" (TransactionID, VoucherID, Colour, Remarks) VALUES "
         "(2, 2, 'Zoë 🙂', '50% off')",
         {"Black", "Zoë 🙂"},
         {"50% off", "Torn cuff"}},
        {"INSERT INTO \"Transaction\" (TransactionID, VoucherID, Colour, Remarks) VALUES "
         "(3, 2, 'Black', 'Torn cuff')",
         {"Black", "Zoë 🙂"},
         {"50% off", "Torn cuff"}},
        {"DELETE FROM \"Transaction\" WHERE VoucherID = 1", {"Black", "Zoë 🙂"}, {"50% off", "Torn cuff"}},
        {"DELETE FROM \"Transaction\" WHERE VoucherID = 2", {}, {}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.sql);
        other->execute(QString::fromUtf8(step.sql));
        newOrder();
        EXPECT_EQ(listed(form->cboColour), step.colours);
        EXPECT_EQ(listed(form->cboRemarks), step.remarks);
        EXPECT_TRUE(form->cboColour->currentText().isEmpty());
    }
}

TEST_P(OrderKeys, ColoursAndRemarksComeOutAsTyped)
{
    exec(QStringLiteral("INSERT INTO \"Transaction\" (TransactionID, VoucherID, Colour, Remarks) "
                        "VALUES (1, 1, 'Black', 'Torn cuff'), (2, 1, 'Grey', 'Button loose'), "
                        "(3, 1, 'Red', 'Tear')"));
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    const struct
    {
        QComboBox *OrderFormWindow::*box;
        const char *typed;
        const char *shown, *offered; // the text, and its selected part
        bool freeText;               // the options' colours and remarks typed freely
    } cases[] = {
        {&OrderFormWindow::cboColour, "Blue", "Blue", "", false},
        {&OrderFormWindow::cboColour, "Green", "Green", "", false},
        {&OrderFormWindow::cboColour, "Red", "Red", "", false},
        {&OrderFormWindow::cboColour, "RED", "RED", "", false},
        {&OrderFormWindow::cboColour, "Gr", "Grey", "ey", false},
        {&OrderFormWindow::cboColour, "bl", "black", "ack", false},
        {&OrderFormWindow::cboColour, "Bl\b", "Bl", "", false},
        {&OrderFormWindow::cboColour, "Gr", "Gr", "", true},
        {&OrderFormWindow::cboRemarks, "Torn at hem", "Torn at hem", "", false},
        {&OrderFormWindow::cboRemarks, "Te", "Tear", "ar", false},
        {&OrderFormWindow::cboRemarks, "Tea stain", "Tea stain", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        exec(QStringLiteral("UPDATE Options SET OT3 = '%1'").arg(c.freeText ? 'Y' : 'N'));
        QComboBox *box = form->*c.box;
        box->setEditText(QString());
        box->setFocus();
        for (const char ch : std::string_view(c.typed)) {
            if (ch == '\b')
                press(Qt::Key_Backspace);
            else
                QTest::keyClick(focused(), ch);
        }
        EXPECT_EQ(box->currentText(), QLatin1String(c.shown));
        EXPECT_EQ(box->lineEdit()->selectedText(), QLatin1String(c.offered));
    }
}

// Space in the pieces box, or in an empty item, colour or remarks box, finishes the order at
// its total once it has a garment line; before that it does nothing.
TEST_P(OrderKeys, SpaceInAnEmptyBoxGoesToTheTotal)
{
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    QWidget *boxes[] = {form->txtQty, form->txtItemName, form->cboColour, form->cboRemarks};
    for (QWidget *box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        press(Qt::Key_Space);
        EXPECT_EQ(focused(), box);
    }
    form->txtQty->setText(QStringLiteral("1"));
    form->txtItemName->setFocus();
    typeKeys(QStringLiteral("sh"));
    press(Qt::Key_Return);
    QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
    ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
    for (QWidget *box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        press(Qt::Key_Space);
        EXPECT_EQ(focused(), form->txtTotal1);
    }
    form->txtQty->setFocus();
    typeKeys(QStringLiteral("2"));
    press(Qt::Key_Space);
    EXPECT_EQ(focused(), form->txtTotal1);
    EXPECT_EQ(form->txtQty->text(), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(EachForm, OrderKeys,
                         ::testing::Values("frmOrderForm", "frmOrderFormGST", "frmOrderFormGST1"));
