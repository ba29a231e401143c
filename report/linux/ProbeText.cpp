#include "ProbeText.h"

wxString ProbeText(const char* text, size_t length)
{
    // Bytes that are not UTF-8 (a volume label from an old medium) are kept as Latin-1
    // characters rather than dropped.
    wxString converted = wxString::FromUTF8(text, length);
    if (converted.empty() && length > 0)
        converted = wxString(text, wxConvISO8859_1, length);
    return converted;
}
