#pragma once

#include "platform/db/Database.h"
#include "support/QtPrint.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

#include <ostream>

namespace test {

// What the window and store tests of every folder share: a throw-away application folder
// (with company "Data 1" open unless the fixture asks for none), the signed-in user, the
// company database, and every window the test opened closed again at the end, with the
// window registry and the signed-in values cleared. Dialogs nobody answers fail the test
// (see DialogScript). Subsystem fixtures derive from it and register their windows.
class AppFixture : public ::testing::Test
{
protected:
    explicit AppFixture(bool withCompany = true) : m_withCompany(withCompany) {}

    void SetUp() override;
    void TearDown() override;

    void signIn(const QString &position, const QString &userName = QString());

    db::Database &db();
    int exec(const QString &sql, const db::Params &params = {});
    QVariant scalar(const QString &sql, const db::Params &params = {});
    int count(const QString &table, const QString &where = QString(),
              const db::Params &params = {});

    // Opens a registered window as the program does; fails the test when none opens.
    template <class W = QWidget> W *openWindow(const QString &name)
    {
        auto *w = qobject_cast<W *>(openRegistered(name));
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Registers `name` as a single window that is only an empty widget, deleted when closed,
    // calling `opened` each time it opens: a window the code under test hands over to, which
    // the test does not exercise (the login after a company is opened, for instance).
    static void registerBareWindow(const QString &name, std::function<void()> opened = {});
    // Shows a window and waits until it is the active one.
    void showActive(QWidget *window);
    // Every window of the test closed and deleted.
    static void closeWindows();
    // Runs the deletions that closed windows have queued.
    static void settle();

    TestApp app;
    QString company; // the company folder, when the fixture made one

private:
    static QWidget *openRegistered(const QString &name);
    bool m_withCompany;
};

} // namespace test
