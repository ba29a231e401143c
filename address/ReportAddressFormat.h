#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The experience-report address: the site, the report script's path and a query of seven fields
// (the product, then six summary values). The launcher writes it with "%26amp;" between the fields,
// the receiver reads that form and the plain "&" form.
namespace ReportAddressFormat
{
constexpr char Path[] = "/cgi-bin/lmw_report.cgi";
constexpr char ProductName[] = "StarglassMarsDemo-";
constexpr char ProductVersion[] = "1.4.3";
constexpr size_t FieldCount = 7;
// The keys in the order the launcher writes them: the product, then the six summary values.
extern const std::array<const char*, FieldCount> Keys;
constexpr char LauncherSeparator[] = "%26amp;";

// The address for the six summary values (UTF-8). Every "&" becomes "%26amp;" and a space "%20";
// the site keeps every other character, while the values also have percent-encoded what a browser,
// a server or a command interpreter would cut, change or act on.
std::string Build(std::string_view site, const std::array<std::string, FieldCount - 1>& values);

// The seven decoded values in the order of Keys; on failure error says why and values are unset.
struct Fields
{
    std::array<std::string, FieldCount> values;
    std::string error;
};
Fields Read(std::string_view query);
}
