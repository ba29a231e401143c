/*
 * Sorts the free texts of stored reports into a few named groups and shapes the counts for the
 * summary's tables. Gather has the store pass distinct values with their counts to a callback,
 * which adds them up by vendor, memory band and renderer family. The constructor then orders those
 * groups, by count or by band, and cuts each table except the days to the limit, with the
 * remainder in one line. The classifiers are plain text rules that compare lower-case words in a
 * fixed order, so the first match decides.
 */
#include "Summary.h"

#include "ReportStore.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>

namespace
{
// Works on its own copy, so the caller's text stays as it was.
std::string Lower(std::string text)
{
    // The cast matters: std::tolower is undefined for negative values, which the bytes of a UTF-8
    // text can be where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A word of the text, starting where a word starts; a short word must also end there ("via" is not
// "viable", "ati" not "matic"), a longer one may go on ("geforce4").
bool HasWord(const std::string& lower, std::string_view word)
{
    // Digits count as part of a word here, so a match may not follow one either.
    const auto isLetter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    // A rejected match does not end the search: in "trivia via" the first "via" follows a letter,
    // and the next one is accepted.
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
    {
        const size_t end = at + word.size();
        // Up to three characters, the word may still be followed by a digit: "amd64" holds "amd",
        // while "army" does not hold "arm".
        if ((at == 0 || !isLetter(lower[at - 1])) && (word.size() > 3 || end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]))))
            return true;
    }
    return false;
}

// Strips spaces only, not tabs or line breaks. A blank text gives an empty one.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The sort is stable, so groups with equal counts keep the order they came in, which is by name
// for those that Gather took from its maps.
Summary::Counts ByCount(const ValueCounts& counts)
{
    Summary::Counts sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

// The first `limit` groups, and the rest in one line.
Summary::Counts Listed(const GroupCounts& groups, size_t total, size_t limit)
{
    Summary::Counts listed(groups.first.begin(), groups.first.begin() + std::min(limit, groups.first.size()));
    if (groups.groups > limit)
    {
        // The rest is the total less what is shown: with 15 groups, a limit of 12, a total of 100
        // and 90 shown, the line reads "(3 others)" with 10. The total must not be smaller than
        // the shown sum, since size_t would wrap.
        size_t shown = 0;
        for (const auto& entry : listed)
            shown += entry.second;
        listed.emplace_back("(" + std::to_string(groups.groups - limit) + " others)", total - shown);
    }
    return listed;
}

// For a list that is already complete: its own size serves as the number of groups.
Summary::Counts Listed(const Summary::Counts& counts, size_t total, size_t limit)
{
    return Listed(GroupCounts{counts, counts.size()}, total, limit);
}

// Also the last entry of MemoryBands, so that reports without a readable memory size find their
// row in the constructor.
const char unknown[] = "(unknown)";
}

// The order is a contract: MemoryBand picks an entry by the index of its upper edge, and the
// constructor lists the bands in this sequence.
const std::vector<std::string>& Summary::MemoryBands()
{
    static const std::vector<std::string> bands = {"under 256 MB", "256 to 511 MB", "512 MB to 1 GB",
                                                   "1 to 2 GB",    "2 to 4 GB",     "4 to 8 GB",
                                                   "8 to 16 GB",   "16 to 32 GB",   "32 to 64 GB",
                                                   "64 GB or more", unknown};
    return bands;
}

// Converts the text to megabytes and takes the first band whose edge lies above it. "257 MB"
// passes 255.5 and stops at 511.5, giving "256 to 511 MB"; "24 GB" becomes 24576 and gives "16 to
// 32 GB".
std::string Summary::MemoryBand(const std::string& mem)
{
    char* end = nullptr;
    const double number = std::strtod(mem.c_str(), &end);
    const std::string unit = Trimmed(end ? end : "");
    double megabytes;
    // strtod leaves end at the start when it finds no number. Units are matched exactly, case
    // included, and a missing or different one is unknown too.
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
    // Past the last edge, the index equals the number of edges, which is the open-ended band just
    // before the unknown one.
    return MemoryBands()[std::size(upper)];
}

// Keeps what stands before the first comma, then drops a " (Build " part and what follows it.
// Other brackets stay, such as a release's code name.
std::string Summary::SystemName(const std::string& os)
{
    std::string name = Trimmed(os.substr(0, os.find(',')));
    const size_t build = name.find(" (Build ");
    if (build != std::string::npos)
        name = name.substr(0, build);
    return name.empty() ? unknown : name;
}

// The table is searched from the top, so a text with words of two vendors goes to the one listed
// first. A blank text is unknown, while a text without a listed word is "Other".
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

// The order of the tests decides when a text names several things: software renderers come before
// the card makers, and the card makers before the virtual machines. HasWord keeps "ati" from
// matching inside "corporation".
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

ReportTally Summary::Gather(ReportStore& store, const std::string& from, const std::string& to, size_t limit)
{
    // Each distinct value is grouped once, however many reports carry it; only the groups are kept.
    std::map<std::string, size_t> vendors, bands, families;
    // Several distinct values can fall into one group, hence the addition. Columns other than
    // these three are ignored by the callback.
    ReportTally tally = store.Tally(from, to, limit, unknown,
                                    [&](const std::string& column, const std::string& value, size_t count) {
                                        if (column == "cpu")
                                            vendors[CpuVendor(value)] += count;
                                        else if (column == "glrenderer")
                                            families[RendererFamily(value)] += count;
                                        else if (column == "mem")
                                            bands[MemoryBand(value)] += count;
                                    });
    tally.cpuVendor.assign(vendors.begin(), vendors.end());
    tally.memoryBand.assign(bands.begin(), bands.end());
    tally.rendererFamily.assign(families.begin(), families.end());
    return tally;
}

// The days are copied whole and are not cut to the limit.
Summary::Summary(const ReportTally& tally, size_t limit) : total(tally.total), perDay(tally.day)
{
    perVersion = Listed(tally.version, total, limit);
    systems = Listed(tally.system, total, limit);
    cpuVendors = Listed(ByCount(tally.cpuVendor), total, limit);
    cpuTypes = Listed(tally.cpuType, total, limit);
    cpuCounts = Listed(tally.cpuCount, total, limit);
    // Bands read best in their own order.
    Counts bands;
    // Bands without reports get no row. An entry is matched by its exact name, so the texts from
    // MemoryBand and MemoryBands have to stay the same.
    for (const std::string& band : MemoryBands())
        for (const auto& entry : tally.memoryBand)
            if (entry.first == band)
                bands.push_back(entry);
    memoryBands = Listed(bands, total, limit);
    rendererFamilies = Listed(ByCount(tally.rendererFamily), total, limit);
}
