#include <gtest/gtest.h>

#include <algorithm>

#include "DriveInfo.h"
#include "FakeMachine.h"

namespace {

class Drives : public ::testing::Test {
protected:
    Drives() { machine.drives.drives.clear(); }

    bool Examined(const std::string& root) const
    {
        const auto& q = machine.drives.typeQueries;
        return std::find(q.begin(), q.end(), root) != q.end();
    }

    FakeMachine machine;
};

TEST_F(Drives, NumbersCountListedDrivesOnly)
{
    machine.drives.AddLetter('C', 3, 40000000000ull, 20000000000ull, "NTFS");
    machine.drives.AddLetter('D', 5, 650000000, 0, "CDFS");
    machine.drives.AddLetter('E', 3, 2097152000, 524288000, "FAT32");
    const DriveInfo drives(3, machine.Sources());
    EXPECT_EQ("1 C:\\ - Fixed drive, NTFS, Total Size: 37.25 GB, Free Space: 18.63 GB\n"
              "2 E:\\ - Fixed drive, FAT32, Total Size: 1.95 GB, Free Space: 500.00 MB\n",
              drives.GetDrivesText());
    ASSERT_EQ(2u, drives.GetDrives().size());
    EXPECT_EQ("E:\\", drives.GetDrives()[1].GetRoot());
    EXPECT_TRUE(Examined("D:\\"));
}

TEST_F(Drives, KindsByMask)
{
    machine.drives.AddLetter('A', 2, 1474560, 1474560, "FAT");
    machine.drives.AddLetter('C', 3, 1000, 10, "NTFS");
    machine.drives.AddLetter('D', 5, 0, 0, "CDFS");
    machine.drives.AddLetter('F', 2, 2000, 20, "FAT32");
    machine.drives.AddLetter('N', 4, 3000, 30, "NTFS");
    machine.drives.AddLetter('P', 6, 4000, 40, "RAMFS");
    machine.drives.AddLetter('Q', 0, 4000, 40, "X");
    machine.drives.AddLetter('R', 1, 4000, 40, "Y");
    const struct {
        int32_t mask;
        const char* roots;
    } cases[] = {{0, ""},         {1, "C:\\"},           {2, "N:\\"},
                 {3, "C:\\N:\\"}, {4, "A:\\F:\\"},       {8, "D:\\"},
                 {15, "A:\\C:\\D:\\F:\\N:\\"},            {16, ""},
                 {-1, "A:\\C:\\D:\\F:\\N:\\"}};
    for (const auto& c : cases) {
        const DriveInfo drives(c.mask, machine.Sources());
        std::string roots;
        for (const DriveStats& d : drives.GetDrives())
            roots += d.GetRoot();
        EXPECT_EQ(c.roots, roots) << c.mask;
    }
}

TEST_F(Drives, MaskThreeNeverExaminesAOrB)
{
    machine.drives.AddLetter('A', 2);
    machine.drives.AddLetter('B', 3);
    machine.drives.AddLetter('C', 3);
    const DriveInfo drives(3, machine.Sources());
    EXPECT_EQ(std::vector<std::string>{"C:\\"}, machine.drives.typeQueries);
    EXPECT_EQ(1u, drives.GetDrives().size());
}

TEST_F(Drives, RemovableMaskStartsAtAWithTheFloppyFirst)
{
    machine.drives.AddLetter('C', 3);
    machine.drives.AddLetter('A', 2, 1474560, 1457664, "FAT");
    const DriveInfo drives(5, machine.Sources());
    EXPECT_EQ((std::vector<std::string>{"A:\\", "C:\\"}), machine.drives.typeQueries);
    EXPECT_EQ("1 A:\\ - Removable drive, FAT, Total Size: 1.41 MB, Free Space: 1.39 MB\n"
              "2 C:\\ - Fixed drive, NTFS, Total Size: 0.00 bytes, Free Space: 0.00 bytes\n",
              drives.GetDrivesText());
}

TEST_F(Drives, RecordFields)
{
    FakeDriveSource::Drive& d = machine.drives.AddLetter('Z', 4, 5000000, 2500000, "NTFS");
    d.volumeName = "public";
    d.serialNumber = 0xFFFFFFFFu;
    const DriveInfo drives(2, machine.Sources());
    ASSERT_EQ(1u, drives.GetDrives().size());
    const DriveStats& r = drives.GetDrives()[0];
    int32_t type = 0;
    r.GetType(type);
    EXPECT_EQ(4, type);
    EXPECT_EQ("Network drive", r.GetTypeName());
    EXPECT_EQ("Z:\\", r.GetRoot());
    EXPECT_EQ("4.77 MB", r.GetTotalSize());
    EXPECT_EQ("2.38 MB", r.GetFreeSpace());
    EXPECT_EQ("public", r.GetVolumeName());
    EXPECT_EQ("4294967295", r.GetSerialNumber());
    EXPECT_EQ("NTFS", r.GetFileSystem());
}

TEST_F(Drives, FailingSizeQueries)
{
    machine.drives.AddLetter('C', 3, 1000, 10, "NTFS").sizeWorks = false;
    const DriveInfo withEx(1, machine.Sources());
    EXPECT_EQ("1 C:\\ - Fixed drive, NTFS, Total Size: 0, Free Space: 0\n", withEx.GetDrivesText());
    machine.drives.hasDiskFreeSpaceEx = false;
    const DriveInfo without(1, machine.Sources());
    EXPECT_EQ("1 C:\\ - Fixed drive, NTFS, Total Size: 0.00 bytes, Free Space: 0.00 bytes\n", without.GetDrivesText());
}

TEST_F(Drives, ClusterQueryProductsDoNotWrap)
{
    FakeDriveSource::Drive& d = machine.drives.AddLetter('C', 3);
    d.sectorsPerCluster = 64;
    d.bytesPerSector = 512;
    d.totalClusters = 4000000;   // 131072000000 bytes
    d.freeClusters = 1000000;
    machine.drives.hasDiskFreeSpaceEx = false;
    const DriveInfo drives(1, machine.Sources());
    EXPECT_EQ("1 C:\\ - Fixed drive, NTFS, Total Size: 122.07 GB, Free Space: 30.52 GB\n", drives.GetDrivesText());
}

TEST_F(Drives, FailingVolumeQueryLeavesTheFileSystemEmpty)
{
    FakeDriveSource::Drive& d = machine.drives.AddLetter('C', 3, 1024, 512, "NTFS");
    d.volumeWorks = false;
    d.volumeName = "label";
    d.serialNumber = 77;
    const DriveInfo drives(1, machine.Sources());
    EXPECT_EQ("1 C:\\ - Fixed drive, , Total Size: 1.00 KB, Free Space: 512.00 bytes\n", drives.GetDrivesText());
    EXPECT_EQ("0", drives.GetDrives()[0].GetSerialNumber());
    EXPECT_EQ("", drives.GetDrives()[0].GetVolumeName());
}

TEST_F(Drives, OverlongVolumeTextsAreCut)
{
    FakeDriveSource::Drive& d = machine.drives.AddLetter('C', 3);
    d.volumeName = std::string(5000, 'v');
    d.fileSystem = std::string(5000, 'f');
    const DriveInfo drives(1, machine.Sources());
    EXPECT_EQ(1023u, drives.GetDrives()[0].GetVolumeName().size());
    EXPECT_EQ(1023u, drives.GetDrives()[0].GetFileSystem().size());
}

TEST_F(Drives, NoSelectedDrivesGiveEmptyTextAndList)
{
    machine.drives.AddLetter('D', 5);
    const DriveInfo drives(3, machine.Sources());
    EXPECT_EQ("", drives.GetDrivesText());
    EXPECT_TRUE(drives.GetDrives().empty());
}

TEST_F(Drives, RefreshReplacesNeverRepeats)
{
    machine.drives.AddLetter('C', 3, 1024, 1024, "NTFS");
    DriveInfo drives(3, machine.Sources());
    const std::string once = drives.GetDrivesText();
    drives.Refresh(3);
    drives.Refresh(3);
    EXPECT_EQ(once, drives.GetDrivesText());
    EXPECT_EQ(1u, drives.GetDrives().size());
    EXPECT_EQ(3, machine.drives.openCount);
    EXPECT_EQ(3, machine.drives.closeCount);
}

TEST_F(Drives, KernelLibraryMissingKeepsThePreviousList)
{
    machine.drives.AddLetter('C', 3, 1024, 1024, "NTFS");
    DriveInfo drives(3, machine.Sources());
    machine.drives.kernelOpens = false;
    machine.drives.AddLetter('E', 3, 1024, 1024, "NTFS");
    drives.Refresh(3);
    EXPECT_EQ("1 C:\\ - Fixed drive, NTFS, Total Size: 1.00 KB, Free Space: 1.00 KB\n", drives.GetDrivesText());
    EXPECT_EQ(1, machine.drives.closeCount);

    FakeMachine empty;
    empty.drives.kernelOpens = false;
    const DriveInfo none(3, empty.Sources());
    EXPECT_EQ("", none.GetDrivesText());
}

TEST_F(Drives, MountPointsInTableOrder)
{
    machine.drives.AddMount("/", 3, 1073741824, 536870912, "ext4");
    machine.drives.AddMount("/media/usb stick 'a'", 2, 1024, 0, "vfat");
    machine.drives.AddMount("/proc", 1);
    machine.drives.AddMount("/mnt/share", 4, 2048, 1024, "nfs4");
    const DriveInfo drives(3, machine.Sources());
    EXPECT_EQ("1 / - Fixed drive, ext4, Total Size: 1.00 GB, Free Space: 512.00 MB\n"
              "2 /mnt/share - Network drive, nfs4, Total Size: 2.00 KB, Free Space: 1.00 KB\n",
              drives.GetDrivesText());
    const DriveInfo all(15, machine.Sources());
    EXPECT_EQ(3u, all.GetDrives().size());
    EXPECT_EQ("/media/usb stick 'a'", all.GetDrives()[1].GetRoot());
}

TEST_F(Drives, AssignCopiesTheList)
{
    machine.drives.AddLetter('C', 3, 1024, 1024, "NTFS");
    const DriveInfo source(3, machine.Sources());
    FakeMachine other;
    DriveInfo target(8, other.Sources());
    target.Assign(source);
    EXPECT_EQ(1u, target.GetDrives().size());
    EXPECT_EQ(source.GetDrivesText(), target.GetDrivesText());
    target.Assign(target);
    EXPECT_EQ(1u, target.GetDrives().size());
}

TEST(DriveRecord, DefaultsCopiesAndAssign)
{
    DriveStats record;
    int32_t type = -1;
    record.GetType(type);
    EXPECT_EQ(0, type);
    EXPECT_EQ("Unknown", record.GetTypeName());
    EXPECT_EQ("", record.GetRoot());
    EXPECT_EQ("", record.GetSerialNumber());
    record.SetType(5);
    record.SetTypeName("CD-ROM drive");
    record.SetRoot("D:\\");
    record.SetTotalSize("1");
    record.SetFreeSpace("2");
    record.SetVolumeName("3");
    record.SetSerialNumber("4");
    record.SetFileSystem("5");
    DriveStats copy(record);
    DriveStats assigned;
    assigned = record;
    for (const DriveStats* r : {&copy, &assigned}) {
        r->GetType(type);
        EXPECT_EQ(5, type);
        EXPECT_EQ("CD-ROM drive", r->GetTypeName());
        EXPECT_EQ("D:\\", r->GetRoot());
        EXPECT_EQ("1", r->GetTotalSize());
        EXPECT_EQ("2", r->GetFreeSpace());
        EXPECT_EQ("3", r->GetVolumeName());
        EXPECT_EQ("4", r->GetSerialNumber());
        EXPECT_EQ("5", r->GetFileSystem());
    }
}

}  // namespace
