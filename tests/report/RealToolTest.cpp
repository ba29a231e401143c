#include <gtest/gtest.h>

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "ToolOutput.h"

namespace {

// The command-line report where the socket library cannot be started (every socket refused).
TEST(SocketlessReport, SocketSectionShowsUnknownAndNoAddress)
{
    int code = 0;
    const std::string output = InChild(
        [](int fd) {
            if (!RefuseSockets() || dup2(fd, STDOUT_FILENO) < 0)
                _exit(77);
            execl(SGSYSINFO, SGSYSINFO, "-S", static_cast<char*>(nullptr));
            _exit(127);
        },
        code);
    if (code == 77)
        GTEST_SKIP() << "cannot install a system-call filter that refuses sockets";
    ASSERT_EQ(0, code) << output;
    EXPECT_EQ("------------------\n"
              "SOCKET INFORMATION\n"
              "------------------\n"
              "Version:       Unknown\n"
              "Highest Ver:   Unknown\n"
              "Description:   Unknown\n"
              "System Status: Unknown\n"
              "Max:           Unknown\n"
              "IP Address:    \n"
              "Domain Name:   \n"
              "UDP Max:       Unknown\n"
              "\n",
              output);
}

// The hard-drive section with a drive mounted at a folder whose name holds a line end, in a
// private mount namespace: the root is written as the mount table writes it and stays one line.
TEST(RealTool, DriveAtAFolderWithALineEnd)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    char folderTemplate[] = "/tmp/report-drives-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folderTemplate));
    const std::string folder = folderTemplate;
    int code = 0;
    const std::string output = InChild(
        [&folder](int fd) {
            const std::string point = folder + "/line\nend";
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                !RunTool({"mkdir", point}) ||
                !RunTool({"mke2fs", "-q", "-F", "-t", "ext2", folder + "/volume.img", "4M"}) ||
                !RunTool({"mount", "-o", "loop", folder + "/volume.img", point}) || dup2(fd, STDOUT_FILENO) < 0)
                _exit(77);
            execl(SGSYSINFO, SGSYSINFO, "-H", static_cast<char*>(nullptr));
            _exit(127);
        },
        code);
    RunTool({"rm", "-rf", folder});
    if (code == 77)
        GTEST_SKIP() << "no mount namespace, mke2fs or loop device here";
    ASSERT_EQ(0, code) << output;
    std::istringstream lines(output);
    std::string line;
    std::vector<std::string> found;
    while (std::getline(lines, line)) {
        if (line.find(folder) != std::string::npos)
            found.push_back(line.substr(line.find(' ') + 1 + folder.size(), 34));
    }
    EXPECT_EQ(std::vector<std::string>{"/line\\012end - Fixed drive, ext2, "}, found) << output;
}

}  // namespace
