/*
 * Turns a raw query into a checked Report, or into the text of the first error met. Parse limits
 * the size, lets ReportAddressFormat::Read split the query into fields, then tests each value for
 * length, UTF-8 and unwanted characters before moving it into the report. The order matters: the
 * character tests decode without bounds checks and rely on ValidUtf8 having passed. Last, the
 * product name is checked and cut off, leaving the bare version. After an error the report may be
 * partly filled, so error must be read first.
 */
#include "ReportQuery.h"

#include "ReportAddressFormat.h"

#include <array>
#include <cstdio>

namespace
{
std::string Quoted(std::string_view name)
{
    return "\"" + std::string(name) + "\"";
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool ValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned long codePoint = 0;
        // The lead byte gives the length and the top bits of the code point. C0 and C1 could only
        // start overlong forms, and F5 and above only values past U+10FFFF, so they fall through
        // to the refusal.
        if (c < 0x80)
            length = 1, codePoint = c;
        else if (c >= 0xC2 && c <= 0xDF)
            length = 2, codePoint = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3, codePoint = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4, codePoint = c & 0x07;
        else
            return false;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms of three and four bytes show only once decoded: E0 80 AF gives 0x2F,
        // below 0x800, and is refused. ED A0 80 gives 0xD800, a surrogate.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF))
            || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The next code point of well-formed UTF-8 at text[i], moving i past it.
unsigned long NextCodePoint(std::string_view text, size_t& i)
{
    // With the text already validated, a lead byte is never a continuation byte, so these few
    // limits decide the length. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 and moves i by 2.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned long codePoint = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < length; ++k)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return codePoint;
}

// Takes a code point, not a byte: the bytes 80 to 9F also occur inside ordinary letters, such as
// C3 80 for U+00C0.
bool IsControl(unsigned long c)
{
    // A tab is kept: renderer and processor names hold them.
    return (c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F);
}

// Characters that show nothing yet change how the text around them reads or compares: bidirectional
// controls, zero-width characters, line and paragraph separators, and the other format characters.
bool IsInvisibleFormat(unsigned long c)
{
    // Both ends of each range are included.
    static const unsigned long ranges[][2] = {
        {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E}, {0x200B, 0x200F},   {0x2028, 0x202E},
        {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F}};
    for (const auto& range : ranges)
        if (c >= range[0] && c <= range[1])
            return true;
    return false;
}

std::string CodePointName(unsigned long c)
{
    // Room enough for the longest name, "U+10FFFF"; short values are padded, so 7 becomes
    // "U+0007".
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", c);
    return name;
}

// Why a value valid as UTF-8 cannot be stored, or an empty text.
std::string Unstorable(std::string_view text)
{
    // The loop has no step of its own because NextCodePoint moves i.
    for (size_t i = 0; i < text.size();)
    {
        const unsigned long c = NextCodePoint(text, i);
        if (IsControl(c))
            return "holds a control character (" + CodePointName(c) + ")";
        if (IsInvisibleFormat(c))
            return "holds an invisible formatting character (" + CodePointName(c) + ")";
    }
    return {};
}

bool IsVersion(std::string_view version)
{
    // The empty test must come before front() and back(). Refusing a leading dot also means
    // version[i - 1] below is not read at i = 0.
    if (version.empty() || version.size() > 20 || version.front() == '.' || version.back() == '.')
        return false;
    for (size_t i = 0; i < version.size(); ++i)
    {
        const char c = version[i];
        // A dot must follow a digit: "1.2.3" passes, "1..2" does not.
        if (!(c >= '0' && c <= '9') && !(c == '.' && version[i - 1] != '.'))
            return false;
    }
    return true;
}
}

ReportQuery::Result ReportQuery::Parse(std::string_view query)
{
    Result result;
    if (query.size() > MaxQueryBytes)
    {
        result.error = "The report is longer than " + std::to_string(MaxQueryBytes) + " bytes.";
        return result;
    }
    if (query.empty())
    {
        result.error = "The address carries no report.";
        return result;
    }
    ReportAddressFormat::Fields fields = ReportAddressFormat::Read(query);
    if (!fields.error.empty())
    {
        result.error = fields.error;
        return result;
    }

    // Keys, fields.values and this array share one index, so the order here must be that of
    // ReportAddressFormat::Keys. The day is absent because the query does not supply it.
    std::array<std::string*, ReportAddressFormat::FieldCount> values = {
        &result.report.version, &result.report.os,         &result.report.cpu, &result.report.cpuspeed,
        &result.report.ncpu,    &result.report.glrenderer, &result.report.mem};
    for (size_t i = 0; i < values.size(); ++i)
    {
        const std::string field = Quoted(ReportAddressFormat::Keys[i]);
        const std::string& value = fields.values[i];
        // The limit counts bytes, not characters. Unstorable comes after ValidUtf8, since
        // NextCodePoint would misread or overrun malformed text.
        if (value.size() > MaxValueBytes)
            result.error = "The field " + field + " is longer than " + std::to_string(MaxValueBytes) + " bytes.";
        else if (!ValidUtf8(value))
            result.error = "The field " + field + " is not valid UTF-8.";
        else if (const std::string why = Unstorable(value); !why.empty())
            result.error = "The field " + field + " " + why + ", which no summary line holds.";
        if (!result.error.empty())
            return result;
        *values[i] = std::move(fields.values[i]);
    }

    const std::string product = result.report.version;
    const std::string_view name = ReportAddressFormat::ProductName;
    // A product shorter than the name compares unequal, so substr is reached only when the whole
    // prefix is there.
    if (product.compare(0, name.size(), name) != 0 || !IsVersion(std::string_view(product).substr(name.size())))
    {
        result.error = "The report is not for " + std::string(name) + "VERSION.";
        return result;
    }
    result.report.version = product.substr(name.size());
    return result;
}
