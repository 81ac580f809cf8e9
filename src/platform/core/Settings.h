#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// The settings file beside the programs ("Settings.ini"). It holds what must not be
// compiled in: the database passwords, the defaults offered for a company's first user,
// and the host of the vendor's web services. The build's application layout writes it; the
// programs never make it up, so without it they open and create nothing.
class Settings
{
public:
    static QString fileName();          // full path of the settings file
    static bool exists();
    // What a program says when the file is missing.
    static QString missingMessage();

    static QString companyPassword();   // every database but the report scratch database
    static QString reportPassword();    // "Report/dbCake.mdb"
    static QString packagePassword();   // "Package.mdb"
    static QString defaultUserName();   // pre-filled for the first user of a new company
    static QString defaultPassword();
    static QString webHost();           // empty: nothing is sent to the vendor's services

    static QVariant value(const QString &key, const QVariant &fallback = {});
    // Written for the owner only, as it holds the passwords.
    static void setValue(const QString &key, const QVariant &value);
};

} // namespace platform
