// Where a file lies: a disk of this computer or a folder shared over a network, as the system
// answers for its mounts (a statfs type number and the mount list) and for Windows paths.
#include "platform/db/LocalDisk.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using db::localdisk::DiskKind;

namespace {

struct LocalDiskMountCase
{
    const char *type;    // as /proc/self/mountinfo names it
    std::uint64_t magic; // statfs's f_type for it
    DiskKind kind;
};

constexpr std::uint64_t kLocalDiskFuse = db::localdisk::kFuseMagic;

// The file's mount is on device 0:77; the mount list also names other devices around it, one of
// them a network share, so that only the file's own line can decide.
QByteArray localDiskMountList(const char *type)
{
    return QByteArrayLiteral(
               "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
               "61 22 0:76 / /mnt/other rw,nosuid,nodev,relatime shared:40 - fuse.sshfs "
               "shop@counter1:/srv rw,user_id=0,group_id=0\n"
               "62 22 0:77 / /mnt/company\\040folder rw,nosuid,nodev,relatime shared:41 - ") +
           type +
           QByteArrayLiteral(" source rw\n"
                             "63 22 0:78 / /run/user/1000 rw - tmpfs tmpfs rw\n");
}

} // namespace

TEST(LocalDisk, MountTypesAreClassifiedAsTheSystemListsThem)
{
    const LocalDiskMountCase cases[] = {
        {"nfs", 0x6969, DiskKind::Network},
        {"nfs4", 0x6969, DiskKind::Network},
        {"cifs", 0xFF534D42, DiskKind::Network},
        {"smb3", 0xFE534D42, DiskKind::Network},
        {"9p", 0x01021997, DiskKind::Network},
        {"ceph", 0x00C36400, DiskKind::Network},
        {"vboxsf", 0x786F4256, DiskKind::Network},
        {"ocfs2", 0x7461636F, DiskKind::Network},
        {"fuse.sshfs", kLocalDiskFuse, DiskKind::Network},
        {"fuse.rclone", kLocalDiskFuse, DiskKind::Network},
        {"virtiofs", kLocalDiskFuse, DiskKind::Network},
        {"fuseblk", kLocalDiskFuse, DiskKind::Local},
        {"fuse", kLocalDiskFuse, DiskKind::Local},
        {"fuse.ext4", kLocalDiskFuse, DiskKind::Local},
        {"fuse.fuse-overlayfs", kLocalDiskFuse, DiskKind::Local},
        {"ext4", 0xEF53, DiskKind::Local},
        {"btrfs", 0x9123683E, DiskKind::Local},
        {"xfs", 0x58465342, DiskKind::Local},
        {"tmpfs", 0x01021994, DiskKind::Local},
        {"overlay", 0x794C7630, DiskKind::Local},
        {"vfat", 0x4D44, DiskKind::Local},
    };
    for (const LocalDiskMountCase &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(db::localdisk::linuxDiskKind(c.magic, localDiskMountList(c.type), 0, 77), c.kind);
        // A network type number decides alone, the mount list unread; a local one likewise.
        if (c.magic != kLocalDiskFuse)
            EXPECT_EQ(db::localdisk::linuxDiskKind(c.magic, QByteArray(), 0, 77), c.kind);
    }
    // A type number handed over sign-extended (a signed f_type) is the same number.
    EXPECT_EQ(db::localdisk::linuxDiskKind(0xFFFFFFFFFF534D42ull, QByteArray(), 0, 77),
              DiskKind::Network);
}

TEST(LocalDisk, AFuseMountTheMountListDoesNotNameCountsAsLocal)
{
    // Unreadable (empty, cut, not the kernel's text) or without the file's device.
    for (const QByteArray &list :
         {QByteArray(), QByteArrayLiteral("62 22 0:77"), QByteArrayLiteral("\x01\x02 garbage -"),
          QByteArrayLiteral("62 22 0:77 / /mnt rw - "),
          localDiskMountList("fuse.sshfs").replace("0:77", "0:99")}) {
        SCOPED_TRACE(list.toStdString());
        EXPECT_EQ(db::localdisk::linuxDiskKind(kLocalDiskFuse, list, 0, 77), DiskKind::Local);
    }
}

TEST(LocalDisk, WindowsPathsAreClassifiedByTheirFormAndDrive)
{
    struct WindowsCase
    {
        const char *path;
        bool driveIsRemote;
        DiskKind kind;
    } const cases[] = {
        {"C:\\Lorvane\\Data 1\\company.ldb", false, DiskKind::Local},
        {"C:/Lorvane/Data 1", false, DiskKind::Local},
        {"Z:\\Lorvane\\Data 1", true, DiskKind::Network}, // a mapped drive of a share
        {"\\\\COUNTER1\\Lorvane\\Data 1", false, DiskKind::Network},
        {"//COUNTER1/Lorvane/Data 1", false, DiskKind::Network},
        {"\\\\?\\UNC\\COUNTER1\\Lorvane\\Data 1", false, DiskKind::Network},
        {"\\\\?\\unc\\COUNTER1\\Lorvane", false, DiskKind::Network},
        {"\\\\?\\C:\\Lorvane\\Data 1", false, DiskKind::Local},
        {"\\\\?\\Z:\\Lorvane\\Data 1", true, DiskKind::Network},
    };
    for (const WindowsCase &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(db::localdisk::windowsPathKind(QString::fromLatin1(c.path), c.driveIsRemote),
                  c.kind);
    }
}

TEST(LocalDisk, ThisComputersTemporaryFolderIsLocalAndAMissingFileIsLookedAtThroughItsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(db::localdisk::diskKindOf(dir.path()), DiskKind::Local);
    EXPECT_EQ(db::localdisk::diskKindOf(dir.filePath(QStringLiteral("new/folder/company.ldb"))),
              DiskKind::Local);
}
