#include <gtest/gtest.h>

#include <unistd.h>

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

}  // namespace
