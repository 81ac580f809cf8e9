#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace test {

// A disk of the test's own: an image file made into a file system, attached to a loop device and
// mounted in a temporary folder, as a USB drive or a second disk of a shop's computer is. It can
// be attached again under another loop device, so the same file system comes back under another
// device number, as a drive plugged in again does. Needs root (or the rights to attach loop
// devices and mount); where they are missing `ok()` is false and `error()` says why, for
// GTEST_SKIP. The disk is unmounted and its loop device released when the object goes, whatever
// the test's outcome.
class LoopDisk
{
public:
    enum class Kind { Ext2, Ext4, Btrfs };

    explicit LoopDisk(Kind kind, int sizeMb = 256);
    ~LoopDisk();
    LoopDisk(const LoopDisk &) = delete;
    LoopDisk &operator=(const LoopDisk &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // The folder the file system is mounted at (the same across `reattach()`).
    QString mountPoint() const { return m_mountPoint; }
    // "/dev/loopN" while attached.
    QString device() const;
    // The device number a file on the disk reports (stat's st_dev), 0 when not mounted.
    dev_t deviceNumber() const;

    // Unmounts the file system, attaches the image under another loop device number and mounts
    // it again at the same folder. False (and `error()` says why) when it could not; the files
    // must be closed by then (a program killed a moment ago may take a moment to let them go:
    // the unmount waits a few seconds for it).
    bool reattach();

private:
    bool attachAndMount();
    bool unmount();
    void detach();

    Kind m_kind;
    QTemporaryDir m_dir;
    QString m_image;
    QString m_mountPoint;
    QString m_error;
    int m_loopFd = -1; // the attached loop device, kept open so its number stays ours
    int m_loopNumber = -1;
    bool m_mounted = false;
};

} // namespace test
