#include <gtest/gtest.h>

#include <sched.h>
#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>
#include <thread>
#include <cstring>

#include "DriveInfo.h"
#include "ToolOutput.h"

namespace {

// A labelled ext2 volume on a loop device, mounted at a folder whose name has blanks, quotes and
// shell characters, in a mount namespace of a child process so that nothing leaks to the machine.
// The child writes the drive probe's record of that volume and what df says of it.
void ProbeLoopVolume(int fd, const std::string& folder)
{
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        _exit(77);
    const std::string image = folder + "/volume.img";
    const std::string point = folder + "/odd $dir 'q' \"x\" ; a&b";
    if (!RunTool({"mkdir", "-p", point}) ||
        !RunTool({"mke2fs", "-q", "-F", "-t", "ext2", "-L", "Mars Vol", "-U", "0b5e55ed-1234-4c2f-8a55-0123456789ab",
                  image, "8M"}) ||
        !RunTool({"mount", "-o", "loop", image, point}))
        _exit(77);
    const DriveInfo drives(1, SysInfoSources::Platform());
    const DriveStats* found = nullptr;
    for (const DriveStats& d : drives.GetDrives()) {
        if (d.GetRoot() == point)
            found = &d;
    }
    if (!found)
        _exit(78);
    std::ostringstream out;
    int32_t type = 0;
    found->GetType(type);
    out << type << "\n" << found->GetTypeName() << "\n" << found->GetFileSystem() << "\n" << found->GetVolumeName()
        << "\n" << found->GetSerialNumber() << "\n" << found->GetTotalSize() << "\n"
        << ToolOutput({"df", "-B1", "--output=size", point});
    const std::string text = out.str();
    if (write(fd, text.data(), text.size()) < 0)
        _exit(2);
    RunTool({"umount", point});
}

TEST(RealVolume, LabelIdAndAnOddMountPoint)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    char folderTemplate[] = "/tmp/sysinfo-volume-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folderTemplate));
    const std::string folder = folderTemplate;
    int code = 0;
    const std::string output = InChild([&folder](int fd) { ProbeLoopVolume(fd, folder); }, code);
    RunTool({"rm", "-rf", folder});
    if (code == 77)
        GTEST_SKIP() << "no mount namespace, mke2fs or loop device here";
    ASSERT_NE(78, code) << "the mounted volume is not listed";
    ASSERT_EQ(0, code);
    std::istringstream lines(output);
    std::string type, typeName, fileSystem, label, serial, total, dfHeader;
    double dfSize = 0;
    std::getline(lines, type);
    std::getline(lines, typeName);
    std::getline(lines, fileSystem);
    std::getline(lines, label);
    std::getline(lines, serial);
    std::getline(lines, total);
    std::getline(lines, dfHeader);
    lines >> dfSize;
    EXPECT_EQ("3", type);
    EXPECT_EQ("Fixed drive", typeName);
    EXPECT_EQ("ext2", fileSystem);
    EXPECT_EQ("Mars Vol", label);
    EXPECT_EQ(std::to_string(0x0b5e55edu), serial);
    std::ostringstream expected;
    expected.precision(2);
    expected << std::fixed << dfSize / (1024 * 1024) << " MB";
    EXPECT_EQ(expected.str(), total);
}

}  // namespace

namespace {

bool KernelHas(const std::string& fileSystem)
{
    std::ifstream list("/proc/filesystems");
    std::string line;
    while (std::getline(list, line)) {
        if (line.size() > fileSystem.size() && line.compare(line.size() - fileSystem.size(), fileSystem.size(),
                                                           fileSystem) == 0 &&
            std::isspace(static_cast<unsigned char>(line[line.size() - fileSystem.size() - 1])))
            return true;
    }
    return false;
}

// A CD-ROM drive device node for a loop device, in a /dev of the namespace's own: the kernel
// lacks ISO 9660. The loop devices in use get their nodes again.
bool CdromNode(const std::vector<std::string>& loops, const std::string& cdLoop)
{
    std::vector<std::pair<std::string, dev_t>> nodes;
    for (const std::string& loop : loops) {
        struct stat info {};
        if (stat(loop.c_str(), &info) != 0)
            return false;
        nodes.emplace_back(loop, info.st_rdev);
        if (loop == cdLoop)
            nodes.emplace_back("/dev/sr7", info.st_rdev);
    }
    if (mount("devcover", "/dev", "tmpfs", 0, nullptr) != 0)
        return false;
    for (const auto& node : nodes) {
        if (mknod(node.first.c_str(), S_IFBLK | 0600, node.second) != 0)
            return false;
    }
    return true;
}

// In a private mount namespace: a device whose first mount is covered but that is mounted again
// at a visible folder, a device mounted twice, a bind mount of a device whose own folder is covered
// from above, a CD-ROM (an ISO 9660 image, or a CD-ROM device node where the kernel cannot mount
// ISO 9660), and a folder whose name holds a line end. The child writes the drive text for fixed
// and CD-ROM drives, then one line per record: root, type name, label.
void ProbeMountTable(int fd, const std::string& folder)
{
    // Says which step this machine cannot do, for the skip message.
    const auto cannot = [fd](const std::string& what) {
        const std::string text = "cannot " + what;
        if (write(fd, text.data(), text.size()) < 0)
            _exit(2);
        _exit(77);
    };
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        cannot("make a private mount namespace");
    for (const char* name : {"first", "second", "y1", "y2", "deep/z", "zbind", "cd", "line\nend", "iso/MARS"}) {
        if (!RunTool({"mkdir", "-p", folder + "/" + name}))
            cannot("make folders");
    }
    for (const char* image : {"x", "y", "z", "w"}) {
        if (!RunTool({"mke2fs", "-q", "-F", "-t", "ext2", folder + "/" + image + ".img", "4M"}))
            cannot("make ext2 images with mke2fs");
    }
    const std::string f = folder + "/";
    const bool iso = KernelHas("iso9660");
    if (iso ? !RunTool({"genisoimage", "-quiet", "-V", "MARS_CD", "-o", f + "cd.iso", f + "iso"})
            : !RunTool({"mke2fs", "-q", "-F", "-t", "ext2", "-L", "MARS_CD", f + "cd.iso", "4M"}))
        cannot("make the CD-ROM image (genisoimage, mke2fs)");
    const std::vector<std::vector<std::string>> steps = {
        {"mount", "-o", "loop", f + "x.img", f + "first"},
        {"mount", "-o", "loop", f + "y.img", f + "y1"},
        {"mount", "-o", "loop", f + "z.img", f + "deep/z"},
        {"mkdir", f + "deep/z/sub"},
        {"mount", "--bind", f + "deep/z/sub", f + "zbind"},
        {"mount", "-o", "loop", f + "w.img", f + "line\nend"},
    };
    for (const auto& step : steps) {
        if (!RunTool(step))
            cannot("mount a loop device or bind a folder");
    }
    // The same loop devices again: the device of x at a second folder, y at a second folder.
    const std::string xDevice = Trimmed(ToolOutput({"findmnt", "-n", "-o", "SOURCE", f + "first"}));
    const std::string yDevice = Trimmed(ToolOutput({"findmnt", "-n", "-o", "SOURCE", f + "y1"}));
    const std::string zDevice = Trimmed(ToolOutput({"findmnt", "-n", "-o", "SOURCE", f + "deep/z"}));
    const std::string wDevice = Trimmed(ToolOutput({"findmnt", "-n", "-o", "SOURCE", f + "line\nend"}));
    if (xDevice.empty() || yDevice.empty() || !RunTool({"mount", xDevice, f + "second"}) ||
        !RunTool({"mount", yDevice, f + "y2"}))
        cannot("mount a device a second time");
    bool cdMounted = false;
    if (iso) {
        cdMounted = RunTool({"mount", "-o", "loop,ro", f + "cd.iso", f + "cd"});
    } else {
        const std::string cdLoop = Trimmed(ToolOutput({"losetup", "-f", "--show", f + "cd.iso"}));
        const int loop = cdLoop.empty() ? -1 : open(cdLoop.c_str(), O_RDONLY | O_CLOEXEC);
        cdMounted = loop >= 0 && CdromNode({xDevice, yDevice, zDevice, wDevice, cdLoop}, cdLoop) &&
                    RunTool({"mount", "/dev/sr7", f + "cd"});
        // Detached at once: a mounted loop device is then freed with its last mount, when the
        // namespace ends.
        if (loop >= 0) {
            ioctl(loop, LOOP_CLR_FD, 0);
            close(loop);
        }
    }
    if (!cdMounted)
        cannot("set up and mount the CD-ROM");
    if (!RunTool({"mount", "-t", "tmpfs", "cover", f + "first"}) ||
        !RunTool({"mount", "-t", "tmpfs", "cover", f + "deep"}))
        cannot("mount tmpfs");
    const DriveInfo drives(1 | 8, SysInfoSources::Platform());
    std::string text = std::string(iso ? "iso9660" : "ext2") + "\n" + drives.GetDrivesText() + "--\n";
    for (const DriveStats& d : drives.GetDrives())
        text += d.GetRoot() + "\t" + d.GetTypeName() + "\t" + d.GetVolumeName() + "\n";
    if (write(fd, text.data(), text.size()) < 0)
        _exit(2);
}

TEST(RealVolume, MountTableRules)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    char folderTemplate[] = "/tmp/sysinfo-mounts-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folderTemplate));
    const std::string folder = folderTemplate;
    int code = 0;
    const std::string output = InChild([&folder](int fd) { ProbeMountTable(fd, folder); }, code);
    RunTool({"rm", "-rf", folder});
    if (code == 77)
        GTEST_SKIP() << output << " here";
    ASSERT_EQ(0, code) << output;
    // Only what lies in the test's folder, in table order.
    std::istringstream in(output);
    std::string line;
    std::vector<std::string> textLines, records;
    bool inRecords = false;
    std::string cdFileSystem;
    std::getline(in, cdFileSystem);
    while (std::getline(in, line)) {
        if (line == "--") {
            inRecords = true;
            continue;
        }
        if (line.find(folder + "/") == std::string::npos)
            continue;
        if (inRecords) {
            records.push_back(line.substr(folder.size()));
        } else {
            const size_t root = line.find(' ') + 1;
            // Number and sizes vary with the machine; the rest is fixed.
            textLines.push_back(line.substr(root + folder.size(), line.find(", Total Size: ") - root - folder.size()));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"/y1 - Fixed drive, ext2", "/zbind - Fixed drive, ext2",
                                        "/line\\012end - Fixed drive, ext2", "/second - Fixed drive, ext2",
                                        "/cd - CD-ROM drive, " + cdFileSystem}),
              textLines)
        << output;
    EXPECT_EQ((std::vector<std::string>{"/y1\tFixed drive\t", "/zbind\tFixed drive\t", "/line\\012end\tFixed drive\t",
                                        "/second\tFixed drive\t", "/cd\tCD-ROM drive\tMARS_CD"}),
              records)
        << output;
}

// In a child's private mount namespace: a network share whose server takes the space query and never
// answers, listed once (its query abandoned, its helper stuck in the kernel), then unmounted and a local
// volume mounted at the same folder. The second listing asks the new mount, not the stuck query.
void ProbeRemountedFolder(int fd, const std::string& folder)
{
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        _exit(77);
    const std::string image = folder + "/volume.img";
    const std::string point = folder + "/point";
    if (!RunTool({"mkdir", "-p", point}) || !RunTool({"mke2fs", "-q", "-F", "-t", "ext2", image, "8M"}))
        _exit(77);
    const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    const std::string options = "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=0,group_id=0";
    if (fuse < 0 || mount("deadhost:/share", point.c_str(), "fuse.sshfs", 0, options.c_str()) != 0)
        _exit(77);
    // The server: answers the start of the connection, then reads every request and answers none.
    std::thread([fuse] {
        std::vector<char> request(1 << 20);
        for (;;) {
            const ssize_t got = read(fuse, request.data(), request.size());
            if (got < 40)
                return;
            uint32_t opcode;
            uint64_t unique;
            std::memcpy(&opcode, request.data() + 4, 4);
            std::memcpy(&unique, request.data() + 8, 8);
            if (opcode != 26)  // FUSE_INIT
                continue;
            struct {
                uint32_t length;
                int32_t error;
                uint64_t unique;
                uint32_t major, minor, readahead, flags;
                uint16_t background, congestion;
                uint32_t maxWrite, timeGranularity;
                uint16_t maxPages, alignment;
                uint32_t flags2, unused[7];
            } reply{};
            reply.length = sizeof reply;
            reply.unique = unique;
            reply.major = 7;
            reply.minor = 31;
            reply.maxWrite = 65536;
            reply.timeGranularity = 1;
            if (write(fuse, &reply, sizeof reply) != ssize_t(sizeof reply))
                return;
        }
    }).detach();
    std::ostringstream out;
    const auto list = [&out, &point] {
        // Fixed and network drives.
        const DriveInfo drives(1 | 2, SysInfoSources::Platform());
        for (const DriveStats& d : drives.GetDrives()) {
            if (d.GetRoot() == point)
                out << d.GetTypeName() << " " << (d.GetTotalSize() == "0" ? "no size" : "a size") << "\n";
        }
    };
    list();
    if (umount2(point.c_str(), MNT_DETACH) != 0 || !RunTool({"mount", "-o", "loop", image, point}))
        _exit(77);
    list();
    const std::string text = out.str();
    if (write(fd, text.data(), text.size()) < 0)
        _exit(2);
    RunTool({"umount", point});
    // The connection, and the helper stuck on it, end with this process and its server thread.
}

TEST(RealVolume, ANewMountAtTheFolderOfAStuckOneIsAskedAfresh)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    char folderTemplate[] = "/tmp/sysinfo-remount-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folderTemplate));
    const std::string folder = folderTemplate;
    int code = 0;
    const std::string output = InChild([&folder](int fd) { ProbeRemountedFolder(fd, folder); }, code);
    RunTool({"rm", "-rf", folder});
    if (code == 77)
        GTEST_SKIP() << "no mount namespace, FUSE, mke2fs or loop device here";
    ASSERT_EQ(0, code) << output;
    EXPECT_EQ("Network drive no size\nFixed drive a size\n", output);
}

}  // namespace
