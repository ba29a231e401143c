/*
 * Checks how the socket probe turns a fake socket library's answers into texts. The tests set up
 * the sockets of a FakeMachine and build a SocketInfo, which reads them during construction; some
 * then alter the machine and call Refresh to see what is replaced and what is kept. A library that
 * does not start turns its six texts to Unknown each time, while an address and names gathered
 * earlier survive.
 */
#include <gtest/gtest.h>

#include "FakeMachine.h"
#include "SocketInfo.h"

namespace {

// Covers the six texts that come from the library itself. Address, host, user and computer name
// follow other rules on failure, so the tests check them apart.
void ExpectLibraryTexts(const SocketInfo& s, const char* version, const char* highest, const char* description,
                        const char* status, const char* maxSockets, const char* maxUdp)
{
    EXPECT_EQ(version, s.GetVersion());
    EXPECT_EQ(highest, s.GetHighestVersion());
    EXPECT_EQ(description, s.GetDescription());
    EXPECT_EQ(status, s.GetSystemStatus());
    EXPECT_EQ(maxSockets, s.GetMaxSockets());
    EXPECT_EQ(maxUdp, s.GetMaxUdpDatagram());
}

TEST(Sockets, LibraryFactsEachOnItsOwn)
{
    FakeMachine machine;
    const SocketInfo s(2, 0, machine.Sources());
    ExpectLibraryTexts(s, "2.0", "2.2", "WinSock 2.0", "Running", "32767", "65535");
    EXPECT_EQ("192.168.1.20", s.GetIPAddress());
    EXPECT_EQ("starglass", s.GetHostName());
    EXPECT_EQ("STARGLASS", s.GetComputerName());
    EXPECT_EQ("mars", s.GetUserName());
    EXPECT_EQ("starglass", machine.sockets.lookedUpName);
    EXPECT_EQ(1, machine.sockets.startups);
    // The one startup has been matched by a cleanup by the time the constructor returns, so the
    // object's texts must not depend on a running library.
    EXPECT_EQ(1, machine.sockets.cleanups);
}

TEST(Sockets, RequestedVersionWord)
{
    FakeMachine machine;
    SocketInfo s(2, 0, machine.Sources());
    s.Refresh(2, 2);
    s.Refresh(1, 1);
    s.Refresh(0x102, 0x301);
    // The major version goes in the low byte and the minor in the high byte: 2, 0 gives 0x0002.
    // Higher bits of the arguments are dropped, so 0x102 and 0x301 give 0x0102. The first entry is
    // the constructor's own request.
    EXPECT_EQ((std::vector<uint16_t>{0x0002, 0x0202, 0x0101, 0x0102}), machine.sockets.requestedVersions);
}

TEST(Sockets, VersionBytes)
{
    FakeMachine machine;
    machine.sockets.data.version = FakeSocketSource::Version(1, 1);
    // Each version byte prints as a plain decimal number, so major 255 and minor 10 read "255.10".
    machine.sockets.data.highVersion = FakeSocketSource::Version(255, 10);
    machine.sockets.data.maxSockets = 0;
    machine.sockets.data.maxUdpDatagram = 65507;
    const SocketInfo s(2, 0, machine.Sources());
    ExpectLibraryTexts(s, "1.1", "255.10", "WinSock 2.0", "Running", "0", "65507");
}

TEST(Sockets, TheLastAddressWins)
{
    FakeMachine machine;
    machine.sockets.addresses = {{10, 0, 0, 1}, {172, 16, 254, 3}};
    const SocketInfo s(2, 0, machine.Sources());
    EXPECT_EQ("172.16.254.3", s.GetIPAddress());
}

TEST(Sockets, AddressesOfOtherLengths)
{
    FakeMachine machine;
    // An address is joined from as many bytes as it has, each an unsigned decimal, and is not held
    // to the four of IPv4.
    machine.sockets.addresses = {{1, 2, 3, 4, 5, 255}};
    EXPECT_EQ("1.2.3.4.5.255", SocketInfo(2, 0, machine.Sources()).GetIPAddress());
    machine.sockets.addresses = {{0, 0}};
    EXPECT_EQ("0.0", SocketInfo(2, 0, machine.Sources()).GetIPAddress());
    machine.sockets.addresses = {std::vector<uint8_t>(16, 0xFE)};
    EXPECT_EQ("254.254.254.254.254.254.254.254.254.254.254.254.254.254.254.254",
              SocketInfo(2, 0, machine.Sources()).GetIPAddress());
}

TEST(Sockets, LookupFailureGivesUnknownAddressAndHost)
{
    FakeMachine machine;
    machine.sockets.lookupWorks = false;
    const SocketInfo s(2, 0, machine.Sources());
    EXPECT_EQ("Unknown", s.GetIPAddress());
    EXPECT_EQ("Unknown", s.GetHostName());
    EXPECT_EQ("STARGLASS", s.GetComputerName());

    machine.sockets.lookupWorks = true;
    // A lookup that works but yields no address counts as failed, and the host name becomes
    // Unknown along with the address.
    machine.sockets.addresses.clear();
    const SocketInfo empty(2, 0, machine.Sources());
    EXPECT_EQ("Unknown", empty.GetIPAddress());
    EXPECT_EQ("Unknown", empty.GetHostName());

    machine.sockets.hostNameWorks = false;
    const SocketInfo nameless(2, 0, machine.Sources());
    EXPECT_EQ("Unknown", nameless.GetIPAddress());
    EXPECT_EQ("Unknown", nameless.GetHostName());
}

TEST(Sockets, StartFailure)
{
    FakeMachine machine;
    machine.sockets.startupResult = 10091;
    const SocketInfo s(2, 0, machine.Sources());
    ExpectLibraryTexts(s, "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown");
    // These four stay empty instead of turning Unknown, and a startup that failed is not followed
    // by a cleanup.
    EXPECT_EQ("", s.GetIPAddress());
    EXPECT_EQ("", s.GetHostName());
    EXPECT_EQ("", s.GetUserName());
    EXPECT_EQ("", s.GetComputerName());
    EXPECT_EQ(0, machine.sockets.cleanups);
}

TEST(Sockets, StartFailureAfterASuccessKeepsTheNames)
{
    FakeMachine machine;
    SocketInfo s(2, 0, machine.Sources());
    machine.sockets.startupResult = -1;
    // The new user name would show below if a failed startup still let the names be replaced.
    machine.sockets.userName = "someone else";
    s.Refresh(2, 0);
    ExpectLibraryTexts(s, "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown");
    EXPECT_EQ("192.168.1.20", s.GetIPAddress());
    EXPECT_EQ("starglass", s.GetHostName());
    EXPECT_EQ("mars", s.GetUserName());
    EXPECT_EQ("STARGLASS", s.GetComputerName());
}

TEST(Sockets, RefreshWithAFailedLookupKeepsTheEarlierAddress)
{
    FakeMachine machine;
    SocketInfo s(2, 0, machine.Sources());
    // On a first read this failure gives Unknown; after a good read the earlier address and host
    // name stay.
    machine.sockets.lookupWorks = false;
    s.Refresh(2, 0);
    EXPECT_EQ("192.168.1.20", s.GetIPAddress());
    EXPECT_EQ("starglass", s.GetHostName());
}

TEST(Sockets, NameQueriesFailingGiveEmptyNames)
{
    FakeMachine machine;
    SocketInfo s(2, 0, machine.Sources());
    // Unlike the address, these names are not kept from the earlier read: a failed query empties
    // them.
    machine.sockets.computerNameWorks = false;
    machine.sockets.userNameWorks = false;
    s.Refresh(2, 0);
    EXPECT_EQ("", s.GetComputerName());
    EXPECT_EQ("", s.GetUserName());
}

TEST(Sockets, OverlongTextsAreCutToThePlatformBuffers)
{
    FakeMachine machine;
    machine.sockets.hostName = std::string(300, 'h');
    machine.sockets.computerName = std::string(3000, 'c');
    machine.sockets.userName = std::string(3000, 'u');
    machine.sockets.data.description = std::string(1000, 'd');
    machine.sockets.data.systemStatus = std::string(1000, 's');
    const SocketInfo s(2, 0, machine.Sources());
    EXPECT_EQ(127u, s.GetHostName().size());
    // The host name is cut before the lookup, so the lookup gets 127 characters and not the 300
    // supplied.
    EXPECT_EQ(std::string(127, 'h'), machine.sockets.lookedUpName);
    EXPECT_EQ(1023u, s.GetComputerName().size());
    EXPECT_EQ(1023u, s.GetUserName().size());
    EXPECT_EQ(256u, s.GetDescription().size());
    EXPECT_EQ(128u, s.GetSystemStatus().size());
}

TEST(Sockets, AssignCopiesAllTen)
{
    FakeMachine machine;
    const SocketInfo source(2, 0, machine.Sources());
    // The target starts from a library that failed, with Unknown and empty texts, so the values
    // checked below can only have come from the source.
    FakeMachine down;
    down.sockets.startupResult = 1;
    SocketInfo target(2, 0, down.Sources());
    target.Assign(source);
    ExpectLibraryTexts(target, "2.0", "2.2", "WinSock 2.0", "Running", "32767", "65535");
    EXPECT_EQ("192.168.1.20", target.GetIPAddress());
    EXPECT_EQ("starglass", target.GetHostName());
    EXPECT_EQ("mars", target.GetUserName());
    EXPECT_EQ("STARGLASS", target.GetComputerName());
}

}  // namespace
