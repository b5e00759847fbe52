// Which folders' databases are read through a memory map: those on a disk of this machine, never
// those on a network share, where a page that cannot be read would end the program.
#include "store/MemoryMap.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(MemoryMap, NetworkSharesAreToldFromLocalDisksByTheirFileSystemType)
{
    const struct {
        const char* type;
        bool network;
    } cases[] = {{"nfs", true},   {"nfs4", true},  {"cifs", true},     {"smb3", true},      {"smbfs", true},
                 {"fuse.sshfs", true}, {"fuseblk", true}, {"9p", true}, {"afs", true},    {"ceph", true},
                 {"fuse.glusterfs", true}, {"NFS4", true}, {"ext4", false}, {"xfs", false}, {"btrfs", false},
                 {"tmpfs", false}, {"overlay", false}, {"vfat", false}, {"ntfs3", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(store::isNetworkFileSystem(c.type), c.network) << c.type;
}

TEST(MemoryMap, AFolderOnThisMachinesDiskIsMapped)
{
    EXPECT_TRUE(store::mayMapFilesIn(QDir::tempPath()));
}

} // namespace
