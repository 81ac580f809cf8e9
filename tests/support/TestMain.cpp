#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lorvane"));
    ::testing::InitGoogleTest(&argc, argv);
    test::DialogScript::installDefault();
    test::TestApp::onFailure = [](const QString &what) { ADD_FAILURE() << what.toStdString(); };
    return RUN_ALL_TESTS();
}
