#pragma once

#include <string>
#include <string_view>

// The summary's days, from its query "from=YYYY-MM-DD&to=YYYY-MM-DD"; either may be left out or empty.
struct DateRange
{
    std::string from;
    std::string to;
    std::string error;  // empty when the query was good

    static DateRange Parse(std::string_view query);
    // The same range as a query, for links to the other forms of the summary.
    std::string Query() const;
};
