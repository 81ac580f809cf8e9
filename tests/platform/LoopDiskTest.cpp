// The tests' own disk on a loop device: a file written there is there, byte for byte, after the
// disk is attached again under another device number, and the device number a file reports
// changes with it where the file system takes its number from its device (ext2, ext4; btrfs
// numbers its volumes itself).
#include "support/LoopDisk.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using test::LoopDisk;

TEST(LoopDisk, AFileKeepsItsBytesWhenTheDiskComesBackUnderAnotherNumber)
{
    const struct
    {
        LoopDisk::Kind kind;
        const char *name;
        bool numberFollowsDevice;
    } cases[] = {{LoopDisk::Kind::Ext4, "ext4", true},
                 {LoopDisk::Kind::Ext2, "ext2", true},
                 {LoopDisk::Kind::Btrfs, "btrfs", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoopDisk disk(c.kind);
        if (!disk.ok())
            GTEST_SKIP() << disk.error().toStdString();
        const QString path = disk.mountPoint() + QStringLiteral("/company.mdb");
        QByteArray bytes;
        for (int i = 0; i < 70000; ++i)
            bytes += char('a' + i * 7 % 26);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        struct stat before
        {
        };
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &before), 0);
        EXPECT_EQ(before.st_dev, disk.deviceNumber());
        const QString deviceBefore = disk.device();

        ASSERT_TRUE(disk.reattach()) << disk.error().toStdString();
        EXPECT_NE(disk.device(), deviceBefore);
        struct stat after
        {
        };
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        if (c.numberFollowsDevice) {
            EXPECT_NE(after.st_dev, before.st_dev);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
    }
}
