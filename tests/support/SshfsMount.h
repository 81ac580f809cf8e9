#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace test {

// A folder reached through a network file system, as a second computer reaches the shop's
// company folder: a private ssh server of the test's own on 127.0.0.1 (its own host key,
// configuration and authorized key in a temporary folder, on a free port; never the system's
// server) serves `exportFolder()`, mounted through sshfs at `mountPoint()`. Where FUSE, sshfs or
// the ssh server cannot run here, `ok()` is false and `error()` says why, for GTEST_SKIP. The
// mount is taken away and the server stopped when the object goes, whatever the test's outcome.
class SshfsMount
{
public:
    SshfsMount();
    ~SshfsMount();
    SshfsMount(const SshfsMount &) = delete;
    SshfsMount &operator=(const SshfsMount &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // The folder as the computer that holds it sees it, and the same folder through the mount.
    QString exportFolder() const { return m_dir.filePath(QStringLiteral("export")); }
    QString mountPoint() const { return m_dir.filePath(QStringLiteral("mount")); }

private:
    bool startServer(const QString &sshd, const QString &unshare);
    bool mount(const QString &sshfs);

    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
    bool m_mounted = false;
    QString m_error;
};

} // namespace test
