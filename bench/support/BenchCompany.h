#pragma once

#include "data/Globals.h"
#include "platform/core/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A temporary application folder with the built settings and one company, "Data 1", made
// from the built template; DataPath points at it. Nothing is opened yet.
class BenchCompany
{
public:
    BenchCompany()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("MasterDB"));
        root.mkpath(QStringLiteral("Data 1"));
        const QString built = QStringLiteral(LORVANE_BENCH_APP_DIR);
        const QString company = root.filePath(QStringLiteral("Data 1/Revirorera12.mdb"));
        QFile::copy(built + QStringLiteral("/Settings.ini"), root.filePath(QStringLiteral("Settings.ini")));
        QFile::copy(built + QStringLiteral("/MasterDB/mstdb.mst"), company);
        QFile(company).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        platform::setAppFolder(m_dir.path());
        data::DataPath = root.filePath(QStringLiteral("Data 1"));
    }

private:
    QTemporaryDir m_dir;
};
