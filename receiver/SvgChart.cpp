/*
 * Draws bar and column charts as SVG text by computing positions in fixed pixel layouts. Both
 * charts find the largest count first and scale the other entries to it, so that entry fills the
 * plot. Titles and labels are escaped as they are inserted, and full labels with exact counts go
 * into title elements, which browsers show as tooltips.
 */
#include "SvgChart.h"

#include "Html.h"

#include <algorithm>
#include <cstdio>

namespace
{
// SVG needs a point as the decimal mark, and snprintf takes the mark from the C locale in force.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Share(size_t count, size_t total)
{
    return total ? Number(100.0 * static_cast<double>(count) / static_cast<double>(total)) + "%" : "0%";
}

// Lengths are in bytes, not characters. If a two-byte character occupies bytes 35 and 36, the cut
// moves back from 36 to 35 and drops it whole before the ellipsis is added.
std::string Shortened(const std::string& label)
{
    // Cut on a character's first byte, never inside a UTF-8 sequence.
    if (label.size() <= 38)
        return label;
    size_t cut = 36;
    while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80)
        --cut;
    return label.substr(0, cut) + "\xE2\x80\xA6";
}
}

namespace SvgChart
{
std::string Bars(const std::string& title, const Entries& entries, size_t total)
{
    // Starting at 1 keeps the scaling below from dividing by zero when all counts are 0.
    size_t largest = 1;
    for (const auto& entry : entries)
        largest = std::max(largest, entry.second);
    const int rowHeight = 22, labelWidth = 290, barWidth = 330, width = labelWidth + barWidth + 120;
    // An empty chart keeps the height of one row, 32 pixels in all.
    const int height = 10 + rowHeight * static_cast<int>(std::max<size_t>(entries.size(), 1));
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" + std::to_string(width)
        + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " "
        + std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"12\"><title>" + HtmlEscaped(title)
        + "</title>\n";
    int y = 5;
    for (const auto& [label, count] : entries)
    {
        // With counts of 40 and 10, the bars are 330 and 82.5 pixels long.
        const double length = static_cast<double>(barWidth) * static_cast<double>(count) / static_cast<double>(largest);
        // The label ends 6 pixels left of the bar and the count starts 6 pixels right of it; the
        // 120 pixels beyond the longest bar are room for that count.
        svg += "<g><title>" + HtmlEscaped(label) + ": " + std::to_string(count) + "</title><text x=\""
            + std::to_string(labelWidth - 6) + "\" y=\"" + std::to_string(y + 15)
            + "\" text-anchor=\"end\" fill=\"#f1e3d3\">" + HtmlEscaped(Shortened(label)) + "</text><rect x=\""
            + std::to_string(labelWidth) + "\" y=\"" + std::to_string(y + 3) + "\" width=\"" + Number(length)
            + "\" height=\"" + std::to_string(rowHeight - 6) + "\" fill=\"#c8562a\"/><text x=\""
            + Number(labelWidth + length + 6) + "\" y=\"" + std::to_string(y + 15) + "\" fill=\"#e9b78e\">"
            + std::to_string(count) + " (" + Share(count, total) + ")</text></g>\n";
        y += rowHeight;
    }
    return svg + "</svg>";
}

std::string Columns(const std::string& title, const Entries& entries)
{
    size_t largest = 1;
    for (const auto& entry : entries)
        largest = std::max(largest, entry.second);
    // The baseline lies at y 170 and the image is 200 high, which leaves 30 pixels below for the
    // end labels. The largest count is written in the left margin.
    const int plotHeight = 160, left = 50, width = 720, plotWidth = width - left - 10;
    // With 30 entries, the 660 pixels give steps of 22: a column of 17.6 with 2.2 free on either
    // side.
    const double step = entries.empty() ? plotWidth : static_cast<double>(plotWidth) / static_cast<double>(entries.size());
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" + std::to_string(width)
        + "\" height=\"" + std::to_string(plotHeight + 40) + "\" viewBox=\"0 0 " + std::to_string(width) + " "
        + std::to_string(plotHeight + 40) + "\" font-family=\"sans-serif\" font-size=\"12\"><title>"
        + HtmlEscaped(title) + "</title>\n<text x=\"" + std::to_string(left - 6)
        + "\" y=\"20\" text-anchor=\"end\" fill=\"#e9b78e\">" + std::to_string(largest) + "</text>"
        + "<line x1=\"" + std::to_string(left) + "\" y1=\"" + std::to_string(plotHeight + 10) + "\" x2=\""
        + std::to_string(width - 10) + "\" y2=\"" + std::to_string(plotHeight + 10) + "\" stroke=\"#8a3a1c\"/>\n";
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // SVG's y grows downwards, so a column starts at the baseline less its height: the
        // largest, 160 high, starts at y 10.
        const double height = static_cast<double>(plotHeight) * static_cast<double>(entries[i].second)
            / static_cast<double>(largest);
        // The minimum width keeps columns visible in long ranges: 1320 entries give a step of 0.5,
        // and the 0.4 that follows is raised to 0.5.
        svg += "<rect x=\"" + Number(left + step * static_cast<double>(i) + step * 0.1) + "\" y=\""
            + Number(plotHeight + 10 - height) + "\" width=\"" + Number(std::max(step * 0.8, 0.5)) + "\" height=\""
            + Number(height) + "\" fill=\"#c8562a\"><title>" + HtmlEscaped(entries[i].first) + ": "
            + std::to_string(entries[i].second) + "</title></rect>\n";
    }
    if (!entries.empty())
    {
        svg += "<text x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(plotHeight + 30)
            + "\" fill=\"#f1e3d3\">" + HtmlEscaped(entries.front().first) + "</text>";
        // A single entry is both first and last, so its label is written once.
        if (entries.size() > 1)
            svg += "<text x=\"" + std::to_string(width - 10) + "\" y=\"" + std::to_string(plotHeight + 30)
                + "\" text-anchor=\"end\" fill=\"#f1e3d3\">" + HtmlEscaped(entries.back().first) + "</text>";
    }
    return svg + "</svg>";
}
}
