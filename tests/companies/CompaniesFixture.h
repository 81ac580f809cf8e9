#pragma once

#include "companies/Windows.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/Settings.h"
#include "platform/ui/WindowRegistry.h"
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

inline QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An application folder with the company windows registered and a stand-in login window
// that records that it was opened.
class CompaniesTest : public ::testing::Test
{
protected:
    test::TestApp app;
    int loginsOpened = 0;

    void SetUp() override
    {
        ui::clearWindowRegistry();
        companies::registerCompaniesWindows();
        ui::registerWindow(
            QStringLiteral("frmLogin"),
            [this] {
                ++loginsOpened;
                auto *w = new QWidget;
                w->setAttribute(Qt::WA_DeleteOnClose);
                return w;
            },
            true);
    }

    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parent())
                windows.append(w);
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::clearWindowRegistry();
    }

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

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

    template <class W> static W *openWindow(const char *name)
    {
        auto *w = qobject_cast<W *>(ui::openWindow(QString::fromLatin1(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};
