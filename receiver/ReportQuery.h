#pragma once

#include "Report.h"

#include <string>
#include <string_view>

// Reads a report from a request's query in either form of the report address. Every value is kept
// byte for byte unless no machine's summary could hold it: invalid UTF-8, control characters
// (but a tab), invisible formatting characters (bidirectional controls among them), over-long.
class ReportQuery
{
public:
    static constexpr size_t MaxQueryBytes = 8192;
    static constexpr size_t MaxValueBytes = 255;

    // On success error is empty and report holds everything but the day.
    struct Result
    {
        Report report;
        std::string error;
    };
    static Result Parse(std::string_view query);
};
