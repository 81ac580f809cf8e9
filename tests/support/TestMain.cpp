#include "support/DialogScript.h"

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
    return RUN_ALL_TESTS();
}
