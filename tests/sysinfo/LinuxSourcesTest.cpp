#include <gtest/gtest.h>

#include <sstream>

#include "LinuxDriveSource.h"
#include "LinuxLocaleSource.h"

namespace {

TEST(LinuxDrives, KindsOfMountEntries)
{
    const struct {
        const char* device;
        const char* type;
        int32_t kind;
    } cases[] = {
        {"server:/export", "nfs4", 4},   {"//nas/share", "cifs", 4},        {"user@host:", "fuse.sshfs", 4},
        {"hostshare", "9p", 4},          {"/dev/sr0", "iso9660", 5},       {"/dev/sr1", "auto", 5},
        {"/dev/loop3", "udf", 5},        {"proc", "proc", 1},              {"sysfs", "sysfs", 1},
        {"tmpfs", "tmpfs", 1},           {"overlay", "overlay", 1},         {"cgroup2", "cgroup2", 1},
        {"/dev/nonexistent9", "ext4", 3}, {"/dev/nonexistent9", "tmpfs", 1}, {"none", "ext4", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, LinuxDriveSource::Classify(c.device, c.type)) << c.device << " " << c.type;
    // Removable media make a fixed kind removable, and nothing else.
    EXPECT_EQ(2, LinuxDriveSource::Classify("/dev/sdb1", "vfat", true));
    EXPECT_EQ(5, LinuxDriveSource::Classify("/dev/sr0", "iso9660", true));
    EXPECT_EQ(4, LinuxDriveSource::Classify("server:/export", "nfs", true));
}

TEST(LinuxDrives, MountInfoLines)
{
    std::istringstream table(
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "95 22 0:48 / /mnt/odd\\040dir\\012x rw master:3 unbindable - fuse.bindfs /srv/share\\134in rw\n"
        "96 22 0:49 / /mnt/none rw - tmpfs tmpfs rw\n"
        "garbage line\n"
        "97 22 7:1 / /mnt/no-separator rw ext2 /dev/loop1 rw\n"
        "98 22 x:y / /mnt/bad-numbers rw - ext2 /dev/loop1 rw\n");
    const auto entries = LinuxDriveSource::ParseMountInfo(table);
    ASSERT_EQ(3u, entries.size());
    const struct {
        const char* id;
        unsigned major, minor;
        const char* device;
        const char* folder;
        const char* type;
    } expected[] = {
        {"22", 8, 2, "/dev/sda2", "/", "ext4"},
        {"95", 0, 48, "/srv/share\\in", "/mnt/odd dir\nx", "fuse.bindfs"},
        {"96", 0, 49, "tmpfs", "/mnt/none", "tmpfs"},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(expected[i].id, entries[i].id);
        EXPECT_EQ(expected[i].major, entries[i].major);
        EXPECT_EQ(expected[i].minor, entries[i].minor);
        EXPECT_EQ(expected[i].device, entries[i].device);
        EXPECT_EQ(expected[i].folder, entries[i].folder);
        EXPECT_EQ(expected[i].type, entries[i].type);
    }
}

TEST(LinuxDrives, SerialFromVolumeId)
{
    EXPECT_EQ(0xABCD1234u, LinuxDriveSource::SerialFromUuid("ABCD-1234"));
    EXPECT_EQ(0x3f1c2b4au, LinuxDriveSource::SerialFromUuid("3f1c2b4a-9e0d-4c2f-8a55-0123456789ab"));
    EXPECT_EQ(0x12u, LinuxDriveSource::SerialFromUuid("12"));
    EXPECT_EQ(0u, LinuxDriveSource::SerialFromUuid(""));
    EXPECT_EQ(0u, LinuxDriveSource::SerialFromUuid("zz-zz"));
}

TEST(LinuxDrives, RootsAsTheMountTableWritesThem)
{
    EXPECT_EQ("/mnt/odd $dir 'q' \"x\"", LinuxDriveSource::EscapedRoot("/mnt/odd $dir 'q' \"x\""));
    EXPECT_EQ("/mnt/line\\012end\\011tab\\015\\177", LinuxDriveSource::EscapedRoot("/mnt/line\nend\ttab\r\x7f"));
    EXPECT_EQ("/mnt/back\\134012", LinuxDriveSource::EscapedRoot("/mnt/back\\012"));
    EXPECT_EQ("/mnt/caf\xC3\xA9", LinuxDriveSource::EscapedRoot("/mnt/caf\xC3\xA9"));
}

TEST(LinuxDrives, LaterMountsCoverTheirFolderAndBelow)
{
    EXPECT_TRUE(LinuxDriveSource::Covers("/mnt/a", "/mnt/a"));
    EXPECT_TRUE(LinuxDriveSource::Covers("/mnt", "/mnt/a"));
    EXPECT_TRUE(LinuxDriveSource::Covers("/", "/mnt/a"));
    EXPECT_FALSE(LinuxDriveSource::Covers("/mnt/a", "/mnt/ab"));
    EXPECT_FALSE(LinuxDriveSource::Covers("/mnt/a/b", "/mnt/a"));
}

TEST(LinuxLocale, CodePages)
{
    const struct {
        const char* codeset;
        int page;
    } cases[] = {{"UTF-8", 65001},       {"utf8", 65001},        {"ISO-8859-1", 28591},  {"ISO-8859-2", 28592},
                 {"ISO-8859-9", 28599},  {"ISO-8859-10", 28600}, {"ISO-8859-11", 874},   {"ISO-8859-13", 28603},
                 {"iso-8859-14", 28604}, {"ISO-8859-15", 28605}, {"ISO-8859-16", 28606}, {"ANSI_X3.4-1968", 20127},
                 {"KOI8-R", 20866},      {"KOI8-U", 21866},      {"CP1251", 1251},       {"CP1255", 1255},
                 {"EUC-JP", 20932},      {"GB2312", 936},        {"BIG5", 950},          {"SHIFT_JIS", 932},
                 {"ISO-8859-0", 0},      {"ISO-8859-12", 0},     {"ISO-8859-17", 0},     {"ISO-8859-130", 0},
                 {"ISO-8859-", 0},       {"CP125", 0},           {"", 0},                {"EBCDIC-US", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.page, LinuxLocaleSource::CodePage(c.codeset)) << c.codeset;
}

TEST(LinuxLocale, TwentyFourHourPatterns)
{
    EXPECT_TRUE(LinuxLocaleSource::Uses24Hour("%H:%M:%S"));
    EXPECT_TRUE(LinuxLocaleSource::Uses24Hour("%T"));
    EXPECT_TRUE(LinuxLocaleSource::Uses24Hour("%k.%M"));
    EXPECT_TRUE(LinuxLocaleSource::Uses24Hour("%R"));
    // Alternative digits and eras (fa_IR, az_IR, lzh_TW) and strftime's flags and widths.
    EXPECT_TRUE(LinuxLocaleSource::Uses24Hour("%OH:%OM:%OS"));
    EXPECT_TRUE(LinuxLocaleSource::Uses24Hour("%EH"));
    EXPECT_TRUE(LinuxLocaleSource::Uses24Hour("%-k"));
    EXPECT_TRUE(LinuxLocaleSource::Uses24Hour("%_2H"));
    EXPECT_FALSE(LinuxLocaleSource::Uses24Hour("%OI:%OM %p"));
    EXPECT_FALSE(LinuxLocaleSource::Uses24Hour("%O"));
    EXPECT_FALSE(LinuxLocaleSource::Uses24Hour("%I:%M:%S %p"));
    EXPECT_FALSE(LinuxLocaleSource::Uses24Hour("%r"));
    EXPECT_FALSE(LinuxLocaleSource::Uses24Hour("%%H %l"));
    EXPECT_FALSE(LinuxLocaleSource::Uses24Hour(""));
    EXPECT_FALSE(LinuxLocaleSource::Uses24Hour("%"));
}

TEST(LinuxLocale, SystemLocaleFile)
{
    EXPECT_EQ("C", LinuxLocaleSource::SystemLocaleName(""));
    EXPECT_EQ("C", LinuxLocaleSource::SystemLocaleName("#  File generated by update-locale\n"));
    EXPECT_EQ("de_DE.UTF-8", LinuxLocaleSource::SystemLocaleName("LANG=de_DE.UTF-8\n"));
    EXPECT_EQ("en_GB.UTF-8", LinuxLocaleSource::SystemLocaleName("LANGUAGE=x\nLANG=\"en_GB.UTF-8\"\n"));
    EXPECT_EQ("C", LinuxLocaleSource::SystemLocaleName("LANG=\n"));
}

}  // namespace
