#include "Summary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>

namespace
{
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A word of the text, starting where a word starts; a short word must also end there ("via" is not
// "viable", "ati" not "matic"), a longer one may go on ("geforce4").
bool HasWord(const std::string& lower, std::string_view word)
{
    const auto isLetter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
    {
        const size_t end = at + word.size();
        if ((at == 0 || !isLetter(lower[at - 1])) && (word.size() > 3 || end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]))))
            return true;
    }
    return false;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

Summary::Counts ByCount(const std::map<std::string, size_t>& counts)
{
    Summary::Counts sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

const char unknown[] = "(unknown)";
}

const std::vector<std::string>& Summary::MemoryBands()
{
    static const std::vector<std::string> bands = {"under 256 MB", "256 to 511 MB", "512 MB to 1 GB",
                                                   "1 to 2 GB",    "2 to 4 GB",     "4 to 8 GB",
                                                   "8 to 16 GB",   "16 to 32 GB",   "32 to 64 GB",
                                                   "64 GB or more", unknown};
    return bands;
}

std::string Summary::MemoryBand(const std::string& mem)
{
    char* end = nullptr;
    const double number = std::strtod(mem.c_str(), &end);
    const std::string unit = Trimmed(end ? end : "");
    double megabytes;
    if (end == mem.c_str() || number < 0)
        return unknown;
    if (unit == "bytes")
        megabytes = number / 1048576;
    else if (unit == "KB")
        megabytes = number / 1024;
    else if (unit == "MB")
        megabytes = number;
    else if (unit == "GB")
        megabytes = number * 1024;
    else if (unit == "TB")
        megabytes = number * 1024 * 1024;
    else
        return unknown;
    // The report rounds to whole units and adds 640 KB, so each band's upper edge is inclusive.
    const double upper[] = {255.5, 511.5, 1024.5, 2048.5, 4096.5, 8192.5, 16384.5, 32768.5, 65536.5};
    for (size_t i = 0; i < std::size(upper); ++i)
        if (megabytes < upper[i])
            return MemoryBands()[i];
    return MemoryBands()[std::size(upper)];
}

std::string Summary::SystemName(const std::string& os)
{
    std::string name = Trimmed(os.substr(0, os.find(',')));
    const size_t build = name.find(" (Build ");
    if (build != std::string::npos)
        name = name.substr(0, build);
    return name.empty() ? unknown : name;
}

std::string Summary::CpuVendor(const std::string& cpu)
{
    const std::string lower = Lower(cpu);
    static const std::pair<const char*, const char*> vendors[] = {
        {"intel", "Intel"}, {"amd", "AMD"},           {"athlon", "AMD"},          {"ryzen", "AMD"},
        {"via", "VIA"},     {"cyrix", "Cyrix"},       {"transmeta", "Transmeta"}, {"centaur", "VIA"},
        {"zhaoxin", "Zhaoxin"}, {"hygon", "Hygon"},   {"apple", "Apple"},         {"arm", "ARM"}};
    for (const auto& [word, vendor] : vendors)
        if (HasWord(lower, word))
            return vendor;
    return Trimmed(cpu).empty() ? unknown : "Other";
}

std::string Summary::RendererFamily(const std::string& renderer)
{
    const std::string lower = Lower(renderer);
    if (Trimmed(renderer).empty())
        return "No OpenGL";
    if (HasWord(lower, "llvmpipe") || HasWord(lower, "softpipe") || HasWord(lower, "software rasterizer")
        || HasWord(lower, "swrast") || HasWord(lower, "gdi generic"))
        return "Software";
    if (HasWord(lower, "nvidia") || HasWord(lower, "geforce") || HasWord(lower, "quadro") || HasWord(lower, "riva"))
        return "NVIDIA";
    if (HasWord(lower, "radeon") || HasWord(lower, "amd") || HasWord(lower, "ati") || HasWord(lower, "rage"))
        return "AMD / ATI";
    if (HasWord(lower, "intel"))
        return "Intel";
    if (HasWord(lower, "svga3d") || HasWord(lower, "vmware") || HasWord(lower, "virgl")
        || HasWord(lower, "virtualbox") || HasWord(lower, "chromium"))
        return "Virtual machine";
    if (HasWord(lower, "apple"))
        return "Apple";
    if (HasWord(lower, "mali") || HasWord(lower, "adreno") || HasWord(lower, "powervr") || HasWord(lower, "vivante"))
        return "Mobile";
    if (HasWord(lower, "voodoo") || HasWord(lower, "3dfx"))
        return "3dfx";
    if (HasWord(lower, "matrox"))
        return "Matrox";
    if (HasWord(lower, "s3") || HasWord(lower, "savage"))
        return "S3";
    return "Other";
}

Summary::Summary(const ReportTally& tally)
{
    // Each distinct value is grouped once, however many reports carry it.
    const auto fold = [](const ValueCounts& values, auto group) {
        std::map<std::string, size_t> groups;
        for (const auto& [value, count] : values)
            groups[group(value)] += count;
        return groups;
    };
    const auto same = [](const std::string& value) { return value.empty() ? std::string(unknown) : value; };
    for (const auto& entry : tally.day)
        total += entry.second;
    const std::map<std::string, size_t> days = fold(tally.day, same);
    perDay.assign(days.begin(), days.end());
    perVersion = ByCount(fold(tally.version, same));
    systems = ByCount(fold(tally.os, SystemName));
    cpuVendors = ByCount(fold(tally.cpu, CpuVendor));
    cpuTypes = ByCount(fold(tally.cpu, [&](const std::string& cpu) { return same(Trimmed(cpu)); }));
    // Counts and bands read best in their own order.
    const std::map<std::string, size_t> counts = fold(tally.ncpu, same);
    cpuCounts.assign(counts.begin(), counts.end());
    std::stable_sort(cpuCounts.begin(), cpuCounts.end(), [](const auto& a, const auto& b) {
        return std::atol(a.first.c_str()) < std::atol(b.first.c_str());
    });
    std::map<std::string, size_t> memory = fold(tally.mem, MemoryBand);
    for (const std::string& band : MemoryBands())
        if (memory.count(band))
            memoryBands.emplace_back(band, memory[band]);
    rendererFamilies = ByCount(fold(tally.glrenderer, RendererFamily));
}
