#pragma once

#include "Report.h"

class ReportStore;

#include <string>
#include <utility>
#include <vector>

// What the maker reads from the stored reports: counts per day and per version, and the shares of
// each kind of machine.
class Summary
{
public:
    using Counts = ValueCounts;

    // limit: the entries a table lists before the rest is gathered into one line ("(N others)").
    Summary(const ReportTally& tally, size_t limit);
    // The store's tally of the reports whose day lies in [from, to], the columns that the rules below
    // sort folded into their groups as the database gives each distinct value.
    static ReportTally Gather(ReportStore& store, const std::string& from, const std::string& to, size_t limit);

    size_t total = 0;
    Counts perDay;      // every day, oldest first
    Counts perVersion;  // the rest by count, largest first, each cut to its limit
    Counts systems;
    Counts cpuVendors;
    Counts cpuTypes;
    Counts cpuCounts;
    Counts memoryBands;
    Counts rendererFamilies;

    // The system's name without its version details ("Debian GNU/Linux 12 (bookworm)").
    static std::string SystemName(const std::string& os);
    static std::string CpuVendor(const std::string& cpu);
    // The band of a memory text such as "24 GB" or "257 MB"; bands are listed in MemoryBands order.
    static std::string MemoryBand(const std::string& mem);
    static const std::vector<std::string>& MemoryBands();
    static std::string RendererFamily(const std::string& renderer);
};
