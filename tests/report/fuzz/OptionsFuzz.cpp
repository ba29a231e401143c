// Option strings of the report and command lines of the report tool: any bytes, any count.
#include "ReportOptions.h"
#include "ToolOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Zero bytes separate the strings.
    std::vector<std::string> strings(1);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            strings.emplace_back();
        else
            strings.back() += static_cast<char>(data[i]);
    }
    std::vector<const char*> vector;
    for (const std::string& s : strings)
        vector.push_back(s.c_str());
    const int count = static_cast<int>(vector.size());

    // The flags are exactly the table letters found after the first character of each string.
    const ReportOptions options = ReportOptions::Parse(count, vector.data());
    std::string seen;
    for (const std::string& s : strings)
        for (size_t i = 1; i < s.size(); ++i)
            seen += static_cast<char>(s[i] | 0x20);
    auto has = [&](char letter) { return seen.find(letter) != std::string::npos; };
    Check(options.all == has('a'));
    Check(options.operatingSystem == has('o'));
    Check(options.processor == has('p'));
    Check(options.graphics == has('g'));
    Check(options.memory == has('m'));
    Check(options.hardDrives == has('h'));
    Check(options.sockets == has('s'));
    Check(options.summary == has('r'));
    const ReportOptions none = ReportOptions::Parse(0, vector.data());
    Check(!none.all && !none.operatingSystem && !none.summary);

    // The tool's command line: a one-line, bounded message, or options that the report reads as given.
    const ToolOptions tool = ToolOptions::Parse(count, vector.data());
    Check(tool.error.size() < 300);
    for (char c : tool.error)
        Check(c >= 0x20 && c < 0x7F);
    if (tool.error.empty())
    {
        Check(tool.help || tool.reportAddress || !tool.reportOptions.empty());
        for (const std::string& option : tool.reportOptions)
        {
            Check(option.size() >= 2 && option[0] == '-');
            Check(std::strspn(option.c_str() + 1, "AOPGMHSRaopgmhsr") == option.size() - 1);
        }
    }
    return 0;
}
