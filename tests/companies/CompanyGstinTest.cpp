#include "CompaniesFixture.h"

#include "companies/CompanyCreation.h"
#include "companies/frmCompany.h"
#include "companies/frmCreateCompany.h"
#include "data/Lookups.h"
#include "platform/ui/WindowShape.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class CompanyGstin : public CompaniesTest
{
protected:
    // The company's stored GSTIN.
    static QString storedGstin() { return data::CompanyField(QStringLiteral("GSTNo")).toString(); }
};

namespace {

const QString CheckW = QStringLiteral("29ABCDE1234F1Z5 is not a GSTIN: its check character "
                                      "should be W.");
const QString Short = QStringLiteral("ABCDE1234F is not a GSTIN: a GSTIN has 15 characters.");

// What is typed over a stored GSTIN, and what the save says and stores.
struct GstinCase
{
    const char *typed;
    QString said;   // the refusal, or empty for the window's own word that it saved
    QString stored; // after the save
};

} // namespace

// Company Details: a changed GSTIN is checked and stored in capitals without blanks; the
// stored one, wrong as it is, saves again unchanged.
TEST_F(CompanyGstin, CompanyDetailsRefusesAChangedGstinTheToolRefuses)
{
    app.createCompany(1);
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO Company (CompanyName, GSTNo) VALUES ('Alpha', '27AAA')"));
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO FinancialYear VALUES ('2024-04-01', '2025-03-31')"));
    const GstinCase cases[] = {
        {"29ABCDE1234F1Z5", CheckW, "27AAA"},
        {"abcde1234f", Short, "27AAA"},
        {"27AAA", QString(), "27AAA"},
        {" 29abcde 1234f1zw", QString(), "29ABCDE1234F1ZW"},
        {"", QString(), ""},
    };
    for (const GstinCase &c : cases) {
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
                  QStringList{c.said.isEmpty() ? QStringLiteral("Company Info Saved successfully")
                                               : c.said});
        EXPECT_EQ(storedGstin(), c.stored);
        if (!c.said.isEmpty()) {
            ASSERT_FALSE(w.isNull());
            EXPECT_EQ(QApplication::focusWidget(), w->txtGSTNo);
            ui::closeWindow(w);
            settle();
        }
    }
}

// Company Information's GST No. box follows the same rule.
TEST_F(CompanyGstin, CompanyInformationRefusesAChangedGstinTheToolRefuses)
{
    app.createCompany(1);
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO Company (CompanyName, GSTNo) VALUES ('Alpha', '27AAA')"));
    auto *w = openWindow<frmCompany>("frmCompany");
    const GstinCase cases[] = {
        {"29ABCDE1234F1Z5", CheckW, "27AAA"},
        {"27AAA", QString(), "27AAA"},
        {"29abcde1234f1zw ", QString(), "29ABCDE1234F1ZW"},
    };
    for (const GstinCase &c : cases) {
        SCOPED_TRACE(c.typed);
        test::DialogScript dialogs;
        w->txtGSTNo->setText(QString::fromLatin1(c.typed));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{c.said.isEmpty() ? QStringLiteral("Company Updated") : c.said});
        EXPECT_EQ(storedGstin(), c.stored);
    }
}

// Creation refuses a GSTIN the tool refuses before anything is made, by the window and by the
// store.
TEST_F(CompanyGstin, CreationRefusesAGstinTheToolRefusesAndMakesNothing)
{
    test::DialogScript dialogs;
    auto *w = openWindow<frmCreateCompany>("frmCreateCompany");
    showActive(w);
    w->txtCompanyName->setText(QStringLiteral("Alpha"));
    w->txtGSTNo->setText(QStringLiteral("ABCDE1234F"));
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogs.texts(), QStringList{Short});
    EXPECT_EQ(QApplication::focusWidget(), w->txtGSTNo);
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Data 1"))));
    EXPECT_EQ(loginsOpened, 0);

    companies::CompanyFields fields;
    fields.CompanyName = QStringLiteral("Beta");
    fields.GSTNo = QStringLiteral("29ABCDE1234F1Z5");
    fields.StartDate = QDate(2025, 4, 1);
    fields.EndDate = QDate(2026, 3, 31);
    try {
        companies::createCompany(fields, QString(), QStringLiteral("u"), QStringLiteral("p"));
        ADD_FAILURE() << "a company was made";
    } catch (const platform::Refusal &r) {
        EXPECT_EQ(r.text, CheckW);
    }
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Data 1"))));
}
