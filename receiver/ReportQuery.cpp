#include "ReportQuery.h"

#include <array>
#include <optional>

namespace
{
// The query's keys, in the order the launcher sends them.
const std::array<const char*, 7> keys = {"product", "os", "cpu", "cpuspeed", "ncpu", "glrenderer", "mem"};
const char productName[] = "StarglassMarsDemo-";
// What the launcher makes of every "&": the separators and any "&" inside a value.
const std::string_view launcherSeparator = "%26amp;";

std::string Quoted(std::string_view name)
{
    return "\"" + std::string(name) + "\"";
}

// A name from outside shown in a message: bounded, and printable ASCII only.
std::string Shown(std::string_view name)
{
    std::string shown;
    for (char c : name.substr(0, 40))
        shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    return shown + (name.size() > 40 ? "..." : "");
}

int KeyAt(std::string_view piece)
{
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const std::string_view key = keys[i];
        if (piece.size() > key.size() && piece.substr(0, key.size()) == key && piece[key.size()] == '=')
            return static_cast<int>(i);
    }
    return -1;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> PercentDecoded(std::string_view raw, bool plusIsSpace)
{
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] == '%')
        {
            if (i + 2 >= raw.size())
                return std::nullopt;
            const int high = HexDigit(raw[i + 1]);
            const int low = HexDigit(raw[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
        else if (raw[i] == '+' && plusIsSpace)
            out += ' ';
        else
            out += raw[i];
    }
    return out;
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
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF))
            || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool HasControlCharacter(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

// Markup and SQL syntax, which no line of a computer's summary holds: a report that carries them was made
// by hand, and is refused rather than stored. The first one found, or an empty view.
std::string_view MarkupOrSqlSyntax(std::string_view text)
{
    static const std::string_view refused[] = {"<", ">", "\"", "'", "`", ";", "\\", "--", "/*", "*/"};
    size_t first = std::string_view::npos;
    std::string_view found;
    for (std::string_view token : refused)
    {
        const size_t at = text.find(token);
        if (at < first)
            first = at, found = token;
    }
    return found;
}

bool IsVersion(std::string_view version)
{
    if (version.empty() || version.size() > 20 || version.front() == '.' || version.back() == '.')
        return false;
    for (size_t i = 0; i < version.size(); ++i)
    {
        const char c = version[i];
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
    const bool launcherForm = query.find(launcherSeparator) != std::string_view::npos;
    const std::string_view separator = launcherForm ? launcherSeparator : std::string_view("&");

    std::array<std::optional<std::string>, keys.size()> raw;
    int current = -1;
    for (size_t start = 0;;)
    {
        const size_t end = query.find(separator, start);
        const std::string_view piece = query.substr(start, end == std::string_view::npos ? end : end - start);
        const int key = KeyAt(piece);
        if (key >= 0)
        {
            if (raw[key])
            {
                result.error = "The field " + Quoted(keys[key]) + " appears more than once.";
                return result;
            }
            raw[key] = std::string(piece.substr(std::string_view(keys[key]).size() + 1));
            current = key;
        }
        else if (launcherForm && current >= 0)
        {
            // The launcher sends a value's own "&" like a separator; what follows is not a field.
            *raw[current] += "%26";
            *raw[current] += piece;
        }
        else
        {
            result.error = "The field " + Quoted(Shown(piece.substr(0, piece.find('=')))) + " is not part of a report.";
            return result;
        }
        if (end == std::string_view::npos)
            break;
        start = end + separator.size();
    }

    std::array<std::string*, keys.size()> values = {
        &result.report.version, &result.report.os,         &result.report.cpu, &result.report.cpuspeed,
        &result.report.ncpu,    &result.report.glrenderer, &result.report.mem};
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const std::string field = Quoted(keys[i]);
        if (!raw[i])
        {
            result.error = "The field " + field + " is missing.";
            return result;
        }
        // The launcher's form carries its spaces as "%20" and a "+" unchanged; a form's plain query
        // carries spaces as "+".
        const std::optional<std::string> value = PercentDecoded(*raw[i], !launcherForm);
        if (!value)
            result.error = "The field " + field + " has a bad percent-encoding.";
        else if (value->size() > MaxValueBytes)
            result.error = "The field " + field + " is longer than " + std::to_string(MaxValueBytes) + " bytes.";
        else if (!ValidUtf8(*value))
            result.error = "The field " + field + " is not valid UTF-8.";
        else if (HasControlCharacter(*value))
            result.error = "The field " + field + " holds a control character (a summary line has none).";
        else if (!MarkupOrSqlSyntax(*value).empty())
            result.error = "The field " + field + " holds " + std::string(MarkupOrSqlSyntax(*value)) +
                           ", which is markup or SQL syntax (a summary line has none).";
        if (!result.error.empty())
            return result;
        *values[i] = *value;
    }

    const std::string product = result.report.version;
    const std::string_view name = productName;
    if (product.compare(0, name.size(), name) != 0 || !IsVersion(std::string_view(product).substr(name.size())))
    {
        result.error = "The report is not for " + std::string(name) + "VERSION.";
        return result;
    }
    result.report.version = product.substr(name.size());
    return result;
}
