#pragma once

#include "support/AppFixture.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace shell {
class MdiMain;
}

namespace test {

// A stand-in for a window another library builds: it records how it was set up. The
// order register's stand-in carries the header and status controls the dispatch sets.
class StandIn : public QWidget
{
    Q_OBJECT

public:
    explicit StandIn(const QString &name);
    Q_INVOKABLE void DoSearch();

    int modifyModeAtLoad = -1;
    bool searched = false;
    bool visibleAtSearch = false;
    QString headerAtSearch;
    int statusAtSearch = -1;
};

// Every window the main window's commands open, registered as stand-ins.
QStringList standInNames();
// The windows the program keeps once.
QStringList singleWindowNames();
void registerStandIns(const QStringList &names = standInNames());

// A company, a signed-in position and the main window.
class ShellTest : public test::AppFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    shell::MdiMain *createMain();
    // The main window on the design's screen, active, every window registered, the superuser
    // signed in.
    void openMainAtScreenSize();
    // Names of the windows open inside the main window, by class/object name.
    QStringList openWindows() const;
    int countOpen(const QString &name) const;
    void setRight(const QString &position, const QString &entry, const QVariant &view);
    void addUser(const QString &name, const QString &password, const QVariant &position,
                 bool hashed = true);
    void setWebHost(const QString &host);

    QPointer<shell::MdiMain> main;
};

} // namespace test
