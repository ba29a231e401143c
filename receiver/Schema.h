#pragma once

#include <string>
#include <vector>

// One schema on every database: a version table and the reports. Only the row id's column is
// written in each database's own words.
namespace Schema
{
constexpr int Version = 1;
// The statements that bring a database at version `from` (0: empty) to Version.
std::vector<std::string> Upgrade(int from, const std::string& idColumn);
// The report columns after the id, in the order every statement here uses them.
extern const char Columns[];
}
