#pragma once

#include "Report.h"

#include <string>
#include <string_view>

// Reads a report from a request's query: the launcher's form, whose separators arrive as "%26amp;"
// (a "&" inside a value arrives the same way), or the plain "&"-separated form. The product field,
// all six values, each a bounded length of valid UTF-8, the whole query bounded.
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
