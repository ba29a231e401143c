#pragma once

// The eight section flags that one call of the system report reads from its option strings.
class ReportOptions
{
public:
    // Every string is read from its second character on, whatever its first one is; letters may
    // be spread over several strings, in either case, and other characters are ignored.
    static ReportOptions Parse(int count, const char* const* vector);

    bool all = false;
    bool operatingSystem = false;
    bool processor = false;
    bool graphics = false;
    bool memory = false;
    bool hardDrives = false;
    bool sockets = false;
    bool summary = false;
};
