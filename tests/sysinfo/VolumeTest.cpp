#include <gtest/gtest.h>

#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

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
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        ProbeLoopVolume(ends[1], folder);
        _exit(0);
    }
    close(ends[1]);
    std::string output;
    char buffer[512];
    pollfd waiting{ends[0], POLLIN, 0};
    while (poll(&waiting, 1, 60000) > 0) {
        const ssize_t n = read(ends[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    RunTool({"rm", "-rf", folder});
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        _exit(77);
    for (const char* name : {"first", "second", "y1", "y2", "deep/z", "zbind", "cd", "line\nend", "iso/MARS"}) {
        if (!RunTool({"mkdir", "-p", folder + "/" + name}))
            _exit(77);
    }
    for (const char* image : {"x", "y", "z", "w"}) {
        if (!RunTool({"mke2fs", "-q", "-F", "-t", "ext2", folder + "/" + image + ".img", "4M"}))
            _exit(77);
    }
    const std::string f = folder + "/";
    const bool iso = KernelHas("iso9660");
    std::string cdLoop;
    if (iso ? !RunTool({"genisoimage", "-quiet", "-V", "MARS_CD", "-o", f + "cd.iso", f + "iso"})
            : !RunTool({"mke2fs", "-q", "-F", "-t", "ext2", "-L", "MARS_CD", f + "cd.iso", "4M"}) ||
                  (cdLoop = Trimmed(ToolOutput({"losetup", "-f", "--show", f + "cd.iso"}))).empty())
        _exit(77);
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
            _exit(77);
    }
    // The same loop devices again: the device of x at a second folder, y at a second folder.
    const std::string xDevice = Trimmed(ToolOutput({"findmnt", "-n", "-o", "SOURCE", f + "first"}));
    const std::string yDevice = Trimmed(ToolOutput({"findmnt", "-n", "-o", "SOURCE", f + "y1"}));
    const std::string zDevice = Trimmed(ToolOutput({"findmnt", "-n", "-o", "SOURCE", f + "deep/z"}));
    const std::string wDevice = Trimmed(ToolOutput({"findmnt", "-n", "-o", "SOURCE", f + "line\nend"}));
    if (xDevice.empty() || yDevice.empty() || !RunTool({"mount", xDevice, f + "second"}) ||
        !RunTool({"mount", yDevice, f + "y2"}))
        _exit(77);
    if (iso ? !RunTool({"mount", "-o", "loop,ro", f + "cd.iso", f + "cd"})
            : !CdromNode({xDevice, yDevice, zDevice, wDevice, cdLoop}, cdLoop) ||
                  !RunTool({"mount", "/dev/sr7", f + "cd"}))
        _exit(77);
    if (!RunTool({"mount", "-t", "tmpfs", "cover", f + "first"}) || !RunTool({"mount", "-t", "tmpfs", "cover", f + "deep"}))
        _exit(77);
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
        GTEST_SKIP() << "no mount namespace, loop device, mke2fs or genisoimage here";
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

}  // namespace
