#pragma once

#include <cstdint>
#include <string>

// What a successful socket-library start reports (the WSADATA shape).
// Versions: major number in the low byte, minor number in the high byte.
struct SocketLibraryData {
    uint16_t version = 0;
    uint16_t highVersion = 0;
    std::string description;
    std::string systemStatus;
    uint64_t maxSockets = 0;
    uint64_t maxUdpDatagram = 0;
};
