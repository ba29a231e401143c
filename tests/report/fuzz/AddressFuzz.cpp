// The experience-report address for any six values: compared with a character-by-character
// encoding of the same query, and checked for characters a command interpreter would act on.
#include "ReportAddress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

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
    const wxString expected = Encoded("http://www.example.com/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3&os="
                                      + values[0] + "&cpu=" + values[1] + "&cpuspeed=" + values[2] + "&ncpu="
                                      + values[3] + "&glrenderer=" + values[4] + "&mem=" + values[5]);
    Check(address == expected);
    for (wxUniChar c : address)
        Check(c != ' ' && c != '&' && c != '|' && c != '<' && c != '>' && c != '^' && c != '"');
    return 0;
}
