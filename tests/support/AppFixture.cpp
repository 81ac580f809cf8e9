/*
 * Puts the shared state around a window test in place and takes it down again: the window
 * registry, an optional company, the voucher globals, the signed-in user and the open windows.
 * Much of that state is global, so values left set by one test would be seen by the next. The SQL
 * helpers go through db() to the company database.
 */
#include "support/AppFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/ui/WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace test {

void AppFixture::SetUp()
{
    ui::clearWindowRegistry();
    if (m_withCompany)
        company = app.createCompany();
    data::ModifyMode = 0;
    data::ModifyVoucher = db::Recordset();
}

void AppFixture::TearDown()
{
    closeWindows();
    ui::clearWindowRegistry();
    data::CurrentUserID = 0;
    data::CurrentUserPosition.clear();
    data::CurrentUserName.clear();
}

void AppFixture::signIn(const QString &position, const QString &userName)
{
    data::CurrentUserPosition = position;
    data::CurrentUserName = userName;
}

db::Database &AppFixture::db()
{
    return data::CompanyDb();
}

int AppFixture::exec(const QString &sql, const db::Params &params)
{
    return db().execute(sql, params);
}

QVariant AppFixture::scalar(const QString &sql, const db::Params &params)
{
    return db().scalar(sql, params);
}

// `where` is a bare condition without the word WHERE; empty counts the whole table. Both texts go
// in with one arg call, so a "%1" inside a LIKE pattern is not replaced in a second pass.
int AppFixture::count(const QString &table, const QString &where, const db::Params &params)
{
    return scalar(QStringLiteral("SELECT count(*) FROM %1%2")
                      .arg(db::quoteName(table),
                           where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                  params)
        .toInt();
}

QWidget *AppFixture::openRegistered(const QString &name)
{
    return ui::openWindow(name);
}

void AppFixture::registerBareWindow(const QString &name, std::function<void()> opened)
{
    ui::registerWindow(
        name,
        [opened = std::move(opened)] {
            if (opened)
                opened();
            auto *w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        },
        true);
}

void AppFixture::showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void AppFixture::closeWindows()
{
    // Deleting one window can delete another on the list; its QPointer is then null, and deleting
    // null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!qobject_cast<QWidget *>(w->parent()))
            windows << w;
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    settle();
    // Handling events can queue further deletions, which the second settle runs.
    QCoreApplication::processEvents();
    settle();
}

void AppFixture::settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace test
