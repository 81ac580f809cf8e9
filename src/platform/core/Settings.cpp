#include "platform/core/Settings.h"

#include "platform/core/AppFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace platform {

QString Settings::fileName()
{
    return appPath(QStringLiteral("Settings.ini"));
}

void Settings::ensureExists()
{
    const QString name = fileName();
    if (QFileInfo::exists(name))
        return;
    QFile defaults(QStringLiteral(":/settings/Settings.ini"));
    if (!defaults.open(QIODevice::ReadOnly))
        return;
    QFile out(name);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write(defaults.readAll());
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

QVariant Settings::value(const QString &key, const QVariant &fallback)
{
    ensureExists();
    QSettings s(fileName(), QSettings::IniFormat);
    return s.value(key, fallback);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    ensureExists();
    QSettings s(fileName(), QSettings::IniFormat);
    s.setValue(key, value);
}

QString Settings::companyPassword() { return value("Databases/Password").toString(); }
QString Settings::reportPassword() { return value("Databases/ReportPassword").toString(); }
QString Settings::packagePassword() { return value("Databases/PackagePassword").toString(); }
QString Settings::defaultUserName() { return value("NewCompany/UserName").toString(); }
QString Settings::defaultPassword() { return value("NewCompany/Password").toString(); }
QString Settings::webHost() { return value("Web/Host").toString().trimmed(); }

} // namespace platform
