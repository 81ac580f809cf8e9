/*
 * Reads and writes the ini file beside the program. Each access opens its own QSettings on
 * fileName(), so no state is kept between calls, and the path follows appFolder() when that
 * changes. The named getters go through value() and give an empty string for an absent key.
 */
#include "platform/core/Settings.h"

#include "platform/core/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace platform {

QString Settings::fileName()
{
    return appPath(QStringLiteral("Settings.ini"));
}

bool Settings::exists()
{
    // A folder of that name does not count.
    return QFileInfo(fileName()).isFile();
}

QString Settings::missingMessage()
{
    return QStringLiteral("The settings file \"%1\" is missing.\nNothing was opened or created. "
                          "Put the settings file back beside the program and start it again.")
        .arg(QDir::toNativeSeparators(fileName()));
}

QVariant Settings::value(const QString &key, const QVariant &fallback)
{
    QSettings s(fileName(), QSettings::IniFormat);
    return s.value(key, fallback);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    {
        // The block closes the settings object, and sync() writes the file out, before the
        // permissions are set: they must land on the file as written, which may have just been
        // created.
        QSettings s(fileName(), QSettings::IniFormat);
        s.setValue(key, value);
        s.sync();
    }
    QFile::setPermissions(fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString Settings::companyPassword() { return value("Databases/Password").toString(); }
QString Settings::reportPassword() { return value("Databases/ReportPassword").toString(); }
QString Settings::packagePassword() { return value("Databases/PackagePassword").toString(); }
QString Settings::defaultUserName() { return value("NewCompany/UserName").toString(); }
QString Settings::defaultPassword() { return value("NewCompany/Password").toString(); }
// Trimmed, so a host of blanks alone counts as empty.
QString Settings::webHost() { return value("Web/Host").toString().trimmed(); }

} // namespace platform
