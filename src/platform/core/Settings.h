#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// The settings file beside the programs ("Settings.ini"). It holds what must not be
// compiled in: the database passwords, the defaults offered for a company's first user,
// and the host of the vendor's web services. A missing file is written from the defaults
// shipped with the program.
class Settings
{
public:
    static QString fileName();          // full path of the settings file
    static void ensureExists();         // writes the defaults when the file is missing

    static QString companyPassword();   // every database but the report scratch database
    static QString reportPassword();    // "Report/dbCake.mdb"
    static QString packagePassword();   // "Package.mdb"
    static QString defaultUserName();   // pre-filled for the first user of a new company
    static QString defaultPassword();
    static QString webHost();           // empty: nothing is sent to the vendor's services

    static QVariant value(const QString &key, const QVariant &fallback = {});
    static void setValue(const QString &key, const QVariant &value);
};

} // namespace platform
