#include <gtest/gtest.h>

#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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
