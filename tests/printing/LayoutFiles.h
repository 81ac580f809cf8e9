#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace test {

// Every report file of the application folder and every built-in design, in name order.
inline QStringList everyLayoutFile()
{
    QStringList files;
    for (const QString &root : {QStringLiteral(LORVANE_TEST_APP_DIR), QStringLiteral(":/reports")})
        for (QDirIterator it(root, {QStringLiteral("*.rpt")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            files << it.next();
    files.sort();
    return files;
}

} // namespace test
