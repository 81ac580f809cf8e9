#pragma once

#include "platform/db/Database.h"
#include "platform/shell/Shell.h"
#include "support/AppFixture.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

// A company with the master windows registered, the signed-in position "Clerk" (no rights
// rows: everything allowed) and a recorder in place of the shell.
class MastersTest : public test::AppFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    QVariant value(const QString &sql, const db::Params &params = {})
    {
        return scalar(sql, params);
    }
    // A rights row for "Clerk" that denies one action of an entry.
    void deny(const QString &entry, const QString &action);

    qint64 addAccount(const QString &name, const QString &extraColumns = QString(),
                      const db::Params &extraValues = {});
    qint64 addJob(const QString &name, const QString &shortName = QString());
    qint64 addItem(const QString &name, double tags = 1);
    void addRate(qint64 jobRateId, qint64 itemId, qint64 jobId, double rate,
                 const QString &def = "N");

    // Shows a window as the program would, active, and keeps it for closing at the end.
    template <class W> W *show(W *window)
    {
        showActive(window);
        return window;
    }
    // Top-level windows of a class that are open now.
    template <class W> QList<W *> openWindows() const
    {
        QList<W *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<W *>(w); x && x->isVisible())
                found << x;
        return found;
    }

    QList<shell::Action> shellActions;
};
