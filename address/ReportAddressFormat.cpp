#include "ReportAddressFormat.h"

#include <optional>

namespace ReportAddressFormat
{
const std::array<const char*, FieldCount> Keys = {"product", "os", "cpu", "cpuspeed", "ncpu", "glrenderer", "mem"};

namespace
{
const char hexDigits[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, unsigned char c)
{
    out += '%';
    out += hexDigits[c >> 4];
    out += hexDigits[c & 0x0F];
}

// The replacements made over the whole address: a space, every "&", and what the Windows command
// interpreter treats as an operator or a quote.
bool AppendCommonForm(std::string& out, unsigned char c)
{
    if (c == ' ')
        out += "%20";
    else if (c == '&')
        out += LauncherSeparator;
    else if (c == '|' || c == '<' || c == '>' || c == '^' || c == '"')
        AppendEscaped(out, c);
    else
        return false;
    return true;
}

std::string EncodedValue(std::string_view value)
{
    std::string out;
    for (const char ch : value)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (AppendCommonForm(out, c))
            continue;
        // "#" ends the query in a browser; "%" would be decoded by the server; a browser drops tabs and
        // line ends and may re-encode other bytes; "=" after a value's "&" would read as a new field.
        if (c == '%' || c == '#' || c == '=' || c < 0x20 || c >= 0x7F)
            AppendEscaped(out, c);
        else
            out += ch;
    }
    return out;
}

int KeyAt(std::string_view piece)
{
    for (size_t i = 0; i < Keys.size(); ++i)
    {
        const std::string_view key = Keys[i];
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

// The launcher's form: a "+" is itself, and a "%" not followed by two hexadecimal digits is itself
// (launchers before this one sent it unencoded). The plain form: "+" is a space and every "%" escapes.
std::optional<std::string> PercentDecoded(std::string_view raw, bool launcherForm)
{
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] == '%')
        {
            const int high = i + 2 < raw.size() ? HexDigit(raw[i + 1]) : -1;
            const int low = i + 2 < raw.size() ? HexDigit(raw[i + 2]) : -1;
            if (high >= 0 && low >= 0)
            {
                out += static_cast<char>(high * 16 + low);
                i += 2;
            }
            else if (launcherForm)
                out += '%';
            else
                return std::nullopt;
        }
        else if (raw[i] == '+' && !launcherForm)
            out += ' ';
        else
            out += raw[i];
    }
    return out;
}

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
}

std::string Build(std::string_view site, const std::array<std::string, FieldCount - 1>& values)
{
    std::string address;
    for (const char c : std::string(site) + Path)
        if (!AppendCommonForm(address, static_cast<unsigned char>(c)))
            address += c;
    address += "?";
    address += Keys[0];
    address += "=";
    address += ProductName;
    address += ProductVersion;
    for (size_t i = 0; i < values.size(); ++i)
    {
        address += LauncherSeparator;
        address += Keys[i + 1];
        address += "=";
        address += EncodedValue(values[i]);
    }
    return address;
}

Fields Read(std::string_view query)
{
    Fields fields;
    const bool launcherForm = query.find(LauncherSeparator) != std::string_view::npos;
    const std::string_view separator = launcherForm ? std::string_view(LauncherSeparator) : std::string_view("&");

    std::array<std::optional<std::string>, FieldCount> raw;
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
                fields.error = "The field " + Quoted(Keys[key]) + " appears more than once.";
                return fields;
            }
            raw[key] = std::string(piece.substr(std::string_view(Keys[key]).size() + 1));
            current = key;
        }
        else if (launcherForm && current >= 0 && piece.find('=') == std::string_view::npos)
        {
            // A value's own "&" arrives like a separator. What carries a "=" is a field appended to
            // the address (the launcher encodes a value's "="), never glued to the value before it.
            *raw[current] += "%26";
            *raw[current] += piece;
        }
        else
        {
            fields.error = "The field " + Quoted(Shown(piece.substr(0, piece.find('=')))) + " is not part of a report.";
            return fields;
        }
        if (end == std::string_view::npos)
            break;
        start = end + separator.size();
    }

    for (size_t i = 0; i < FieldCount; ++i)
    {
        if (!raw[i])
        {
            fields.error = "The field " + Quoted(Keys[i]) + " is missing.";
            return fields;
        }
        std::optional<std::string> value = PercentDecoded(*raw[i], launcherForm);
        if (!value)
        {
            fields.error = "The field " + Quoted(Keys[i]) + " has a bad percent-encoding.";
            return fields;
        }
        fields.values[i] = std::move(*value);
    }
    return fields;
}
}
