// The experience-report address for any six values: compared with a character-by-character
// encoding of the same query, and checked for characters a command interpreter would act on or a
// browser would cut or drop.
#include "ReportAddress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The site and the query's fixed text: only the replacements made over the whole address.
wxString Encoded(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text)
    {
        switch (c.GetValue())
        {
        case ' ': out += "%20"; break;
        case '&': out += "%26amp;"; break;
        case '|': out += "%7C"; break;
        case '<': out += "%3C"; break;
        case '>': out += "%3E"; break;
        case '^': out += "%5E"; break;
        case '"': out += "%22"; break;
        default: out += c; break;
        }
    }
    return out;
}

// A value: the same, and every byte of its UTF-8 form that is "%", "#", "=", a control or not ASCII
// percent-encoded.
wxString EncodedValue(const wxString& value)
{
    wxString out;
    const std::string bytes = value.utf8_string();
    for (char ch : bytes)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '%' || c == '#' || c == '=' || c < 0x20 || c >= 0x7F)
            out += wxString::Format("%%%02X", c);
        else
            out += Encoded(wxString(ch));
    }
    return out;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Zero bytes separate the values; every byte stands for one character.
    wxArrayString summary;
    summary.Add(wxString());
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            summary.Add(wxString());
        else
            summary.Last() += wxUniChar(static_cast<unsigned>(data[i]));
    }
    wxString values[6];
    for (size_t i = 0; i < 6 && i < summary.GetCount(); ++i)
        values[i] = summary[i];

    const wxString address = BuildReportAddress("http://www.example.com", summary);
    const wxString expected = Encoded("http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3&os=")
                              + EncodedValue(values[0]) + Encoded("&cpu=") + EncodedValue(values[1])
                              + Encoded("&cpuspeed=") + EncodedValue(values[2]) + Encoded("&ncpu=")
                              + EncodedValue(values[3]) + Encoded("&glrenderer=") + EncodedValue(values[4])
                              + Encoded("&mem=") + EncodedValue(values[5]);
    Check(address == expected);
    for (wxUniChar c : address)
        Check(c > ' ' && c < 0x7F && c != '&' && c != '|' && c != '<' && c != '>' && c != '^' && c != '"'
              && c != '#');
    return 0;
}
