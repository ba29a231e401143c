#include "FormatByteSize.h"

#include <iomanip>
#include <locale>
#include <sstream>

std::string FormatByteSize(uint64_t bytes, int decimals)
{
    static const char* const units[] = {" bytes", " KB", " MB", " GB", " TB"};
    const int lastUnit = static_cast<int>(sizeof units / sizeof units[0]) - 1;
    double x = static_cast<double>(bytes);
    int unit = 0;
    // Counts of 1000 TB and more stay in TB rather than run past the table.
    while (x > 1000.0 && unit < lastUnit) {
        x *= 0.0009765625;
        ++unit;
    }
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(decimals < 0 ? 0 : decimals) << x << units[unit];
    return stream.str();
}
