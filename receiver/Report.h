#pragma once

#include <string>
#include <utility>
#include <vector>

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

// How many reports carry each distinct value of one column.
using ValueCounts = std::vector<std::pair<std::string, size_t>>;

// The distinct values of the columns the summary groups, with their counts.
struct ReportTally
{
    ValueCounts day, version, os, cpu, ncpu, glrenderer, mem;
};
