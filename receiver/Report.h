#pragma once

#include <string>

// One stored experience report: the day it arrived (UTC, YYYY-MM-DD; nothing finer is kept), the
// product's version and the six summary values exactly as the machine described itself.
struct Report
{
    std::string day;
    std::string version;
    std::string os;
    std::string cpu;
    std::string cpuspeed;
    std::string ncpu;
    std::string glrenderer;
    std::string mem;
};
