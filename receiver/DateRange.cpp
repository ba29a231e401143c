/*
 * Cuts a query at each '&' and '=' into the two day bounds and writes them back as a query. An
 * empty bound stays empty, and the first unknown key or malformed day ends the reading with an
 * error.
 */
#include "DateRange.h"

namespace
{
bool IsDay(const std::string& text)
{
    // The length is tested first, so the fixed positions exist; the digit test below then keeps
    // stoi from throwing.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const int month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}
}

DateRange DateRange::Parse(std::string_view query)
{
    DateRange range;
    while (!query.empty())
    {
        const size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        const size_t equals = pair.find('=');
        const std::string_view key = pair.substr(0, equals);
        const std::string value(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        std::string* target = key == "from" ? &range.from : key == "to" ? &range.to : nullptr;
        if (!target)
        {
            range.error = "The summary takes only the days \"from\" and \"to\".";
            return range;
        }
        // An empty value passes, and a repeated key replaces the earlier one:
        // "from=2024-03-01&from=" leaves from empty.
        if (!value.empty() && !IsDay(value))
        {
            range.error = "A day is written YYYY-MM-DD.";
            return range;
        }
        *target = value;
    }
    return range;
}

std::string DateRange::Query() const
{
    return "from=" + from + "&to=" + to;
}
