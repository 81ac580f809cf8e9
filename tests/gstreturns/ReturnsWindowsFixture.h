#pragma once

#include "ReturnsFixture.h"

#include "gstreturns/PeriodReportForm.h"
#include "gstreturns/Windows.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "support/DialogScript.h"

#include <QDateEdit>
#include <QSet>

// The returns windows registered as the program registers them, with the windows shown and
// the files handed to the shell recorded, on a company with a registered party in state 27
// (account 1) and a consumer in state 7 (account 2).
class ReturnsWindowsFixture : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        ui::clearWindowRegistry();
        gstreturns::registerReturnsWindows();
        ui::setWindowHost([this](QWidget *w) { shown << w; });
        shell::setRecorder([this](const shell::Action &a) {
            opened << a.target;
            return true;
        });
        account(1, QStringLiteral("27ABCDE1234F1Z0"), QStringLiteral("27"));
        account(2, QString(), QStringLiteral("7"));
    }
    void TearDown() override
    {
        // A window owned twice is deleted once.
        qDeleteAll(QSet<QWidget *>(owned.begin(), owned.end()));
        shell::setRecorder(nullptr);
        ui::clearWindowRegistry();
    }

    // Two June sale bills: one to account 1 at 18% and 5%, one to account 2 at 18% IGST.
    void juneBills()
    {
        document({101,
                  "Sale",
                  "GST/24-25/0101",
                  QDate(2024, 6, 1),
                  1,
                  {},
                  {},
                  1390,
                  {intra(1000, 18), intra(200, 5)}});
        document(
            {102, "Sale", "GST/24-25/0102", QDate(2024, 6, 3), 2, {}, {}, 1180, {inter(1000, 18)}});
    }

    template <typename W> W *open(const char *name)
    {
        auto *w = qobject_cast<W *>(ui::createWindow(QString::fromLatin1(name)));
        owned << w;
        return w;
    }
    static void period(gstreturns::PeriodReportForm *w, QDate from, QDate to)
    {
        w->dtpFromDate->setDate(from);
        w->dtpToDate->setDate(to);
    }
    static void june(gstreturns::PeriodReportForm *w)
    {
        period(w, QDate(2024, 6, 1), QDate(2024, 6, 30));
    }

    QList<QWidget *> shown, owned;
    QStringList opened;
    test::DialogScript dialogs;
};
