#pragma once

#include "companies/Windows.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/Settings.h"
#include "platform/ui/WindowRegistry.h"
#include "support/AppFixture.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>

inline QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An application folder with the company windows registered and a stand-in login window
// that records that it was opened.
class CompaniesTest : public test::AppFixture
{
protected:
    CompaniesTest() : AppFixture(false) {}

    int loginsOpened = 0;

    void SetUp() override
    {
        AppFixture::SetUp();
        companies::registerCompaniesWindows();
        registerBareWindow(QStringLiteral("frmLogin"), [this] { ++loginsOpened; });
    }

    void setDataPath(const QVariant &value)
    {
        ASSERT_TRUE(data::OpenCompanyListDatabase());
        data::CompanyListDb().execute(QStringLiteral("UPDATE Path SET DefaultPath = ?"), {value});
    }

    static QString password() { return platform::Settings::companyPassword(); }

    // A company database from the template in `folder`, with a Company row named `name`
    // (none when empty) and a financial year from `start` (none when invalid).
    QString makeCompany(const QString &folder, const QString &name, const QDate &start = QDate())
    {
        const QString file = app.copyTemplateTo(folder);
        auto db = db::Database::open(file, password());
        if (!name.isEmpty())
            db->execute(
                QStringLiteral("INSERT INTO Company (CompanyName, City) VALUES (?, 'Pune')"),
                {name});
        if (start.isValid())
            db->execute(
                QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
                {start, start.addYears(1).addDays(-1)});
        return file;
    }
};
