#pragma once

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QString>
#include <QStringList>

// A second program whose wall clock is set by libfaketime (the faketime package): it starts at
// the moment given and runs on from there, or it follows a file the test sets it by as it goes
// (set going at a moment of the test's choosing, whatever the program's start took); the
// monotonic clock, which the toolkit's timers keep, stays true.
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

// Sets the clock of the programs started with fakeClockFileEnvironment(`file`) to `at` from now
// on, running on from there: an offset from the true clock, put whole in place of the last.
// They read the file again within a second.
inline bool setFakeClock(const QString &file, const QDateTime &at)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const qint64 offset = QDateTime::currentDateTime().secsTo(at);
    out.write(QByteArray(offset >= 0 ? "+" : "") + QByteArray::number(offset) + '\n');
    return out.commit();
}

// The environment of a program whose clock follows `file`, set first to `start` ("yyyy-MM-dd
// hh:mm:ss", local) and then by setFakeClock as the test goes.
inline QMap<QString, QString> fakeClockFileEnvironment(const QString &library, const QString &file,
                                                       const QString &start)
{
    setFakeClock(file, QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    QMap<QString, QString> environment = fakeTimeEnvironment(library, start);
    environment.remove(QStringLiteral("FAKETIME"));
    environment.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), file);
    environment.insert(QStringLiteral("FAKETIME_CACHE_DURATION"), QStringLiteral("1"));
    return environment;
}

} // namespace test
