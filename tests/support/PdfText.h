#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace test {

// A PDF file's text as a reader sees it, laid out as on the page (pdftotext -layout).
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000)) << pdf.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace test
