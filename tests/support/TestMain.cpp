#include "support/DialogScript.h"
#ifdef LORVANE_PRINT_SYSTEM
#include "support/PrintScheduler.h"
#endif
#include "support/StagedRows.h"
#include "support/TestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef LORVANE_PRINT_SYSTEM
    // No test prints on the machine's own printers: a test that prints starts a scheduler of
    // its own (PrintScheduler), and every other print finds no printer at all.
    test::pointPrintClientAt(test::noPrintSchedulerSocket());
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lorvane"));
    ::testing::InitGoogleTest(&argc, argv);
    test::DialogScript::installDefault();
    test::watchStagedRows();
    test::TestApp::onFailure = [](const QString &what) { ADD_FAILURE() << what.toStdString(); };
    return RUN_ALL_TESTS();
}
