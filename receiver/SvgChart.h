#pragma once

#include <string>
#include <utility>
#include <vector>

// Charts drawn as inline SVG: no script, nothing fetched.
namespace SvgChart
{
using Entries = std::vector<std::pair<std::string, size_t>>;
// One horizontal bar per entry with its label, count and share of total.
std::string Bars(const std::string& title, const Entries& entries, size_t total);
// One column per entry (per day), in the given order, labelled at the ends.
std::string Columns(const std::string& title, const Entries& entries);
}
