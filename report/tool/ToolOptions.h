#pragma once

#include <string>
#include <vector>

// The command line of the report tool: report options ("-" and section letters), --help and
// --report-address. Anything else is an error with a one-line message.
class ToolOptions
{
public:
    static ToolOptions Parse(int argc, const char* const* argv);

    bool help = false;
    bool reportAddress = false;
    // The report options, in command-line order, passed unchanged to the system report.
    std::vector<std::string> reportOptions;
    // Empty when the command line is good.
    std::string error;
};
