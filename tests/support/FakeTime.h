#pragma once

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

// A second program whose wall clock is set by libfaketime (the faketime package): it starts at
// the moment given and runs on from there; the monotonic clock, which the toolkit's timers
// keep, stays true.
namespace test {

// The library, multi-threaded build, where the package puts it; empty where it is not installed.
inline QString fakeTimeLibrary()
{
    const QString name = QStringLiteral("faketime/libfaketimeMT.so.1");
    QStringList places{QStringLiteral("/usr/lib/") + name,
                       QStringLiteral("/usr/local/lib/") + name};
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString &arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        places.prepend(lib.filePath(arch + u'/' + name));
    for (const QString &place : places)
        if (QFileInfo::exists(place))
            return place;
    return QString();
}

// The environment that starts the program's clock at `start` ("yyyy-MM-dd hh:mm:ss", local).
// A build with the address sanitizer is told that the library comes first.
inline QMap<QString, QString> fakeTimeEnvironment(const QString &library, const QString &start)
{
    const QString preload = qEnvironmentVariable("LD_PRELOAD");
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    return {{QStringLiteral("LD_PRELOAD"), preload.isEmpty() ? library : library + u':' + preload},
            {QStringLiteral("FAKETIME"), u'@' + start},
            {QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1")},
            {QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + u':') +
                                                 QStringLiteral("verify_asan_link_order=0")}};
}

} // namespace test
