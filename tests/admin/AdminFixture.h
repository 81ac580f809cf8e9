#pragma once

#include "data/Databases.h"
#include "data/Globals.h"
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <ostream>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A fresh company, signed in as its administrator, with every dialog answered by `dialogs`.
class AdminTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.createCompany();
        data::CurrentUserPosition = QStringLiteral("SUPER USER");
        data::CurrentUserName.clear();
    }
    void TearDown() override
    {
        data::CurrentUserPosition.clear();
        data::CurrentUserName.clear();
    }

    int exec(const QString &sql, const db::Params &p = {})
    {
        return data::CompanyDb().execute(sql, p);
    }
    QVariant scalar(const QString &sql, const db::Params &p = {})
    {
        return data::CompanyDb().scalar(sql, p);
    }

    test::TestApp app;
    test::DialogScript dialogs;
};

// A window made the way the program makes it (deleted when closed), shown offscreen.
template <class W> class Window
{
public:
    Window() : m_w(new W) { m_w->show(); }
    ~Window() { delete m_w.data(); }
    W *operator->() const { return m_w.data(); }
    W *get() const { return m_w.data(); }
    // True once the window has been closed and deleted.
    bool closed() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_w.isNull();
    }

private:
    QPointer<W> m_w;
};
