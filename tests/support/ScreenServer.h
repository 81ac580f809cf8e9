#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

namespace test {

// A screen of the test's own: a virtual X server and a window manager on it, both started by
// the test as child processes and ended with it, for a walk that must meet windows, boxes and
// their activation as a clerk's screen has them (a test program started again on it runs
// with the X platform: SelfProcess with DISPLAY and QT_QPA_PLATFORM set).
class ScreenServer
{
public:
    explicit ScreenServer(QSize size = QSize(1366, 768));
    ~ScreenServer();
    ScreenServer(const ScreenServer &) = delete;
    ScreenServer &operator=(const ScreenServer &) = delete;

    // Whether the server answers and the window manager runs on it; else why not.
    bool started() const { return m_started; }
    QString error() const { return m_error; }
    // The display to give a program, ":N".
    QString display() const { return m_display; }

private:
    bool startServer(QSize size);
    bool startWindowManager();

    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    QString m_error;
    bool m_started = false;
};

} // namespace test
