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

// A table's groups as the database counts them: its first groups in the table's order, and how many
// groups there are in all.
struct GroupCounts
{
    ValueCounts first;
    size_t groups = 0;
};

// What the summary reads from the database. The grouped tables are grouped, ordered and cut there, so
// that the page needs little memory however many distinct values are stored; the columns the summary
// sorts by its own rules (processor vendor, memory band, renderer family) are folded from each
// distinct value as the database gives it.
struct ReportTally
{
    size_t total = 0;
    ValueCounts day;  // every day, oldest first
    GroupCounts version, system, cpuType, cpuCount;
    ValueCounts cpuVendor, memoryBand, rendererFamily;  // in the order of their names
};
