#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace test {

// A position with no rights rows: it has every right. Tests that store documents without
// asking about rights sign their stores with it.
inline const QString FullRights = QStringLiteral("FULL RIGHTS");

// A throw-away application folder: settings, template and the program-wide databases,
// laid out as the build lays out build/app. The databases are real SQLCipher files.
// It needs no test framework, so the benchmarks make their folders with it too.
class TestApp
{
public:
    // What a failed step of the set-up does: the tests fail the running test, other
    // programs stop.
    static std::function<void(const QString &)> onFailure;

    TestApp();
    ~TestApp();

    QString folder() const;
    QString path(const QString &relative) const;

    // Makes the company folder "Data N" from the template as the program does, points
    // DataPath at it, and opens and upgrades its database. Returns the folder.
    QString createCompany(int number = 1);
    // Copies the template into a folder without opening it; returns the database file.
    QString copyTemplateTo(const QString &folder) const;

private:
    QTemporaryDir m_dir;
};

} // namespace test
